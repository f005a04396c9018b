#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A pool of fixed-size, memory-mapped slots for bitmaps many objects keep at once: a slot is
// mapped once and reused after its holder lets it go. Any thread.
class SPMemoryPool : public FNObject {
public:
    SPMemoryPool(std::string label, std::size_t slotLength);
    ~SPMemoryPool() override;

    const std::string& label() const { return label_; }
    std::size_t slotLength() const { return slotLength_; }

    // A zeroed slot; it goes back to the pool when the last holder drops it (the pool may go first).
    // Nothing when the slot cannot be mapped.
    std::shared_ptr<std::uint8_t> allocateSlot();

    // Slots mapped so far, and how many of them are held now.
    std::size_t mappedSlotCount() const;
    std::size_t slotsInUse() const;

    std::string description() const override;

private:
    struct Free;

    const std::string label_;
    const std::size_t slotLength_;
    std::shared_ptr<Free> free_;
};
