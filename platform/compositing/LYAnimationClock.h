#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class FNCancellable;
class LYLayer;

// Ends the animations of every layer on time: after any change of timing or of what a layer
// holds it looks, on the main queue's next turn, for animations that have run out (removing those
// removed on completion and telling their delegates) and sets one timer for the next end.
class LYAnimationClock : public FNObject {
public:
    static LYAnimationClock& shared();

    void noteLayerChanged(const std::shared_ptr<LYLayer>& layer);
    void noteTimingChanged();
    void update();

private:
    void scheduleUpdate();

    std::vector<std::weak_ptr<LYLayer>> layers_;
    std::shared_ptr<FNCancellable> pendingTurn_;
    std::shared_ptr<FNCancellable> pendingTimer_;
    double pendingTimerDate_ = 0;
};
