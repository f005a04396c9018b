#pragma once

#include "homescreen/icons/_HTIconProgressTimedTransition.h"

#include <memory>

// The pause disc growing in or shrinking away; a change of direction midway reverses it from the
// size it has reached.
class _HTIconProgressPausedTransition : public _HTIconProgressTimedTransition {
public:
    explicit _HTIconProgressPausedTransition(bool toPaused);
    static std::shared_ptr<_HTIconProgressPausedTransition> newTransitionToPaused(bool toPaused);

    bool toPaused() const { return toPaused_; }
    void updateToPaused(bool paused);

private:
    void update(HTIconProgressView& view) override;

    bool toPaused_;
};
