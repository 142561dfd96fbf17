// Verification: the game's own binary replays a run headless (`keystrike --verify FILE`) in
// a child process with limits on CPU time, memory, open files and file size, a wall-clock
// deadline and, where the system allows it, no network (a network namespace of its own).
// Workers take pending runs from the database with a lease: a worker killed mid-run leaves
// its run to be taken again when the lease expires.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "store.hpp"

namespace server {

struct VerifierLimits {
    std::string program;  ///< the keystrike binary
    int seconds = 30;     ///< CPU and wall-clock limit
    std::int64_t memoryMiB = 1024;
};

struct Verdict {
    enum class Kind { Verified, Rejected, Unavailable } kind = Kind::Unavailable;
    std::int64_t wave = 0;
    std::string reason;
};

/// Replays `replayBytes` and says whether it verified, and the replayed wave.
Verdict RunVerifier(const VerifierLimits& limits, const std::string& replayBytes);

/// One worker: takes runs until `stop`, idling `idleMs` when there is none.
void WorkLoop(Store& store, const VerifierLimits& limits, std::int64_t leaseSeconds,
              const std::atomic<bool>& stop, int idleMs = 100);

}  // namespace server
