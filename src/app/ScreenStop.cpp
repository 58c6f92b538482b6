/*
 * Polls one screen, or an object inside it, after every frame until it is active, pressing a known
 * opener button meanwhile, then asks the renderer for a screenshot a fixed number of frames ahead.
 * Opening is latched, so the request goes out once, and done() holds when the renderer has a
 * result.
 */
#include "app/ScreenStop.h"

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/UIMgr.h"

#include <array>
#include <string_view>

namespace cg::app {

namespace {

/// A screen and the button (screen/path) that opens it.
struct Opener {
  std::string_view screen;
  std::string_view opener;
  std::string_view button;
};
constexpr std::array c_openers = {
    Opener{UIMgr::UI_NAME_SETTING, UIMgr::UI_NAME_START_SELECT, "BtnSetting"},
};

}  // namespace

ScreenStop::ScreenStop(platform::Engine& engine, platform::Renderer& renderer, std::string screenName,
                       std::filesystem::path file)
    : m_engine(engine), m_renderer(renderer), m_screenName(std::move(screenName)), m_file(std::move(file)) {
  m_hook = m_engine.endOfFrameHooks().add([this] { watch(); });
}

// "UIBattle/BtnNextLevel" is cut at the first slash into the screen and the path below it; without
// a slash, npos makes substr take the whole name.
const platform::SceneObject* ScreenStop::watched() const {
  const UIMgr* ui = UIMgr::Instance();
  if (!ui) return nullptr;
  const auto slash = m_screenName.find('/');
  const platform::SceneObject* screen = ui->findUIObject(m_screenName.substr(0, slash));
  if (!screen || slash == std::string::npos) return screen;
  return screen->find(m_screenName.substr(slash + 1));
}

bool ScreenStop::screenExists() const { return watched() != nullptr; }

void ScreenStop::watch() {
  if (m_bOpened) return;
  const platform::SceneObject* screen = watched();
  if (!screen) return;
  if (!screen->activeInHierarchy()) {
    pressOpener();
    return;
  }
  m_bOpened = true;
  // A screen first seen open at frame 100 is pictured at frame 102.
  const std::uint64_t frame = m_engine.clock().frameCount() + c_settleFrames;
  platform::log::info("screen \"{0}\" opened; the screenshot is taken at frame {1}", m_screenName, frame);
  m_renderer.requestScreenshot(m_file, frame);
}

void ScreenStop::pressOpener() {
  if (m_bOpenerPressed) return;
  const UIMgr* ui = UIMgr::Instance();
  const std::string_view screenName = std::string_view(m_screenName).substr(0, m_screenName.find('/'));
  for (const Opener& opener : c_openers) {
    // watch() gets here only with the watched object found, so a match is a real screen and not
    // two nulls.
    if (!ui || ui->findUIObject(opener.screen) != ui->findUIObject(screenName)) continue;
    const platform::SceneObject* from = ui->findUIObject(opener.opener);
    platform::SceneObject* object = from && from->activeInHierarchy() ? from->find(opener.button) : nullptr;
    auto* button = object && object->activeInHierarchy() ? object->getComponent<platform::Button>() : nullptr;
    // Returns with m_bOpenerPressed still false, so the next frame tries again until the button
    // shows.
    if (!button) return;
    platform::log::info("screen \"{0}\" is opened from \"{1}/{2}\"", m_screenName, opener.opener, opener.button);
    m_bOpenerPressed = true;
    button->click();
    return;
  }
}

bool ScreenStop::done() const { return m_bOpened && m_renderer.screenshotResult().has_value(); }

}  // namespace cg::app
