#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

// The text of a string value, fixed once made. Up to 31 bytes (keys, identifiers, most names) live
// inside the value; longer text lives in one block that copies share. Reading a property list then
// allocates for no short string, and copying a value allocates for no string at all.
class FNValueString {
public:
    static constexpr std::size_t kInlineCapacity = 31;

    FNValueString() noexcept { bytes_[kTagIndex] = 0; }
    explicit FNValueString(std::string_view text)
    {
        if (text.size() <= kInlineCapacity) {
            if (!text.empty())
                std::memcpy(bytes_, text.data(), text.size());
            bytes_[kTagIndex] = static_cast<char>(text.size());
            return;
        }
        void* memory = ::operator new(sizeof(Block) + text.size());
        Block* block = new (memory) Block{{1}, text.size()};
        std::memcpy(reinterpret_cast<char*>(block + 1), text.data(), text.size());
        setBlock(block);
    }
    // Text of at most kInlineCapacity bytes taken from where kInlineCapacity + 1 bytes may be
    // read: one copy of fixed size rather than one of the text's, as readers of a buffer that
    // goes on past the text can afford.
    struct Padded {};
    static constexpr Padded kPadded{};
    FNValueString(Padded, const char* bytes, std::size_t size) noexcept
    {
        std::memcpy(bytes_, bytes, sizeof(bytes_));
        bytes_[kTagIndex] = static_cast<char>(size);
    }
    FNValueString(const FNValueString& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
        if (isShared())
            block()->references.fetch_add(1, std::memory_order_relaxed);
    }
    FNValueString(FNValueString&& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
        other.bytes_[kTagIndex] = 0;
    }
    FNValueString& operator=(const FNValueString& other) noexcept
    {
        if (this != &other) {
            FNValueString copy(other);
            swap(copy);
        }
        return *this;
    }
    FNValueString& operator=(FNValueString&& other) noexcept
    {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
            other.bytes_[kTagIndex] = 0;
        }
        return *this;
    }
    ~FNValueString() { release(); }

    std::string_view view() const noexcept
    {
        if (!isShared())
            return std::string_view(bytes_, static_cast<unsigned char>(bytes_[kTagIndex]));
        const Block* shared = block();
        return std::string_view(reinterpret_cast<const char*>(shared + 1), shared->size);
    }
    std::size_t size() const noexcept { return view().size(); }
    // Whether the text lives in a block of its own rather than inside the value.
    bool isShared() const noexcept { return static_cast<unsigned char>(bytes_[kTagIndex]) == kSharedTag; }

    bool operator==(const FNValueString& other) const noexcept { return view() == other.view(); }

private:
    static constexpr std::size_t kTagIndex = kInlineCapacity; // inline: the length; shared: kSharedTag
    static constexpr unsigned char kSharedTag = 0xFF;

    struct Block {
        std::atomic<std::size_t> references;
        std::size_t size; // the text follows
    };

    Block* block() const noexcept
    {
        Block* shared;
        std::memcpy(&shared, bytes_, sizeof(shared));
        return shared;
    }
    void setBlock(Block* shared) noexcept
    {
        std::memcpy(bytes_, &shared, sizeof(shared));
        bytes_[kTagIndex] = static_cast<char>(kSharedTag);
    }
    void release() noexcept
    {
        if (!isShared())
            return;
        Block* shared = block();
        if (shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            shared->~Block();
            ::operator delete(shared);
        }
        bytes_[kTagIndex] = 0;
    }
    void swap(FNValueString& other) noexcept
    {
        char held[sizeof(bytes_)];
        std::memcpy(held, bytes_, sizeof(bytes_));
        std::memcpy(bytes_, other.bytes_, sizeof(bytes_));
        std::memcpy(other.bytes_, held, sizeof(bytes_));
    }

    alignas(std::uint64_t) char bytes_[kInlineCapacity + 1];
};
