#pragma once
// The frame loop of the host the game runs on. On a desktop the game's own loop runs the
// frames back to back on this thread. A web page must give control back to the browser
// between frames, so there the browser calls the step once per display frame. Whatever
// comes after the loop (the run's report, the screenshot check, the exit status) goes in
// `finish`, which runs once the step has said stop, on either host.

#include <functional>

namespace cg::platform::host {

/// True when the host calls the step at its display's pace (a browser): the step must
/// then not wait for the next frame itself.
bool hostPacesFrames();

/// Calls `step` until it returns false, then `finish`, and returns finish's exit status.
/// In a browser this returns only to the browser: the page goes on running the frames,
/// and finish's status is handed to the page when the run ends.
int runFrameLoop(std::function<bool()> step, std::function<int()> finish);

}  // namespace cg::platform::host
