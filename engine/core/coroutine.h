// The coroutine types the routines use, as engine:: names. Every standard library the game is
// built with has them in <coroutine>, except the browser build's, whose libc++ still keeps
// them in <experimental/coroutine> (which its compiler accepts in C++20 all the same).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
template <typename Promise = void>
using coroutine_handle = std::coroutine_handle<Promise>;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
template <typename Promise = void>
using coroutine_handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine
#endif
