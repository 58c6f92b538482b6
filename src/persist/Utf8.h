#pragma once

#include <string_view>

namespace cg::persist {

/// True when `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates,
/// nothing above U+10FFFF). Saved strings must be: the parser refuses a message whose
/// strings are not, which would make a whole saved kind unreadable.
bool isValidUtf8(std::string_view text);

}  // namespace cg::persist
