#pragma once
// The health bars of the battle world, pooled by kind so that the many mobs of a level
// do not create and destroy bar objects all the time. Bars are children of the
// manager's object; a returned bar is deactivated and handed out again for its own kind
// only. The pool never trims.

#include "core/base/SingleInstance.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {
class ComponentRegistry;
class Scene;
class SceneObject;
}  // namespace cg::platform

namespace cg {

class HpHud;

class HpHudMgr : public platform::Component, public SingleInstance<HpHudMgr> {
 public:
  enum class HudType : std::int32_t { Mob = 0, PlayerProps = 1, Crystal = 2 };
  static constexpr int c_hudTypeCount = 3;
  /// Resource path of the manager's template.
  static constexpr std::string_view m_strHpHudMgr = "HpHud/HpHudMgr";

  /// An active bar of that kind: an idle one (still showing its last target until
  /// initData) or a new one from the kind's template. Nullptr, logged, when the kind's
  /// template is missing or broken.
  HpHud* createHpHud(HudType hudType);
  /// Deactivates the bar and keeps it for its kind. Return each bar once.
  void removeHpHud(HpHud& hpHud);

  /// Idle bars of a kind (tools and tests).
  std::size_t idleCount(HudType hudType) const;

  /// Template field: the bar templates' resource paths, in HudType order.
  std::vector<std::string> m_listHpHudObj;

 protected:
  void onCreate() override { publishInstance(); }
  void onDestroy() override { withdrawInstance(); }

 private:
  std::array<std::deque<platform::Ref<HpHud>>, c_hudTypeCount> m_lisCacheHpHudObj;
};

/// Creates the health-bar manager from its template under `parent` (nullptr: the top
/// level of `scene`). Returns it, or nullptr (logged) when the template is missing.
HpHudMgr* createHpHudMgr(platform::Scene& scene, platform::SceneObject* parent = nullptr);

/// Registers HpHudMgr and HpHud with their template fields.
void registerHpHudComponents(platform::ComponentRegistry& registry);

}  // namespace cg
