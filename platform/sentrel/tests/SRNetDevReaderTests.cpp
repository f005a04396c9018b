#include "foundation/FNLog.h"
#include "sentrel/SRNetDevReader.h"
#include "sentrel/SRTrafficSummary.h"

#include <gtest/gtest.h>

namespace {

// The kernel's layout, including an old-style row with no space after the colon.
constexpr const char* kTable =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n"
    "    lo:    3267      29    0    0    0     0          0         0     3267      29    0    0    0     0       0          0\n"
    "  eth0: 13038760     391    2    1    0     0          0         0    25800     305    3    4    0     0       0          0\n"
    "wlan0:18446744073709551615 7 0 0 0 0 0 0 9 8 0 0 0 0 0 0\n";

SRInterfaceCounters counters(const char* name, std::uint64_t in, std::uint64_t out, std::uint64_t packets = 0)
{
    SRInterfaceCounters counters;
    counters.name = name;
    counters.receivedBytes = in;
    counters.sentBytes = out;
    counters.receivedPackets = packets;
    counters.sentPackets = packets;
    return counters;
}

} // namespace

// Every row maps the sixteen columns to the receive and transmit totals the evaluator needs.
TEST(SRNetDevReader, ReadsTheKernelTable)
{
    const auto interfaces = SRNetDevReader::parse(kTable);
    ASSERT_TRUE(interfaces);
    ASSERT_EQ(interfaces->size(), 3u);
    EXPECT_EQ((*interfaces)[0], (SRInterfaceCounters{"lo", 3267, 29, 0, 0, 3267, 29, 0, 0}));
    EXPECT_EQ((*interfaces)[1], (SRInterfaceCounters{"eth0", 13038760, 391, 2, 1, 25800, 305, 3, 4}));
    EXPECT_EQ((*interfaces)[2].receivedBytes, 18446744073709551615u);
    EXPECT_EQ((*interfaces)[2].sentPackets, 8u);
}

// A damaged row is dropped on its own; a text without the header is not the table at all.
TEST(SRNetDevReader, RefusesDamagedInput)
{
    const std::string header = "Inter-|   Receive |  Transmit\n face |bytes|bytes\n";
    const struct {
        const char* rows;
        std::size_t kept;
    } cases[] = {
        {"eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", 1},
        {"eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n", 0},                     // a column short
        {"eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n", 0},               // a column over
        {"eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 -16\n", 0},                 // not a count
        {"eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 99999999999999999999\n", 0}, // overflows
        {"eth0: 1 2 3 4 5 6 7 8x 9 10 11 12 13 14 15 16\n", 0},
        {"eth0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", 0}, // no colon
        {": 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", 0},    // no name
    };
    for (const auto& c : cases) {
        FNLogCapture log;
        const auto interfaces = SRNetDevReader::parse(header + "\n" + c.rows + "  \n");
        ASSERT_TRUE(interfaces) << c.rows;
        EXPECT_EQ(interfaces->size(), c.kept) << c.rows;
        EXPECT_EQ(log.countContaining("malformed; skipped"), 1 - c.kept) << c.rows;
    }
    FNLogCapture log;
    EXPECT_FALSE(SRNetDevReader::parse("eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"));
    EXPECT_FALSE(SRNetDevReader::parse(""));
    EXPECT_FALSE(SRNetDevReader::readFile("/nonexistent/net/dev"));
    EXPECT_TRUE(log.contains("cannot read the network-device table /nonexistent/net/dev"));
    // Only a regular file is read: a directory (or a FIFO) is refused without waiting on it.
    EXPECT_FALSE(SRNetDevReader::readFile("/"));
    EXPECT_TRUE(log.contains("network-device table / is not a regular file; ignored"));
}

// The host's own table reads as a table (the daemon samples it on every interval).
TEST(SRNetDevReader, ReadsTheHostTable)
{
    EXPECT_TRUE(SRNetDevReader::readFile("/proc/net/dev"));
}

// Differences cover only interfaces present in both samples, treat a counter that fell as reset,
// leave loopback out unless asked, and name the busiest interface.
TEST(SRTrafficSummary, CountsTheTrafficBetweenSamples)
{
    const std::vector<SRInterfaceCounters> before = {counters("lo", 100, 100), counters("eth0", 1000, 500, 10),
                                                     counters("wlan0", 5000, 5000, 50), counters("gone0", 1, 1)};
    const std::vector<SRInterfaceCounters> after = {counters("lo", 900, 900), counters("eth0", 2000, 700, 14),
                                                    counters("wlan0", 300, 100, 3), counters("new0", 99999, 99999)};

    const SRTrafficSummary summary = SRTrafficSummary::between(before, after, 2.0, false);
    EXPECT_EQ(summary.interfaces, 2u);
    EXPECT_EQ(summary.receivedBytes, 1000u + 300u);
    EXPECT_EQ(summary.sentBytes, 200u + 100u);
    EXPECT_EQ(summary.receivedPackets, 4u + 3u);
    EXPECT_EQ(summary.busiest, "eth0");
    EXPECT_EQ(summary.line(), "2.0 s: 2 interfaces, in 1300 B (7 packets), out 300 B (7 packets), 800 B/s, "
                              "0 errors, 0 drops, busiest eth0");

    const SRTrafficSummary withLoopback = SRTrafficSummary::between(before, after, 2.0, true);
    EXPECT_EQ(withLoopback.interfaces, 3u);
    EXPECT_EQ(withLoopback.busiest, "lo");

    const SRTrafficSummary idle = SRTrafficSummary::between(after, after, 0.0, false);
    EXPECT_EQ(idle.line(), "0.0 s: 3 interfaces, in 0 B (0 packets), out 0 B (0 packets), 0 B/s, "
                           "0 errors, 0 drops, busiest none");
}
