#pragma once

#include "foundation/FNObject.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class FNCancellable;

// How urgent a global queue's work is, most urgent first. The threads of the less urgent ones run
// at a lower scheduling priority, so interactive work is not held up by what can wait.
enum class FNQueuePriority { High, Default, Low, Background };

// A queue of blocks, started in the order queued: a serial queue runs them one at a time, the main
// queue on the main run loop in its common modes, every other serial queue on a thread of its own
// (which runs no run loop: delays go through asyncAfter); a concurrent queue runs several at once.
// A serial queue made with a target has no thread: it runs its blocks, one at a time and in order,
// on its target, at the target's priority. Background work hands its results back through
// FNQueue::main().
class FNQueue : public FNObject {
public:
    ~FNQueue() override;

    static std::shared_ptr<FNQueue> main();
    // A new queue with a thread of its own, ended when the queue goes (after its queued blocks).
    static std::shared_ptr<FNQueue> serial(const std::string& label);
    // A new serial queue whose blocks run through the target (which it keeps): each of them is
    // handed on to the target once the one before it has run, so the two queues' blocks
    // interleave but this queue's keep their order and never overlap.
    static std::shared_ptr<FNQueue> serial(const std::string& label, std::shared_ptr<FNQueue> target);
    // A new queue whose blocks start in the order queued but run side by side, on as many threads
    // of its own as the width (at least one).
    static std::shared_ptr<FNQueue> concurrent(const std::string& label, unsigned width = 2);
    // The shared background queue of the priority, serial too (the default priority's without one).
    static std::shared_ptr<FNQueue> global(FNQueuePriority priority = FNQueuePriority::Default);

    const std::string& label() const { return label_; }
    bool isMain() const;
    // Whether the caller runs on this queue (on the main thread, for the main queue); a block of
    // a queue with a target runs on that target too.
    bool isCurrent() const;
    // The queue blocks run through, if any.
    const std::shared_ptr<FNQueue>& targetQueue() const;
    // The priority blocks run at: a global queue's own, a targeted queue's target's; the default
    // for the main queue and the queues of their own threads.
    FNQueuePriority priority() const;
    // The priority the caller runs at: that of the queue whose block runs now (through a target:
    // the target's); the default elsewhere.
    static FNQueuePriority currentPriority();

    // A block that throws on a background queue is logged and the queue goes on; on the main
    // queue the exception leaves the run loop's run, and the blocks after it stay queued.
    void async(std::function<void()> block);
    // Runs the block on the queue and waits for it; its exception reaches the caller. Called on
    // the queue itself it runs the block at once instead of waiting for itself.
    void sync(const std::function<void()>& block);
    // Queues the block after the delay, measured on FNClock by a timer of the main run loop (in the
    // common modes), so virtual time drives every queue's delays. Cancelling the handle before
    // the block starts keeps it from running.
    std::shared_ptr<FNCancellable> asyncAfter(double seconds, std::function<void()> block);

    // A background queue starts no block while suspended (one already running goes on); each
    // resume undoes one suspension. Blocks waiting on a suspended queue are not background work
    // anyone waits for; a queue that goes while suspended still runs them first. The main queue
    // cannot be suspended (a logged no-op).
    void suspend();
    void resume();
    bool isSuspended() const;

    // Before the process ends: lets every background queue's waiting blocks run, suspended or not
    // (as a queue's going would) and waits, at most for the bound, until no block is left to run
    // or running. Whether all of it finished; queues stay let go of afterwards.
    static bool drainForExit(std::chrono::milliseconds bound);

    std::string description() const override;

private:
    friend class FNRunLoopTesting;
    struct Engine;

    FNQueue(std::string label, std::shared_ptr<Engine> engine);
    static std::shared_ptr<FNQueue> makeGlobal(FNQueuePriority priority);
    static std::shared_ptr<FNQueue> makeMain();
    static const std::shared_ptr<FNQueue>& mainQueueStorage();
    // Drops the main queue's pending blocks and its source; the next use puts a new source in the
    // (reset) main run loop.
    static void resetMainQueueForTesting();

    const std::string label_;
    std::shared_ptr<Engine> engine_;
};
