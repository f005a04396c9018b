#include "foundation/FNLargePageHeap.h"

#include "foundation/FNBlockCache.h"
#include "foundation/FNLog.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
// Setting the heap's growth also stops the allocator raising, as large blocks are freed, the size
// from which it maps blocks apart; it is set where the allocator's raising would end.
constexpr int kMappedApartFrom = 32 << 20;

std::atomic<std::size_t> reserve{0};

} // namespace

std::span<const std::byte> FNPlaceHeapOnLargePages(std::size_t bytes)
{
    if (FN_SANITIZED_ALLOCATOR || bytes < 2 * kLargePage || bytes > std::size_t(INT_MAX))
        return {};
    if (mallopt(M_TOP_PAD, static_cast<int>(bytes)) != 1 || mallopt(M_MMAP_THRESHOLD, kMappedApartFrom) != 1)
        return {};
    reserve.store(bytes, std::memory_order_relaxed);
    // A block larger than the heap's free top makes it grow now by the block and the reserve;
    // freed, the block joins the reserve.
    void* probe = std::malloc(kLargePage);
    if (!probe)
        return {};
    const auto low = (reinterpret_cast<std::uintptr_t>(probe) + kLargePage - 1) & ~(kLargePage - 1);
    std::free(probe);
    const auto high = reinterpret_cast<std::uintptr_t>(::sbrk(0)) & ~(kLargePage - 1);
    if (high <= low || high - low < kLargePage)
        return {};
    if (::madvise(reinterpret_cast<void*>(low), high - low, MADV_HUGEPAGE) != 0) {
        FNLogInfo("The heap stays on small pages: %s", std::strerror(errno));
        return {};
    }
    return {reinterpret_cast<const std::byte*>(low), high - low};
}

void FNReturnFreeHeapMemory()
{
    malloc_trim(reserve.load(std::memory_order_relaxed));
}

namespace {

// The pages from the start of the heap's free top, `bytes` of them and no more than the
// reserve; empty where the heap was not placed on large pages.
std::span<std::byte> heapTopToPopulate(std::size_t bytes)
{
    const std::size_t reserved = reserve.load(std::memory_order_relaxed);
    if (reserved == 0 || bytes == 0)
        return {};
    bytes = bytes < reserved ? bytes : reserved;
    // The main heap's top block is the one the allocator could give back: it ends at the break.
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::size_t topSize = mallinfo2().keepcost;
    if (topSize == 0 || topSize > end)
        return {};
    const std::uintptr_t top = end - topSize;
    // From the page the top starts in (the large page it starts in may begin before the heap),
    // to the end of the large page the bytes end in.
    const std::uintptr_t low = top & ~(std::uintptr_t(::sysconf(_SC_PAGESIZE)) - 1);
    std::uintptr_t high = (top + bytes + kLargePage - 1) & ~(kLargePage - 1);
    high = high < end ? high : end & ~(kLargePage - 1);
    if (high <= low)
        return {};
    return {reinterpret_cast<std::byte*>(low), high - low};
}

bool populate(std::span<std::byte> range)
{
    if (range.empty())
        return false;
    if (::madvise(range.data(), range.size(), MADV_POPULATE_WRITE) == 0)
        return true;
    // A kernel without the advice answers EINVAL: the pages are then faulted in as they are used.
    if (errno != EINVAL)
        FNLogInfo("The heap's top was not faulted in ahead: %s", std::strerror(errno));
    return false;
}

} // namespace

std::span<const std::byte> FNPopulateHeapTop(std::size_t bytes)
{
    const std::span<std::byte> range = heapTopToPopulate(bytes);
    if (!populate(range))
        return {};
    return range;
}

void FNPopulateHeapTopInBackground(std::size_t bytes)
{
    // The range is taken here, where the caller knows what comes next; only the faults are the
    // thread's.
    const std::span<std::byte> range = heapTopToPopulate(bytes);
    if (range.empty())
        return;
    std::thread([range] { populate(range); }).detach();
}
