#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// The blocks an array or dictionary value lives in. A container shared by values sits in a block
// with its count of owners. One made for a known number of items (as a reader knows a container's
// count before its items) also holds the room for them in that block, so that it takes one
// allocation rather than two; growing past the room moves the items to a block of their own, as
// any vector grows.

// What lies between a container and the room for its items. The container's last owner gives the
// block back. Only if the items left with the container moved out of its block, and have not been
// given back yet, do the two count down which of them is the last to let go.
struct FNValueRoomHeader {
    void* block;
    std::size_t blockSize;
    std::uint32_t capacity;
    bool claimed;  // handed to the container once, when it reserves its items
    bool released; // given back by the container in the block, as when it grew past the room
    std::atomic<std::uint32_t> holds;
};

inline void FNFreeValueBlock(void* block, [[maybe_unused]] std::size_t size) noexcept
{
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    ::operator delete(block);
#endif
}

inline void FNReleaseValueRoom(FNValueRoomHeader* header) noexcept
{
    // The last hold is the only one left: no other can let go at the same time.
    if (header->holds.load(std::memory_order_acquire) == 1 ||
        header->holds.fetch_sub(1, std::memory_order_acq_rel) == 1)
        FNFreeValueBlock(header->block, header->blockSize);
}

template <typename T> inline constexpr std::size_t kFNValueRoomHeaderSpace =
    (sizeof(FNValueRoomHeader) + alignof(T) - 1) & ~(alignof(T) - 1);

// The allocator of a value container's items: an ordinary one, except that a container made with
// room hands out that room for its first reservation and knows it again when it is given back.
template <typename T> class FNValueAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    FNValueAllocator() noexcept = default;
    explicit FNValueAllocator(T* room) noexcept : room_(room) {}
    // A copy knows the room, so that it can give it back; it is never handed out twice.
    FNValueAllocator(const FNValueAllocator&) noexcept = default;
    FNValueAllocator& operator=(const FNValueAllocator&) noexcept = default;
    // The room goes with the items a move takes.
    FNValueAllocator(FNValueAllocator&& other) noexcept : room_(std::exchange(other.room_, nullptr)) {}
    FNValueAllocator& operator=(FNValueAllocator&& other) noexcept
    {
        room_ = std::exchange(other.room_, nullptr);
        return *this;
    }
    template <typename U> FNValueAllocator(const FNValueAllocator<U>&) noexcept {}

    // A copied container makes its items anew, in a block of their own.
    FNValueAllocator select_on_container_copy_construction() const noexcept { return {}; }

    T* allocate(std::size_t count)
    {
        if (room_) {
            FNValueRoomHeader* header = headerOf(room_);
            if (!header->claimed && count <= header->capacity) {
                header->claimed = true;
                return room_;
            }
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* items, std::size_t count) noexcept
    {
        if (items && items == room_) {
            room_ = nullptr;
            FNValueRoomHeader* header = headerOf(items);
            // The container in the block: its box gives the block back when it goes.
            const auto self = reinterpret_cast<std::uintptr_t>(this);
            if (self >= reinterpret_cast<std::uintptr_t>(header->block) && self < reinterpret_cast<std::uintptr_t>(header))
                header->released = true;
            else
                FNReleaseValueRoom(header);
            return;
        }
        std::allocator<T>().deallocate(items, count);
    }
    bool holdsRoom(const T* room) const noexcept { return room_ == room; }

    friend bool operator==(const FNValueAllocator& a, const FNValueAllocator& b) noexcept { return a.room_ == b.room_; }

    static FNValueRoomHeader* headerOf(T* room) noexcept
    {
        return reinterpret_cast<FNValueRoomHeader*>(reinterpret_cast<char*>(room) - kFNValueRoomHeaderSpace<T>);
    }

private:
    T* room_ = nullptr;
};

// A container shared by the values that hold it, counted without a separate block for the count.
template <typename Container> class FNValueShared {
    using Item = typename Container::value_type;
    struct Box {
        template <typename... Arguments>
        explicit Box(std::uint32_t hasRoom, Arguments&&... arguments)
            : room(hasRoom), container(std::forward<Arguments>(arguments)...)
        {
        }
        std::atomic<std::uint32_t> references{1};
        std::uint32_t room; // whether the box's block holds room for items after it
        Container container;
    };
    static constexpr std::size_t kBoxSpace = (sizeof(Box) + alignof(FNValueRoomHeader) - 1) & ~(alignof(FNValueRoomHeader) - 1);

public:
    // What a container with room takes before its items.
    static constexpr std::size_t kRoomOverhead = kBoxSpace + kFNValueRoomHeaderSpace<Item>;

    constexpr FNValueShared() noexcept = default;
    FNValueShared(const FNValueShared& other) noexcept : box_(other.box_)
    {
        if (box_)
            box_->references.fetch_add(1, std::memory_order_relaxed);
    }
    FNValueShared(FNValueShared&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    FNValueShared& operator=(const FNValueShared& other) noexcept
    {
        FNValueShared copy(other);
        std::swap(box_, copy.box_);
        return *this;
    }
    FNValueShared& operator=(FNValueShared&& other) noexcept
    {
        if (this != &other) {
            release();
            box_ = std::exchange(other.box_, nullptr);
        }
        return *this;
    }
    ~FNValueShared() { release(); }

    template <typename... Arguments> static FNValueShared make(Arguments&&... arguments)
    {
        FNValueShared shared;
        shared.box_ = new Box(0, std::forward<Arguments>(arguments)...);
        return shared;
    }
    // An empty container whose first count items live in its own block.
    static FNValueShared withRoom(std::size_t count)
    {
        static_assert(alignof(Item) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        // Room that would never be claimed would hold its block for ever.
        if (count == 0 || count > UINT32_MAX) {
            FNValueShared shared = make();
            shared->reserve(count);
            return shared;
        }
        const std::size_t size = kRoomOverhead + count * sizeof(Item);
        char* block = static_cast<char*>(::operator new(size));
        Item* room = reinterpret_cast<Item*>(block + kRoomOverhead);
        new (FNValueAllocator<Item>::headerOf(room))
            FNValueRoomHeader{block, size, static_cast<std::uint32_t>(count), false, false, {2}};
        FNValueShared shared;
        shared.box_ = new (block) Box(1, FNValueAllocator<Item>(room));
        shared.box_->container.reserve(count);
        return shared;
    }

    explicit operator bool() const noexcept { return box_ != nullptr; }
    Container* get() const noexcept { return &box_->container; }
    Container& operator*() const noexcept { return box_->container; }
    Container* operator->() const noexcept { return &box_->container; }
    bool isShared() const noexcept { return box_->references.load(std::memory_order_acquire) > 1; }

    bool operator==(const FNValueShared& other) const noexcept { return box_ == other.box_; }

private:
    void release() noexcept
    {
        Box* box = std::exchange(box_, nullptr);
        if (!box)
            return;
        if (box->references.load(std::memory_order_acquire) != 1 &&
            box->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if (!box->room) {
            delete box;
            return;
        }
        auto* header = reinterpret_cast<FNValueRoomHeader*>(reinterpret_cast<char*>(box) + kBoxSpace);
        const auto* room = reinterpret_cast<const Item*>(reinterpret_cast<char*>(header) + kFNValueRoomHeaderSpace<Item>);
        // Whether the items' room is still the container's own: known to its allocator and where
        // its items are. Otherwise, unless given back, some other container holds it.
        const bool roomHeld = box->container.get_allocator().holdsRoom(room) &&
                              std::to_address(box->container.begin()) == room;
        const bool roomLeft = !header->released && !roomHeld;
        box->~Box();
        if (roomLeft)
            FNReleaseValueRoom(header);
        else
            FNFreeValueBlock(header->block, header->blockSize);
    }

    Box* box_ = nullptr;
};
