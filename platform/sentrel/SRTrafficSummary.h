#pragma once

#include "sentrel/SRNetDevReader.h"

#include <cstdint>
#include <string>
#include <vector>

// What the host's interfaces carried between two samples, as the evaluator logs it once per interval.
struct SRTrafficSummary {
    double seconds = 0;
    std::size_t interfaces = 0;
    std::uint64_t receivedBytes = 0;
    std::uint64_t receivedPackets = 0;
    std::uint64_t sentBytes = 0;
    std::uint64_t sentPackets = 0;
    std::uint64_t errors = 0;
    std::uint64_t drops = 0;
    // The interface that moved the most bytes; empty when nothing moved.
    std::string busiest;

    // Differences of the interfaces present in both samples. A counter that went down was reset
    // (the interface came back), so all it holds now is new traffic; an interface that appeared
    // counts from the next sample on. The loopback interface counts only when asked for.
    static SRTrafficSummary between(const std::vector<SRInterfaceCounters>& previous,
                                    const std::vector<SRInterfaceCounters>& current, double seconds,
                                    bool includeLoopback);

    // The one-line form: "2.0 s: 2 interfaces, in 1200 B (10 packets), out 800 B (8 packets),
    // 1000 B/s, 0 errors, 0 drops, busiest eth0".
    std::string line() const;
};
