#pragma once
// The status a tree node reports when it is ticked.

namespace cg::platform {

/// `Inactive`: not started (or reset); `Running`: ticked again next frame.
enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

/// "Failure", "Success", ... for messages and test output.
const char* taskStatusName(TaskStatus status);

}  // namespace cg::platform
