#pragma once
// Keys of the key-value cache that the game uses. "{0}" stands for a gun or attached
// skill id; `make` fills it in.

#include <string>
#include <string_view>

namespace cg {

struct CacheKey {
  static constexpr std::string_view GUN_UNLOCK = "gun_unlock{0}";                                 ///< bool
  static constexpr std::string_view GUN_LEVEL = "gun_{0}_level";                                  ///< int32
  static constexpr std::string_view LAST_SELECT_GUN_ID = "last_select_gun_id";                    ///< int32
  static constexpr std::string_view ATTACH_SKILL_UNLOCK = "attach_skill_unlock{0}";               ///< bool, unused
  static constexpr std::string_view ATTACH_SKILL_LEVEL = "attach_skill_{0}_level";                ///< int32
  static constexpr std::string_view LAST_SELECT_ATTACH_SKILL_ID = "last_select_attach_skill_id";  ///< int32

  /// The gun every player starts with.
  static constexpr int c_startingGunId = 1;

  /// `pattern` with "{0}" replaced by `id` in decimal.
  static std::string make(std::string_view pattern, int id);
};

}  // namespace cg
