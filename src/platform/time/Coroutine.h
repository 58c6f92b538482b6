#pragma once
// The coroutine library under one name, cg::platform::co: the standard <coroutine> where
// the standard library has it, else <experimental/coroutine> (libc++ before 14, as in the
// web toolchain), which the compiler takes for the same language feature. Routines need
// only the handle and the two trivial awaitables.

#if __has_include(<coroutine>)
#include <coroutine>
namespace cg::platform::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace cg::platform::co
#else
#include <experimental/coroutine>
namespace cg::platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace cg::platform::co
#endif
