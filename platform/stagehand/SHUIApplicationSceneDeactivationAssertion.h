#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class SHScene;
class SHSceneManager;

// Keeps application scenes from being active for one reason while it is acquired: every
// application scene of its scene manager that its predicate selects (all of them without one)
// carries the reason among its settings' deactivation reasons, through a settings update the
// client commits, and loses it when the assertion is relinquished or goes away. Acquiring again
// replaces the predicate. Main thread only.
class SHUIApplicationSceneDeactivationAssertion : public FNObject {
public:
    using Predicate = std::function<bool(const std::shared_ptr<SHScene>& scene)>;

    // The shared scene manager's scenes without a manager. A reason outside 0 ... 31 is a
    // programming error.
    explicit SHUIApplicationSceneDeactivationAssertion(int reason, std::shared_ptr<SHSceneManager> manager = nullptr);
    ~SHUIApplicationSceneDeactivationAssertion() override;

    int reason() const { return reason_; }
    bool isAcquired() const { return acquired_; }

    void acquire() { acquireWithPredicateTransitionContext({}, nullptr); }
    void acquireWithPredicate(Predicate predicate) { acquireWithPredicateTransitionContext(std::move(predicate), nullptr); }
    // The transition context goes with the scene updates it causes.
    void acquireWithPredicateTransitionContext(Predicate predicate, std::shared_ptr<FNObject> transitionContext);
    // Nothing when not acquired.
    void relinquish();

    std::string description() const override;

private:
    const int reason_;
    const std::shared_ptr<SHSceneManager> manager_;
    bool acquired_ = false;
};
