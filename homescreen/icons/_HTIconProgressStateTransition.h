#pragma once

#include "homescreen/icons/_HTIconProgressTimedTransition.h"

#include <memory>

// A change between two progress states (none, waiting, loading). The displayed state becomes the
// target state at the first step; each pair of states draws in its own subclass.
class _HTIconProgressStateTransition : public _HTIconProgressTimedTransition {
public:
    _HTIconProgressStateTransition(int fromState, int toState);

    // The transition for the pair, or nullptr when the states are equal (or unknown).
    static std::shared_ptr<_HTIconProgressStateTransition> newTransitionFromStateToState(int fromState, int toState);

    int fromState() const { return fromState_; }
    int toState() const { return toState_; }

protected:
    // Sets the drawing values for the fraction reached.
    virtual void applyToView(HTIconProgressView& view) = 0;

private:
    void update(HTIconProgressView& view) override;

    const int fromState_;
    const int toState_;
};

// The veil fades in or out; no ring.
class _HTIconProgressNoneWaitingStateTransition : public _HTIconProgressStateTransition {
public:
    using _HTIconProgressStateTransition::_HTIconProgressStateTransition;

protected:
    void applyToView(HTIconProgressView& view) override;
};

// The ring grows in or shrinks away over the full veil.
class _HTIconProgressWaitingLoadingStateTransition : public _HTIconProgressStateTransition {
public:
    using _HTIconProgressStateTransition::_HTIconProgressStateTransition;

protected:
    void applyToView(HTIconProgressView& view) override;
};

// The closing circle widens from the ring to past the view's corners while it fades.
class _HTIconProgressLoadingNoneStateTransition : public _HTIconProgressStateTransition {
public:
    using _HTIconProgressStateTransition::_HTIconProgressStateTransition;

protected:
    void applyToView(HTIconProgressView& view) override;
};
