#pragma once
// Whether this build can start threads. A browser page without cross-origin isolation has none:
// there the work a thread would do (file reads, the timed actions' checks) runs on the main thread.
namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace eng
