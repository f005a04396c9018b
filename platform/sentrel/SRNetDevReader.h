#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The kernel's running totals for one network interface.
struct SRInterfaceCounters {
    std::string name;
    std::uint64_t receivedBytes = 0;
    std::uint64_t receivedPackets = 0;
    std::uint64_t receiveErrors = 0;
    std::uint64_t receiveDrops = 0;
    std::uint64_t sentBytes = 0;
    std::uint64_t sentPackets = 0;
    std::uint64_t sendErrors = 0;
    std::uint64_t sendDrops = 0;

    bool operator==(const SRInterfaceCounters&) const = default;
};

// Reads the host's per-interface counters from the kernel's network-device table.
class SRNetDevReader : public FNObject {
public:
    // The table's rows in file order. A row that is not "name: sixteen numbers" is skipped with
    // a log line; nothing when the text does not have the table's two header lines.
    static std::optional<std::vector<SRInterfaceCounters>> parse(std::string_view text);
    // Reads and parses the table at a host path; nothing (with a log line) when it cannot be read.
    static std::optional<std::vector<SRInterfaceCounters>> readFile(const std::string& hostPath);
    // "1 interface", "3 interfaces", as the log says it.
    static std::string countText(std::size_t interfaces);
};
