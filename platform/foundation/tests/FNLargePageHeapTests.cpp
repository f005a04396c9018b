#include "foundation/FNBlockCache.h"
#include "foundation/FNLargePageHeap.h"

#include <gtest/gtest.h>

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

// The reserved piece of heap is on large pages, none of it resident until blocks are made in it;
// later blocks are made there, and giving free memory back leaves it the heap's. Checked in a
// process of its own, whose heap is as young as a program's at its start.
TEST(FNLargePageHeapTest, LaterBlocksComeFromTheReservedPiece)
{
    if (FN_SANITIZED_ALLOCATOR)
        GTEST_SKIP() << "this build's blocks come from the sanitizer's allocator";
    if (!kernelGivesLargePagesWhenAsked())
        GTEST_SKIP() << "this kernel keeps no large pages for memory that asks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string faults = placedHeapFaults();
            std::fprintf(stderr, "%s\n", faults.c_str());
            std::_Exit(faults.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
