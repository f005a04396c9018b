/*
 * Matches two samples by interface name, adds up the differences of their counters and formats the
 * totals as text. between() walks the current sample, so an interface gone from it adds nothing,
 * and line() works out the rate from the stored byte totals and seconds.
 */
#include "sentrel/SRTrafficSummary.h"

#include "foundation/FNFormat.h"

#include <map>

namespace {

// A plain unsigned subtraction would wrap when a counter fell: 5000 followed by 300 must count as
// 300, not as a number near 2^64.
std::uint64_t difference(std::uint64_t previous, std::uint64_t current)
{
    return current >= previous ? current - previous : current;
}

} // namespace

SRTrafficSummary SRTrafficSummary::between(const std::vector<SRInterfaceCounters>& previous,
                                           const std::vector<SRInterfaceCounters>& current, double seconds,
                                           bool includeLoopback)
{
    // The map points into previous rather than copying its rows. If a name repeats there, emplace
    // keeps the first row.
    std::map<std::string, const SRInterfaceCounters*> earlier;
    for (const SRInterfaceCounters& counters : previous)
        earlier.emplace(counters.name, &counters);

    SRTrafficSummary summary;
    summary.seconds = seconds;
    std::uint64_t busiestBytes = 0;
    for (const SRInterfaceCounters& now : current) {
        if (now.name == "lo" && !includeLoopback)
            continue;
        const auto found = earlier.find(now.name);
        if (found == earlier.end())
            continue;
        const SRInterfaceCounters& before = *found->second;
        const std::uint64_t received = difference(before.receivedBytes, now.receivedBytes);
        const std::uint64_t sent = difference(before.sentBytes, now.sentBytes);
        summary.interfaces += 1;
        summary.receivedBytes += received;
        summary.sentBytes += sent;
        summary.receivedPackets += difference(before.receivedPackets, now.receivedPackets);
        summary.sentPackets += difference(before.sentPackets, now.sentPackets);
        summary.errors += difference(before.receiveErrors, now.receiveErrors)
                          + difference(before.sendErrors, now.sendErrors);
        summary.drops += difference(before.receiveDrops, now.receiveDrops)
                         + difference(before.sendDrops, now.sendDrops);
        // The strict comparison lets the first interface in table order win a tie.
        if (received + sent > busiestBytes) {
            busiestBytes = received + sent;
            summary.busiest = now.name;
        }
    }
    return summary;
}

std::string SRTrafficSummary::line() const
{
    const double total = static_cast<double>(receivedBytes + sentBytes);
    // Adding 0.5 before the cast rounds to the nearest whole number: 1601 bytes in 2.0 s give 801
    // B/s. Without elapsed time the rate is 0, which avoids a division by zero.
    const std::uint64_t rate = seconds > 0 ? static_cast<std::uint64_t>(total / seconds + 0.5) : 0;
    return FNFormat("%.1f s: %@, in %llu B (%llu packets), out %llu B (%llu packets), %llu B/s, "
                    "%llu errors, %llu drops, busiest %s",
                    seconds, SRNetDevReader::countText(interfaces), receivedBytes, receivedPackets, sentBytes, sentPackets, rate, errors, drops,
                    busiest.empty() ? std::string("none") : busiest);
}
