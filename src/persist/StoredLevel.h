#pragma once
// Levels read from the store (a gun's, an attached skill's) index the level tables of
// the configuration. A damaged or out-of-range value is brought into the table's range
// and logged, so it can never index past a table.

#include <cstddef>
#include <string_view>

namespace cg {

/// `stored` within [lowest, count]; a value outside is logged with `what` (for example
/// "gun 2") and clamped. With an empty table the result is `lowest` and is logged too.
int clampStoredLevel(int stored, std::size_t count, std::string_view what, int lowest = 1);

}  // namespace cg
