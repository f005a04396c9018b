#pragma once

#include <cstdint>
#include <vector>

// The kernel's services as the shell sees them: trace points and thread scheduling.

struct KNTracePoint {
    std::uint32_t code;
    std::uint64_t arguments[4];
};

// Emits a trace point. Linux has no such kernel facility for an unprivileged process, so the
// point is kept in a short in-process record (and logged at debug level) for tools and tests.
void KNEmitTracePoint(std::uint32_t code, std::uint64_t a = 0, std::uint64_t b = 0, std::uint64_t c = 0,
                      std::uint64_t d = 0);
std::vector<KNTracePoint> KNRecentTracePointsForTesting();

// Fixes the calling thread's priority (0 to 99, higher runs first). With forcing it asks for a fixed
// real-time priority; without the privilege for that it leaves the thread's scheduling as it was.
// Answers whether the priority was applied.
bool SetAppThreadPriorityForcingFixed(int priority, bool force);

// Asks the system to page out what the process does not need now (-1: as much as it can). Linux
// has nothing an unprivileged process may ask for this way, so each request is only recorded
// (and logged at debug level). Answers 0.
int process_hibernate(int amount);
// The amounts asked for, oldest first.
std::vector<int> KNProcessHibernateRequestsForTesting();
void KNResetProcessHibernateRequestsForTesting();
