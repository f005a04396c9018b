/*
 * Hands out zeroed slots as shared pointers whose deleter returns them to a free list, from which
 * later allocations are served before new memory is mapped. The list, its mutex and the counters
 * live in a state object owned jointly by the pool and the deleters, which is what lets a slot
 * outlive its pool.
 */
#include "support/SPMemoryPool.h"

#include "foundation/FNFormat.h"

#include <cstring>
#include <sys/mman.h>

// The slots not held, shared with every allocated slot so a slot outliving the pool still unmaps.
struct SPMemoryPool::Free {
    explicit Free(std::size_t length) : slotLength(length) {}
    // Runs once the pool and the last deleter are gone, so only returned slots are left to unmap.
    ~Free()
    {
        for (void* slot : slots)
            munmap(slot, slotLength);
    }

    const std::size_t slotLength;
    std::mutex mutex;
    std::vector<void*> slots;
    std::size_t mapped = 0;
    std::size_t inUse = 0;
    bool poolGone = false;
};

SPMemoryPool::SPMemoryPool(std::string label, std::size_t slotLength)
    : label_(std::move(label)), slotLength_(slotLength), free_(std::make_shared<Free>(slotLength))
{
}

SPMemoryPool::~SPMemoryPool()
{
    std::lock_guard lock(free_->mutex);
    free_->poolGone = true;
}

std::shared_ptr<std::uint8_t> SPMemoryPool::allocateSlot()
{
    if (slotLength_ == 0)
        return nullptr;
    void* slot = nullptr;
    {
        std::lock_guard lock(free_->mutex);
        if (!free_->slots.empty()) {
            slot = free_->slots.back();
            free_->slots.pop_back();
        }
    }
    if (slot) {
        // A reused slot still holds its last user's bytes, while a new anonymous mapping starts
        // zeroed. No lock is needed, as the slot has already left the list.
        std::memset(slot, 0, slotLength_);
    } else {
        slot = mmap(nullptr, slotLength_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (slot == MAP_FAILED)
            return nullptr;
        std::lock_guard lock(free_->mutex);
        ++free_->mapped;
    }
    {
        std::lock_guard lock(free_->mutex);
        ++free_->inUse;
    }
    // The deleter captures this copy rather than the pool, which may be gone by then.
    std::shared_ptr<Free> free = free_;
    return std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(slot), [free](std::uint8_t* released) {
        std::lock_guard lock(free->mutex);
        --free->inUse;
        // Without a pool nobody can reuse the slot, so it is unmapped at once. Otherwise it stays
        // mapped: after two allocations and one release, two are mapped and one is in use.
        if (free->poolGone) {
            munmap(released, free->slotLength);
            --free->mapped;
        } else {
            free->slots.push_back(released);
        }
    });
}

std::size_t SPMemoryPool::mappedSlotCount() const
{
    std::lock_guard lock(free_->mutex);
    return free_->mapped;
}

std::size_t SPMemoryPool::slotsInUse() const
{
    std::lock_guard lock(free_->mutex);
    return free_->inUse;
}

std::string SPMemoryPool::description() const
{
    return FNFormat("<%@: %p; label = %@; slotLength = %lu>", className(), this, label_, slotLength_);
}
