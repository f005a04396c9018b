#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class FNQueue;

// Counts pieces of work under way: each enter is balanced by one leave, and the blocks asked to be
// notified are queued once the count falls back to zero (at once when it is zero already).
// Main thread only.
class FNDispatchGroup : public FNObject {
public:
    void enter() { ++count_; }
    // A leave without its enter is a programming error.
    void leave();
    void notify(const std::shared_ptr<FNQueue>& queue, std::function<void()> block);
    long count() const { return count_; }

private:
    void flush();

    long count_ = 0;
    std::vector<std::pair<std::shared_ptr<FNQueue>, std::function<void()>>> waiting_;
};
