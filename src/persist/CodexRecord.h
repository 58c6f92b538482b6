#pragma once
// What the player has met in battle, for the codex: every mob kind (by MobConfig id) that
// came onto the map and every prop kind that was placed. A meeting is written once, the
// first time, into the key-value cache, which saves it with the frame's other changes;
// later meetings only look it up. Without a cache (tools) nothing is recorded.

#include <string_view>

namespace cg {

class CodexRecord {
 public:
  /// Bool keys of the key-value cache; "{0}" is the MobConfig or PlayerPropsConfig id.
  /// Short enough that the key text never needs the heap.
  static constexpr std::string_view c_mobKey = "codex_mob{0}";
  static constexpr std::string_view c_propKey = "codex_prop{0}";

  static void meetMob(int mobId);
  static void meetProp(int propsId);
  static bool hasMetMob(int mobId);
  static bool hasMetProp(int propsId);
};

}  // namespace cg
