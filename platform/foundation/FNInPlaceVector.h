#pragma once

#include <cstddef>
#include <functional>
#include <memory_resource>
#include <vector>

// The buffer of one vector: blocks are taken from it one after the other while they fit, and from
// the heap after. Like a monotonic buffer, but with nothing to release when it goes: the vector
// gives its heap blocks back itself, and the buffer needs no bookkeeping.
template <typename T, std::size_t N> class FNInPlaceVectorStorage : public std::pmr::memory_resource {
protected:
    FNInPlaceVectorStorage() = default;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        const std::size_t start = (used_ + alignment - 1) & ~(alignment - 1);
        if (alignment <= alignof(T) && start + bytes <= sizeof buffer_) {
            used_ = start + bytes;
            return buffer_ + start;
        }
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override
    {
        // What came from the buffer stays taken until the vector goes, as a monotonic buffer's.
        const std::less<const void*> before;
        if (before(block, buffer_) || !before(block, buffer_ + sizeof buffer_))
            std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    alignas(T) std::byte buffer_[N * sizeof(T)];
    std::size_t used_ = 0;
};

// A vector whose first N elements live in place (on the stack, for a local) and only more go to
// the heap: for the short snapshots that run-loop turns and observer lists take many times a frame.
// Nothing it frees in place is reused before it goes, so it is for short-lived locals only.
template <typename T, std::size_t N>
class FNInPlaceVector : private FNInPlaceVectorStorage<T, N>, public std::pmr::vector<T> {
public:
    FNInPlaceVector() : std::pmr::vector<T>(static_cast<std::pmr::memory_resource*>(this)) {}
    FNInPlaceVector(const FNInPlaceVector&) = delete;
    FNInPlaceVector& operator=(const FNInPlaceVector&) = delete;
};
