#pragma once
// The coroutine library under one name. Emscripten's libc++ still ships it only as
// <experimental/coroutine>; the compiler support itself is the same on both toolchains.
#if __has_include(<coroutine>)
#include <coroutine>
namespace wg::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace wg::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace wg::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace wg::coro
#else
#error "this toolchain has no coroutine library"
#endif
