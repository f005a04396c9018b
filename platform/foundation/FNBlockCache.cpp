#include "foundation/FNBlockCache.h"

// A burst of work (a launch, a transition) frees and makes again hundreds of blocks of a few like
// sizes; the C allocator keeps only a handful of each size at hand and takes its slow paths for the
// rest. Every cached block is one the allocator made, so any block may still go back to it directly.
#if FN_BLOCK_CACHE

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Sizes go by the C allocator's own steps (16 bytes, 8 of them its header), so that a cached
// block is no larger than the allocator would have made.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kHeader = 8;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = (kLargest + kHeader - 1) / kGranule + 1;

constexpr std::size_t classOf(std::size_t size)
{
    return (size + kHeader - 1) / kGranule;
}

constexpr std::size_t sizeOfClass(std::size_t index)
{
    return index * kGranule + kHeader;
}
// What a thread keeps of each size at most, so that a thread that once freed much holds little; in
// blocks, so that a free needs no division. 8 KB holds more of what a tap makes again of the sizes it
// uses most.
constexpr std::size_t kBytesPerClass = 8192;
constexpr auto kBlocksPerClass = [] {
    std::array<std::uint16_t, kClasses> blocks{};
    for (std::size_t index = 0; index < kClasses; ++index)
        blocks[index] = static_cast<std::uint16_t>(kBytesPerClass / sizeOfClass(index));
    return blocks;
}();

struct FreeBlock {
    FreeBlock* next;
};

// A thread's cache is unarmed until its first cached block arms its release; blocks freed after the
// release (later in the thread's end) go straight back.
enum class CacheState : std::uint8_t { unarmed, armed, released };

// Constant-initialized and trivially destructible: reaching it costs no guard.
struct Cache {
    FreeBlock* heads[kClasses];
    std::uint16_t counts[kClasses];
    CacheState state;
};
thread_local Cache cache;

void releaseCache()
{
    for (std::size_t index = 0; index < kClasses; ++index) {
        for (FreeBlock* block = cache.heads[index]; block;) {
            FreeBlock* next = block->next;
            std::free(block);
            block = next;
        }
        cache.heads[index] = nullptr;
        cache.counts[index] = 0;
    }
    cache.state = CacheState::released;
}

// Made on a thread's first cached block, so that its end gives the blocks back.
struct Release {
    bool armed = false;
    ~Release() { releaseCache(); }
};
thread_local Release release;

bool cacheable(void* block, std::size_t size)
{
    return block && size - 1 < kLargest;
}

void push(void* block, std::size_t index)
{
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = cache.heads[index];
    cache.heads[index] = freed;
    ++cache.counts[index];
}

// A thread's first sized free: arms the release, or frees directly once it has run.
[[gnu::noinline]] void deleteUnarmed(void* block, std::size_t size) noexcept
{
    if (cache.state == CacheState::released) {
        std::free(block);
        return;
    }
    release.armed = true;
    cache.state = CacheState::armed;
    push(block, classOf(size));
}

void* allocate(std::size_t size)
{
    for (;;) {
        if (void* block = std::malloc(size))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

} // namespace

void* operator new(std::size_t size)
{
    // Sizes 1 to kLargest; 0 wraps round and is made apart.
    if (size - 1 < kLargest) {
        const std::size_t index = classOf(size);
        if (FreeBlock* block = cache.heads[index]) {
            cache.heads[index] = block->next;
            --cache.counts[index];
            return block;
        }
        return allocate(sizeOfClass(index));
    }
    return allocate(size ? size : 1);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t size) noexcept
{
    if (cacheable(block, size)) {
        if (cache.state != CacheState::armed) [[unlikely]]
            return deleteUnarmed(block, size);
        const std::size_t index = classOf(size);
        if (cache.counts[index] < kBlocksPerClass[index])
            return push(block, index);
    }
    std::free(block);
}

#endif
