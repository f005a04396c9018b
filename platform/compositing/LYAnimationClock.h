#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class FNCancellable;
class LYAnimation;
class LYAnimationDelegate;
class LYLayer;

// Ends the animations of every layer on time: after any change of timing or of what a layer
// holds it looks, on the main queue's next turn, for animations that have run out (removing those
// removed on completion and telling their delegates) and sets one timer for the next end.
class LYAnimationClock : public FNObject {
public:
    static LYAnimationClock& shared();

    // The layer has just taken a new animation, its last.
    void noteLayerChanged(LYLayer& layer);
    void noteTimingChanged();
    // An animation was taken off a layer (removed, replaced, or gone with its layer).
    void noteAnimationRemoved() { passNeeded_ = true; }
    void update();
    // Whether any layer still runs an animation (one that repeats without end included): the
    // picture may change with no change of the tree.
    bool hasRunningAnimations() const;

private:
    struct Pending;
    void scheduleUpdate();
    void scheduleTimer(double date, double now);
    // The layer's time mapping for this pass, its ancestors' worked out once for all the layers
    // under them: nothing in a pass changes a layer's timing or place.
    std::pair<double, double> passTimeMapping(const LYLayer& layer);

    // The layers in the order they were first noted (the order their delegates are told); each
    // layer keeps its own place in it, so noting a known layer costs no scan. The address names the
    // layer of an entry without touching its counts; the layer is kept as the weak self it has.
    struct Noted {
        const LYLayer* address;
        std::weak_ptr<FNObject> layer;
    };
    std::vector<Noted> layers_;
    // What is queued on the main queue. Each queued block holds a guard that forgets it when the
    // block runs or is dropped unrun (a test resetting the run loop), so nothing stays stuck.
    bool turnPending_ = false;
    std::uint64_t turnGeneration_ = 0;
    std::shared_ptr<FNCancellable> pendingTimer_;
    std::uint64_t timerGeneration_ = 0;
    double pendingTimerDate_ = 0;
    struct PassMapping {
        std::uint64_t pass = 0;
        std::pair<double, double> mapping;
    };
    // Kept from pass to pass so that a pass allocates nothing; an entry counts only in its own
    // pass, so one left by a layer that went is never read.
    std::unordered_map<const LYLayer*, PassMapping> passMappings_;
    std::uint64_t pass_ = 0;
    // Under identity timings, the earliest end of the animations not yet run out (and that end
    // less the tolerance) as of the last pass and the animations noted since: while the time is
    // before it and nothing was taken off, a pass would find nothing to end and set the same timer.
    double nextEnd_ = 0;
    double nextDue_ = 0;
    bool passNeeded_ = true;
    // What a pass fills, kept between passes so that a pass allocates nothing.
    struct Stop {
        std::shared_ptr<LYAnimationDelegate> delegate;
        std::shared_ptr<LYAnimation> animation;
    };
    std::vector<Stop> stopsScratch_;
    std::vector<Noted> liveScratch_;
};
