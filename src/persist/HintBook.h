#pragma once
// Which first-run hints the player has seen. Each hint is shown once in the game's whole
// life: the key-value cache remembers it from the moment it shows, so a hint interrupted
// by quitting is not shown again either. Without a cache (tools) every hint counts as seen.

#include <array>
#include <cstddef>
#include <string_view>

namespace cg {

enum class FirstRunHint { MOVE, ATTACK, SKILL, PROP, CRYSTAL };

class HintBook {
 public:
  static constexpr std::size_t c_count = 5;
  /// Bool keys of the key-value cache, in the order of FirstRunHint.
  static constexpr std::array<std::string_view, c_count> c_keys = {"hint_move", "hint_attack", "hint_skill",
                                                                   "hint_prop", "hint_crystal"};

  static bool shown(FirstRunHint hint);
  static void markShown(FirstRunHint hint);
  /// Every hint's state, in the order of FirstRunHint.
  static std::array<bool, c_count> shownAll();
};

}  // namespace cg
