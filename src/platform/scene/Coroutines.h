#pragma once

// The C++20 coroutine names under std. The web build's standard library still keeps them in
// std::experimental only; the compiler looks for them in std first, so they are brought there.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
