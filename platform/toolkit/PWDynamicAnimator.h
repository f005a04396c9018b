#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

class FNTimer;
class PWDynamicAnimator;

// A body the dynamic animator moves: its centre moves, its bounds give its size.
class PWDynamicItem {
public:
    virtual ~PWDynamicItem() = default;
    virtual FNPoint center() const = 0;
    virtual void setCenter(FNPoint center) = 0;
    virtual FNRect bounds() const = 0;
};

// The space a dynamic animator simulates in: a reference frame of a size.
class _PWDynamicReferenceSystem {
public:
    virtual ~_PWDynamicReferenceSystem() = default;
    virtual FNRect bounds() const = 0;
};

// Told when the simulation comes to rest: no behaviour moves anything any more.
class PWDynamicAnimatorDelegate {
public:
    virtual ~PWDynamicAnimatorDelegate() = default;
    virtual void dynamicAnimatorWillResume(PWDynamicAnimator&) {}
    virtual void dynamicAnimatorDidPause(PWDynamicAnimator&) = 0;
};

// Physics acting on items, stepped by the animator it is added to: each step gets the time since
// the last one. A behaviour that answers no to isActive lets the animator pause. A behaviour may
// be made of child behaviours (gravity, collision, bodies): while it is active the animator steps
// its active children, in their order, before the behaviour itself.
class PWDynamicBehavior : public FNObject {
public:
    virtual void stepWithTimeInterval(double seconds) = 0;
    virtual bool isActive() const = 0;
    PWDynamicAnimator* dynamicAnimator() const { return animator_; }
    // Wakes the animator after the behaviour became active again.
    void setNeedsStep();
    // Run after every step of the animator, once all behaviours moved their items.
    const std::function<void()>& action() const { return action_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    const std::vector<std::shared_ptr<PWDynamicBehavior>>& childBehaviors() const { return children_; }
    // Added last, or before the child given (when it is one); a child already added stays where it is.
    void addChildBehavior(const std::shared_ptr<PWDynamicBehavior>& child,
                          const std::shared_ptr<PWDynamicBehavior>& before = nullptr);
    void removeChildBehavior(const std::shared_ptr<PWDynamicBehavior>& child);
    // This behaviour and its children, depth first, parents before their children.
    void forEachBehavior(const std::function<void(PWDynamicBehavior&)>& visit);

private:
    friend class PWDynamicAnimator;
    void setAnimator(PWDynamicAnimator* animator);
    void stepTree(double seconds);

    PWDynamicAnimator* animator_ = nullptr;
    PWDynamicBehavior* parent_ = nullptr;
    std::vector<std::shared_ptr<PWDynamicBehavior>> children_;
    std::function<void()> action_;
};

// Runs behaviours over items in a reference system on the main run loop's clock, 60 steps a
// second while any behaviour is active; pauses (and tells its delegate) when none is. Main
// thread only.
class PWDynamicAnimator : public FNObject {
public:
    static constexpr double kStepInterval = 1.0 / 60;

    explicit PWDynamicAnimator(std::shared_ptr<_PWDynamicReferenceSystem> referenceSystem);
    ~PWDynamicAnimator() override;

    const std::shared_ptr<_PWDynamicReferenceSystem>& referenceSystem() const { return referenceSystem_; }
    void addBehavior(const std::shared_ptr<PWDynamicBehavior>& behavior);
    void removeBehavior(const std::shared_ptr<PWDynamicBehavior>& behavior);
    void removeAllBehaviors();
    const std::vector<std::shared_ptr<PWDynamicBehavior>>& behaviors() const { return behaviors_; }

    std::shared_ptr<PWDynamicAnimatorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWDynamicAnimatorDelegate>& delegate) { delegate_ = delegate; }

    bool isRunning() const { return timer_ != nullptr; }
    // Every behaviour added, children included, parents before their children.
    void forEachBehavior(const std::function<void(PWDynamicBehavior&)>& visit) const;
    // Nonzero: items are put on whole pixels of the main screen (their motion itself is kept exact).
    int animatorIntegralization() const { return integralization_; }
    void setAnimatorIntegralization(int integralization) { integralization_ = integralization; }
    // Starts stepping when a behaviour is active and the animator is paused.
    void _resumeIfNeeded();

private:
    void step();
    bool anyActive() const;

    const std::shared_ptr<_PWDynamicReferenceSystem> referenceSystem_;
    std::vector<std::shared_ptr<PWDynamicBehavior>> behaviors_;
    std::shared_ptr<FNTimer> timer_;
    std::weak_ptr<PWDynamicAnimatorDelegate> delegate_;
    int integralization_ = 0;
};
