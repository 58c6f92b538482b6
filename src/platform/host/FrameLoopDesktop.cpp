/*
 * Blocks the caller until a step returns false; even then, finish still runs.
 */
#include "platform/host/FrameLoop.h"

namespace cg::platform::host {

bool hostPacesFrames() { return false; }

int runFrameLoop(std::function<bool()> step, std::function<int()> finish) {
  while (step()) {
  }
  return finish();
}

}  // namespace cg::platform::host
