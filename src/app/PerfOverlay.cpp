/*
 * Two hooks drive the overlay: one at the start of a frame reads F3 and toggles the panel through
 * setShown, the other runs after rendering and hands addFrame the time since its last call with
 * the renderer's counts. addFrame keeps the times in a ring and recomputes the figures even while
 * the panel is hidden; refreshText decides whether they reach the label. The scene objects are
 * held as Refs and tested before use, so the same calls work when nothing was built.
 */
#include "app/PerfOverlay.h"

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <cstdio>

namespace cg::app {

namespace {

/// After the input step (-1000): F3 is known then.
constexpr int kAfterInput = -990;
/// After the renderer has drawn the frame (its figures are final then).
constexpr int kAfterRendering = 1010;
/// Over every screen.
constexpr int kCanvasOrder = 100000;

}  // namespace

// Both lambdas capture this, so the hooks must not run once the overlay is gone. The first sample
// counts from this constructor, so it also holds whatever passes before the first rendered frame.
PerfOverlay::PerfOverlay(platform::Engine& engine, platform::Renderer& renderer, platform::Input& input)
    : m_engine(engine),
      m_renderer(renderer),
      m_input(input),
      m_lastFrame(std::chrono::steady_clock::now()),
      m_bDraws(!renderer.device().headless()) {
  m_keyHook = engine.frameStartHooks().add(
      [this] {
        if (m_input.keyPressed(platform::Key::F3)) setShown(!m_bShown);
      },
      kAfterInput);
  m_sampleHook = engine.renderHooks().add(
      [this] {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_lastFrame).count();
        m_lastFrame = now;
        const platform::RenderStats& stats = m_renderer.stats();
        addFrame(seconds, stats.drawCalls(), stats.spritesDrawn, stats.spritesLive);
      },
      kAfterRendering);
}

PerfOverlay::~PerfOverlay() {
  // The canvas was created in the engine's scene, not owned by this object, so it has to be
  // destroyed by hand.
  if (platform::SceneObject* root = m_root.get()) root->destroy();
}

void PerfOverlay::setShown(bool shown) {
  m_bShown = shown;
  // The test of m_root keeps a second showing from building a second canvas. Headless, only the
  // flag changes.
  if (shown && m_bDraws && !m_root) build();
  if (platform::SceneObject* root = m_root.get()) root->setActive(shown);
  // Forced, so the panel opens with current figures instead of those from when it was last hidden.
  refreshText(true);
}

const platform::TextLabel* PerfOverlay::label() const { return m_label.get(); }

void PerfOverlay::addFrame(double seconds, int drawCalls, int sprites, int spritesLive) {
  m_frameSeconds[m_next] = seconds;
  m_next = (m_next + 1) % c_window;
  m_count = std::min(m_count + 1, c_window);
  double total = 0.0;
  double longest = 0.0;
  // Until the ring is full the filled slots are 0 to m_count - 1; afterwards all are, and their
  // order does not matter for a sum and a maximum.
  for (std::size_t i = 0; i < m_count; ++i) {
    total += m_frameSeconds[i];
    longest = std::max(longest, m_frameSeconds[i]);
  }
  // Frames over total time, not a mean of rates: frames of 0.01 s and 0.03 s give 2 / 0.04 = 50
  // FPS.
  m_figures.fps = total > 0.0 ? static_cast<double>(m_count) / total : 0.0;
  m_figures.frameMs = seconds * 1000.0;
  m_figures.frameMsMax = longest * 1000.0;
  m_figures.drawCalls = drawCalls;
  m_figures.sprites = sprites;
  m_figures.spritesLive = spritesLive;
  m_sinceText += seconds;
  refreshText(false);
}

std::string PerfOverlay::text(const Figures& f) {
  char text[160];
  std::snprintf(text, sizeof text, "%.0f FPS\n%.1f ms (max %.1f)\n%d draw calls\n%d sprites (%d live)", f.fps,
                f.frameMs, f.frameMsMax, f.drawCalls, f.sprites, f.spritesLive);
  return text;
}

void PerfOverlay::refreshText(bool force) {
  platform::TextLabel* label = m_label.get();
  if (!label || !m_bShown || (!force && m_sinceText < c_textInterval)) return;
  m_sinceText = 0.0;
  label->setText(text(m_figures));
}

void PerfOverlay::build() {
  platform::SceneObject* root = m_engine.scene().createObject("PerfOverlay");
  root->addComponent<platform::Canvas>()->setSortOrder(kCanvasOrder);
  platform::SceneObject* panel = root->createChild("Panel");
  auto* layout = panel->addComponent<platform::RectLayout>();
  // The top-right corner: the menu and the HUD keep their own figures on the left.
  layout->setAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  layout->setPivot({1.0f, 1.0f});
  layout->setAnchoredPosition({-16.0f, -16.0f});
  layout->setSizeDelta({420.0f, 190.0f});
  auto* back = panel->addComponent<platform::Image>();
  back->setColor({0.0f, 0.0f, 0.0f, 0.6f});
  back->setCornerRadius(10.0f);
  back->setRaycastTarget(false);  // clicks go through to the game
  platform::SceneObject* text = panel->createChild("Text");
  auto* textLayout = text->addComponent<platform::RectLayout>();
  textLayout->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  textLayout->setSizeDelta({-28.0f, -20.0f});
  auto* label = text->addComponent<platform::TextLabel>();
  label->setFontSize(32.0f);
  label->setAlignment(platform::TextAlign::LEFT);
  label->setColor({0.85f, 1.0f, 0.85f, 1.0f});
  m_root = root->ref();
  m_label = label;
}

}  // namespace cg::app
