#pragma once

#include "foundation/FNObject.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class FNDispatchGroup;

// A serial queue of blocks run one at a time, in order, on the main queue: blocks wait while the
// queue is suspended (suspensions are counted and each is resumed once), and the queue carries
// values under keys that its blocks and their owners can ask for. Main thread only.
class GWSerialQueue : public FNObject {
public:
    using Block = std::function<void()>;

    explicit GWSerialQueue(std::string label) : label_(std::move(label)) {}
    static std::shared_ptr<GWSerialQueue> queueWithLabel(std::string label) { return std::make_shared<GWSerialQueue>(std::move(label)); }

    const std::string& label() const { return label_; }
    void async(Block block);
    // Enters the group until the block has run (or the queue is gone).
    void asyncInGroup(const std::shared_ptr<FNDispatchGroup>& group, Block block);
    // Runs what waits before it, then the block, before returning; a suspended queue runs only the
    // block, as its waiting blocks may not start yet.
    void sync(const Block& block);
    void suspend() { ++suspensions_; }
    // An unbalanced resume is a programming error.
    void resume();
    bool isSuspended() const { return suspensions_ > 0; }
    std::size_t pendingCount() const { return blocks_.size(); }

    void setSpecificForKey(const std::string& key, long value);
    void removeSpecificForKey(const std::string& key) { specifics_.erase(key); }
    // 0 when the queue carries nothing under the key.
    long getSpecific(const std::string& key) const;

    std::string description() const override;

private:
    void scheduleDrain();
    void drain();

    const std::string label_;
    std::deque<Block> blocks_;
    std::map<std::string, long> specifics_;
    unsigned suspensions_ = 0;
    bool drainScheduled_ = false;
    bool running_ = false;
};
