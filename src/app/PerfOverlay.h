#pragma once
// The performance overlay (F3): frames per second, the frame time with its maximum over
// the last second, and the draw calls and sprites of each frame as the renderer counts
// them (RenderStats). The figures are counted in every run; only a window draws them, in
// the top-right corner over everything, once F3 is first pressed (a run that never shows
// it builds nothing). The text changes a few times a second, so it stays readable and
// its label is not drawn anew every frame.

#include "platform/scene/HookList.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextLabel.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace cg::platform {
class Engine;
class Input;
class Renderer;
class SceneObject;
}  // namespace cg::platform

namespace cg::app {

class PerfOverlay {
 public:
  /// Frames the frame-time maximum looks back over.
  static constexpr std::size_t c_window = 60;
  /// Seconds between two updates of the shown text.
  static constexpr double c_textInterval = 0.25;

  struct Figures {
    double fps = 0.0;         // over the last c_window frames
    double frameMs = 0.0;     // the last frame
    double frameMsMax = 0.0;  // the longest of the last c_window frames
    int drawCalls = 0;        // the last frame's, from the renderer
    int sprites = 0;          // sprites drawn in the last frame
    int spritesLive = 0;
  };

  PerfOverlay(platform::Engine& engine, platform::Renderer& renderer, platform::Input& input);
  ~PerfOverlay();
  PerfOverlay(const PerfOverlay&) = delete;
  PerfOverlay& operator=(const PerfOverlay&) = delete;

  bool shown() const { return m_bShown; }
  void setShown(bool shown);
  const Figures& figures() const { return m_figures; }
  /// The overlay's lines for `figures`.
  static std::string text(const Figures& figures);
  /// The label drawn in a window; none headless or before the overlay was first shown.
  const platform::TextLabel* label() const;

  /// One frame that took `seconds` and drew what `stats` says (the render hook calls it).
  void addFrame(double seconds, int drawCalls, int sprites, int spritesLive);

 private:
  void build();
  void refreshText(bool force);

  platform::Engine& m_engine;
  platform::Renderer& m_renderer;
  platform::Input& m_input;
  platform::HookList<>::Token m_keyHook;
  platform::HookList<>::Token m_sampleHook;
  std::array<double, c_window> m_frameSeconds{};
  std::size_t m_next = 0;
  std::size_t m_count = 0;
  Figures m_figures;
  std::chrono::steady_clock::time_point m_lastFrame;
  double m_sinceText = 0.0;
  bool m_bShown = false;
  bool m_bDraws;
  platform::Ref<platform::SceneObject> m_root;  // the overlay's canvas, once built
  platform::Ref<platform::TextLabel> m_label;
};

}  // namespace cg::app
