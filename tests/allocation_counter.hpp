// Counts heap allocations made through operator new on the calling thread, between
// Start() and Stop(). The test binary replaces the global operator new for this; outside a
// counting window it only forwards to malloc. Other threads (the audio device's, a loader's)
// are never counted.
//
// With KEYSTRIKE_ALLOCATION_TRACE=1 in the environment, every counted allocation prints a
// raw backtrace to stderr (addr2line or gdb turn it into lines), to find where one comes from
// (under node, the JavaScript stack with the functions' names).
#pragma once

#include <cstdint>

namespace allocation_counter {

void Start();
/// Allocations counted since Start(); counting stops.
std::uint64_t Stop();
/// Allocations counted so far in the current window (counting goes on).
std::uint64_t Count();

}  // namespace allocation_counter
