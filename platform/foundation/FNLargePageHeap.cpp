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
