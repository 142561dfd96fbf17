// The few checks that cannot hold where the browser build's unit tests run, under node:
// one process with no way to start another, no FIFOs, stderr not captured by GoogleTest,
// no audio device. Such a test says why and is skipped there, and only there.
#pragma once

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
inline constexpr bool kUnderNode = true;
#define SKIP_UNDER_NODE(why) GTEST_SKIP() << "under node " << (why)
#else
inline constexpr bool kUnderNode = false;
#define SKIP_UNDER_NODE(why) static_cast<void>(0)
#endif
