#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class FNRunLoop;

// What run-loop sources, timers and observers share: validity, the run loops they were added to
// (held weakly), and a creation sequence that breaks ties between equal orders and fire dates.
class FNRunLoopItem : public FNObject {
public:
    ~FNRunLoopItem() override;

    // Removes the item from every run loop and drops its block; for good.
    void invalidate();
    bool isValid() const { return valid_.load(); }

protected:
    FNRunLoopItem();

    // Lets go of the block on invalidation: swap it out under mutex_, destroy it after.
    virtual void releaseBlock() = 0;
    // A copy of the block to call, so that the block may invalidate its own item meanwhile.
    template <typename Block> Block blockToCall(const Block& block) const
    {
        std::lock_guard lock(mutex_);
        return block;
    }
    void wakeRunLoops() const;

    // Marks the item as firing while it lives; false when it already was (a nested run of the loop).
    class FiringScope {
    public:
        explicit FiringScope(FNRunLoopItem& item) : item_(item), entered_(!item.firing_.exchange(true)) {}
        ~FiringScope()
        {
            if (entered_)
                item_.firing_.store(false);
        }
        FiringScope(const FiringScope&) = delete;
        explicit operator bool() const { return entered_; }

    private:
        FNRunLoopItem& item_;
        const bool entered_;
    };

    mutable std::mutex mutex_;

private:
    friend class FNRunLoop;
    // onlyOne: the item may live in this run loop only (timers); throws when it is in another.
    void addedToRunLoop(const std::shared_ptr<FNRunLoop>& runLoop, bool onlyOne);
    bool isFiring() const { return firing_.load(); }
    std::uint64_t sequence() const { return sequence_; }

    const std::uint64_t sequence_;
    std::atomic<bool> valid_{true};
    std::atomic<bool> firing_{false};
    // The run loops it was added to, in that order: nearly always one, held in place as items are
    // made dozens of times a frame; any others after it.
    std::weak_ptr<FNRunLoop> firstRunLoop_;
    std::vector<std::weak_ptr<FNRunLoop>> moreRunLoops_;
};
