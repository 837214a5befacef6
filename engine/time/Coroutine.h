#pragma once
// The coroutine library's types under one name (eng::co). C++ libraries that have <coroutine>
// give std's; the browser build's library has only <experimental/coroutine>, whose types the
// compiler accepts the same way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
