#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

template <typename T, std::size_t N> struct FNInPlaceVectorStorage {
    alignas(T) std::byte buffer[N * sizeof(T)];
    std::pmr::monotonic_buffer_resource resource{buffer, sizeof buffer};
};

// A vector whose first N elements live in place (on the stack, for a local) and only more go to
// the heap: for the short snapshots that run-loop turns and observer lists take many times a frame.
// Nothing it frees is reused before it goes, so it is for short-lived locals only.
template <typename T, std::size_t N>
class FNInPlaceVector : private FNInPlaceVectorStorage<T, N>, public std::pmr::vector<T> {
public:
    FNInPlaceVector() : std::pmr::vector<T>(&this->resource) {}
    FNInPlaceVector(const FNInPlaceVector&) = delete;
    FNInPlaceVector& operator=(const FNInPlaceVector&) = delete;
};
