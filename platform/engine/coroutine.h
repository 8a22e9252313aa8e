// The library side of C++20 coroutines. The web's C++ library still has it only as
// <experimental/coroutine>, which its compiler accepts for co_await as well.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace velmaro::coroutine {
template <typename Promise = void>
using handle = std::coroutine_handle<Promise>;
using std::suspend_always;
using std::suspend_never;
}  // namespace velmaro::coroutine
#else
#include <experimental/coroutine>
namespace velmaro::coroutine {
template <typename Promise = void>
using handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace velmaro::coroutine
#endif
