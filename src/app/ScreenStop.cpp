#include "app/ScreenStop.h"

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIMgr.h"

namespace cg::app {

ScreenStop::ScreenStop(platform::Engine& engine, platform::Renderer& renderer, std::string screenName,
                       std::filesystem::path file)
    : m_engine(engine), m_renderer(renderer), m_screenName(std::move(screenName)), m_file(std::move(file)) {
  m_hook = m_engine.endOfFrameHooks().add([this] { watch(); });
}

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
  if (!screen || !screen->activeInHierarchy()) return;
  m_bOpened = true;
  const std::uint64_t frame = m_engine.clock().frameCount() + c_settleFrames;
  platform::log::info("screen \"{0}\" opened; the screenshot is taken at frame {1}", m_screenName, frame);
  m_renderer.requestScreenshot(m_file, frame);
}

bool ScreenStop::done() const { return m_bOpened && m_renderer.screenshotResult().has_value(); }

}  // namespace cg::app
