#pragma once

#include "foundation/FNOperation.h"

#include <functional>
#include <mutex>
#include <vector>

// An operation made of blocks run in order that stops after the block during which it was
// cancelled. Blocks are added before it starts.
class HTCancelableBlockOperation : public FNOperation {
public:
    // Raises FNInvalidArgumentException once the operation has started or finished.
    void addBlock(std::function<void()> block);
    std::size_t blockCount() const;

    // FNOperation
    void main() override;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> blocks_;
};
