#pragma once

// The coroutine handle of the standard library, or of its experimental form where the library
// has only that (the browser build's compiler, clang 14 with libc++).
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine {
template <class Promise = void>
using CoroutineHandle = std::coroutine_handle<Promise>;
}  // namespace Engine
#else
#include <experimental/coroutine>
namespace Engine {
template <class Promise = void>
using CoroutineHandle = std::experimental::coroutine_handle<Promise>;
}  // namespace Engine
#endif
