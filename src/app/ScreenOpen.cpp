/*
 * Polls after each frame until the main menu is active, then swaps it for the named screen once.
 */
#include "app/ScreenOpen.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"

namespace cg::app {

ScreenOpen::ScreenOpen(platform::Engine& engine, std::string screenName) : m_screenName(std::move(screenName)) {
  m_hook = engine.endOfFrameHooks().add([this] { watch(); });
}

bool ScreenOpen::screenExists() const {
  const UIMgr* ui = UIMgr::Instance();
  return ui && ui->findUIObject(m_screenName);
}

void ScreenOpen::watch() {
  UIMgr* ui = UIMgr::Instance();
  const platform::SceneObject* menu = ui ? ui->findUIObject(UIMgr::UI_NAME_START_SELECT) : nullptr;
  if (m_bDone || !menu || !menu->activeInHierarchy()) return;
  // Set before the swap, so the menu coming back later does not open the screen again.
  m_bDone = true;
  ui->hideUI(UIMgr::UI_NAME_START_SELECT);
  ui->showUI(m_screenName);
}

}  // namespace cg::app
