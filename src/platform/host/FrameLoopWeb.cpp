#include "platform/host/DataSync.h"
#include "platform/host/FrameLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

// The page's script (web/pre.js) shows the end of the run and prints its report.
EM_JS(void, cg_page_run_ended, (int status), {
  if (Module["cgRunEnded"]) Module["cgRunEnded"](status);
});

namespace cg::platform::host {
namespace {

struct WebLoop {
  std::function<bool()> step;
  std::function<int()> finish;
  bool paused = false;
};

WebLoop& loop() {
  static WebLoop instance;
  return instance;
}

void runOneFrame() {
  WebLoop& l = loop();
  if (l.step()) return;
  emscripten_cancel_main_loop();
  const int status = l.finish();
  syncDataFolder();
  // The page shows the end of the run; the runtime stays up so the storage copy finishes.
  cg_page_run_ended(status);
}

// A hidden page stops its frames (the game pauses where it is) and saves; the frames
// come back when it is shown again.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  WebLoop& l = loop();
  if (event->hidden && !l.paused) {
    l.paused = true;
    emscripten_pause_main_loop();
    syncDataFolder();
  } else if (!event->hidden && l.paused) {
    l.paused = false;
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

}  // namespace

bool hostPacesFrames() { return true; }

int runFrameLoop(std::function<bool()> step, std::function<int()> finish) {
  WebLoop& l = loop();
  l.step = std::move(step);
  l.finish = std::move(finish);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  // The browser calls runOneFrame at its display's rate. Simulating an endless loop keeps
  // the caller's stack (and what lives on it) in place instead of returning from it.
  emscripten_set_main_loop(runOneFrame, 0, 1);
  return 0;  // not reached
}

}  // namespace cg::platform::host
