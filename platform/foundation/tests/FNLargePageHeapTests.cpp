#include "foundation/FNBlockCache.h"
#include "foundation/FNLargePageHeap.h"
#include "foundation/FNLog.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool kernelGivesLargePagesWhenAsked()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(setting, line);
    return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
}

struct Mapping {
    bool found = false;
    bool advised = false;
    std::size_t residentKB = 0;
};

// The mapping that holds the address, as the kernel lists it.
Mapping mappingHolding(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    Mapping mapping;
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> start >> dash >> end && dash == '-') {
            if (inside)
                break;
            inside = start <= at && at < end;
            mapping.found = mapping.found || inside;
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("Rss:", 0) == 0)
            mapping.residentKB = std::stoul(line.substr(4));
        if (line.rfind("VmFlags:", 0) == 0)
            mapping.advised = line.find(" hg") != std::string::npos;
    }
    return mapping;
}

// What a program that places its heap at its start then sees; an empty answer when all holds.
std::string placedHeapFaults()
{
    constexpr std::size_t kReserved = 32 << 20;
    const std::span<const std::byte> piece = FNPlaceHeapOnLargePages(kReserved);
    if (piece.size() < kReserved / 2)
        return "the piece advised is " + std::to_string(piece.size()) + " bytes";
    Mapping mapping = mappingHolding(piece.data());
    if (!mapping.found || !mapping.advised)
        return "the piece is not on large pages";
    if (mapping.residentKB >= 4096)
        return "reserving made " + std::to_string(mapping.residentKB) + " KB resident";
    const auto inPiece = [&](const void* block) {
        const auto* at = static_cast<const std::byte*>(block);
        return at >= piece.data() && at < piece.data() + piece.size();
    };
    std::vector<void*> blocks;
    bool placed = false;
    while (!placed && blocks.size() < kReserved / 4096) {
        blocks.push_back(std::malloc(4000));
        placed = inPiece(blocks.back());
    }
    for (void* block : blocks)
        std::free(block);
    if (!placed)
        return "no later block was made in the piece";
    FNReturnFreeHeapMemory();
    mapping = mappingHolding(piece.data() + piece.size() - 1);
    if (!mapping.found || !mapping.advised)
        return "giving free memory back gave the piece back too";
    return {};
}

// Runs the check in a process of its own, whose heap is as young as a program's at its start.
void expectNoFaultsInAProcessOfItsOwn(std::string (*check)())
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string faults = check();
            std::fprintf(stderr, "%s\n", faults.c_str());
            std::_Exit(faults.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The reserved piece of heap is on large pages, none of it resident until blocks are made in it;
// later blocks are made there, and giving free memory back leaves it the heap's. Checked in a
// process of its own, whose heap is as young as a program's at its start.
TEST(FNLargePageHeapTest, LaterBlocksComeFromTheReservedPiece)
{
    if (FN_SANITIZED_ALLOCATOR)
        GTEST_SKIP() << "this build's blocks come from the sanitizer's allocator";
    if (!kernelGivesLargePagesWhenAsked())
        GTEST_SKIP() << "this kernel keeps no large pages for memory that asks";
    expectNoFaultsInAProcessOfItsOwn(placedHeapFaults);
}

// How many of the range's small pages are resident.
std::size_t residentPages(std::span<const std::byte> range)
{
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((range.size() + page - 1) / page);
    if (::mincore(const_cast<std::byte*>(range.data()), range.size(), resident.data()) != 0)
        return 0;
    std::size_t count = 0;
    for (unsigned char flags : resident)
        count += flags & 1;
    return count;
}

// What a program that places its heap and then faults in the start of its top sees; an empty
// answer when all holds.
std::string populatedTopFaults()
{
    constexpr std::size_t kReserved = 32 << 20;
    constexpr std::size_t kAsked = (6 << 20) + 12345;
    constexpr std::size_t kLarge = 2 << 20;
    const std::span<const std::byte> piece = FNPlaceHeapOnLargePages(kReserved);
    if (piece.empty())
        return "the heap was not placed";
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t before = residentPages(piece);
    const std::span<const std::byte> range = FNPopulateHeapTop(kAsked);
    if (range.empty())
        return "nothing was populated";
    if (range.size() < kAsked || range.size() > kAsked + 2 * kLarge)
        return "the range populated is " + std::to_string(range.size()) + " bytes";
    if (residentPages(range) != range.size() / page)
        return "only " + std::to_string(residentPages(range)) + " pages of the range are resident";
    if (residentPages(piece) - before > (kAsked + 2 * kLarge) / page)
        return "more than the range became resident";
    // The next large block is made where the range was faulted in.
    void* block = std::malloc(kAsked - 12345);
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const auto start = reinterpret_cast<std::uintptr_t>(range.data());
    const bool inRange = block && at >= start && at + (kAsked - 12345) <= start + range.size();
    std::free(block);
    if (!inRange)
        return "the next large block is not in the populated range";
    return {};
}

} // namespace

// Faulting in the start of the heap's top makes that range resident, about the bytes asked and no
// more, where the next large block goes. In a process of its own, whose heap is young.
TEST(FNLargePageHeapTest, PopulatingTheTopMakesTheNextLargeBlocksResident)
{
    if (FN_SANITIZED_ALLOCATOR)
        GTEST_SKIP() << "this build's blocks come from the sanitizer's allocator";
    if (!kernelGivesLargePagesWhenAsked())
        GTEST_SKIP() << "this kernel keeps no large pages for memory that asks";
    if (::madvise(nullptr, 0, MADV_POPULATE_WRITE) != 0)
        GTEST_SKIP() << "this kernel does not populate memory on advice";
    expectNoFaultsInAProcessOfItsOwn(populatedTopFaults);
}

// A heap never placed on large pages is left as it is, in the foreground or from a thread, and
// says nothing about it.
TEST(FNLargePageHeapTest, PopulatingSkipsAHeapNotOnLargePages)
{
    FNLogCapture capture;
    EXPECT_TRUE(FNPopulateHeapTop(8 << 20).empty());
    FNPopulateHeapTopInBackground(8 << 20);
    EXPECT_TRUE(capture.lines().empty());
}
