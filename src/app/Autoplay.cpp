#include "app/Autoplay.h"

#include "actors/HandlerMob.h"
#include "actors/HandlerPlayer.h"
#include "actors/IActiveSkill.h"
#include "actors/PlayerBev.h"
#include "core/HandlerCommand.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIMgr.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace cg::app {

using platform::SceneObject;

Autoplay* Autoplay::install(platform::Scene& scene) { return scene.createObject("Autoplay")->addComponent<Autoplay>(); }

glm::vec2 Autoplay::chooseDirection(glm::vec2 pos) {
  const float r = glm::length(pos);
  const glm::vec2 radial = r > 1e-4f ? pos / r : glm::vec2(1.0f, 0.0f);
  // Counter-clockwise along the circle, pulled back onto it.
  glm::vec2 dir = glm::vec2(-radial.y, radial.x) + radial * (c_orbitRadius - r) * 0.8f;
  if (const HandlerMob* mobs = HandlerMob::Instance()) {
    for (const platform::Ref<SceneObject>& ref : mobs->getAllMob()) {
      const SceneObject* mob = ref.get();
      if (!mob || !mob->activeInHierarchy()) continue;
      const glm::vec2 away = pos - glm::vec2(mob->transform().position());
      const float d = glm::length(away);
      if (d > 1e-4f && d < c_keepAway) dir += away / d * (c_keepAway - d) * 1.5f;
    }
  }
  const float len = glm::length(dir);
  return len > 1e-4f ? dir / len : radial;
}

float Autoplay::nearestMobDistance(glm::vec2 pos) {
  float best = 1e9f;
  if (const HandlerMob* mobs = HandlerMob::Instance()) {
    for (const platform::Ref<SceneObject>& ref : mobs->getAllMob()) {
      const SceneObject* mob = ref.get();
      if (mob && mob->activeInHierarchy())
        best = std::min(best, glm::distance(pos, glm::vec2(mob->transform().position())));
    }
  }
  return best;
}

bool Autoplay::pressStart() {
  UIMgr* ui = UIMgr::Instance();
  SceneObject* menu = ui ? ui->findUIObject(UIMgr::UI_NAME_START_SELECT) : nullptr;
  if (!menu || !menu->activeInHierarchy()) return false;
  SceneObject* start = menu->find("BtnStart");
  auto* button = start ? start->getComponent<platform::Button>() : nullptr;
  if (!button) return false;
  button->click();
  return true;
}

void Autoplay::onFrameTick(float) {
  HandlerPlayer* players = HandlerPlayer::Instance();
  HandlerCommand* command = HandlerCommand::Instance();
  if (!players || !command) return;
  PlayerBev* player = players->getSelfPlayerBev();
  if (!player) {
    if (pressStart()) {
      ++m_runsStarted;
      platform::log::info("autoplay: run {0} started", m_runsStarted);
    }
    return;
  }
  m_sinceReport += engine().clock().deltaTime();
  if (m_sinceReport >= c_reportSeconds) {
    m_sinceReport = 0.0f;
    const glm::vec3 pos = player->transform().position();
    platform::log::info("autoplay: pos ({0:.1f}, {1:.1f}) hp {2} mp {3} gold {4} kills {5} alive {6} state {7}", pos.x,
                        pos.y, player->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::HP),
                        player->getRoleAttrValue(RoleData::AttrLevelType::CURR, RoleData::AttrType::MP),
                        player->getTally(PlayerBev::TallyType::GOLD), player->getTally(PlayerBev::TallyType::KILLS),
                        player->isAlive(), static_cast<int>(player->getSpecialStateType()));
  }
  if (!player->isAlive()) return;
  const glm::vec2 pos(player->transform().position());
  command->makePlayerStartMove(chooseDirection(pos));
  // Fire only with a mob within the gun's reach: a person does not spend mana on nothing.
  const IActiveSkill* gun = player->MainSkill();
  const float nearest = nearestMobDistance(pos);
  if (!gun || nearest <= gun->getSkillDistance()) command->makePlayerDoAtk();
  // The attached skill (a dash, a sword swing, lightning) is kept for when mobs are
  // close, and not chained: a person presses it now and then, not every frame it is ready.
  const IActiveSkill* attach = player->AttachSkill();
  m_sinceAttach += engine().clock().deltaTime();
  if (attach && attach->getSkillState() == IActiveSkill::SkillState::NONE && m_sinceAttach >= c_attachInterval &&
      nearest < c_attachRange) {
    command->makePlayerdoAttachSkill();
    m_sinceAttach = 0.0f;
  }
}

}  // namespace cg::app
