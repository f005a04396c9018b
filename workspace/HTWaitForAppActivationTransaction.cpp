/*
 * Waits on a single milestone for an application to become activated, and fails if the application
 * is found not running. On begin the current state is judged first; if that does not settle the
 * wait, later states arrive from a notification observer or, for a manual listener, through
 * noteActivationStateChanged. Both routes end in _appStateChanged, and completion drops the
 * observer.
 */
#include "workspace/HTWaitForAppActivationTransaction.h"

#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"

HTWaitForAppActivationTransaction::HTWaitForAppActivationTransaction(std::shared_ptr<HTApplication> application,
                                                                     bool manualListener)
    : application_(std::move(application)), manualListener_(manualListener)
{
    FN_PARAMETER_ASSERT(application_);
}

void HTWaitForAppActivationTransaction::noteActivationStateChanged(std::int32_t state)
{
    if (manualListener_ && isRunning())
        _appStateChanged(state);
}

void HTWaitForAppActivationTransaction::_begin()
{
    addMilestone(HTWaitForAppActivationMilestone);
    // Judged before observing, since an application that is already activated or gone may post no
    // further change.
    const bool settled = _appStateChanged(application_->activationState());
    if (!settled && !manualListener_) {
        // Held weakly so that the registered handler does not keep the transaction alive.
        std::weak_ptr<HTWaitForAppActivationTransaction> weakSelf =
            std::static_pointer_cast<HTWaitForAppActivationTransaction>(shared_from_this());
        activationObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTApplicationActivationStateDidChange, application_, nullptr, [weakSelf](const auto&) {
                if (auto self = weakSelf.lock())
                    self->_appStateChanged(self->application_->activationState());
            });
    }
    GWTransaction::_begin();
}

bool HTWaitForAppActivationTransaction::_appStateChanged(std::int32_t state)
{
    if (state == HTActivationStateNotRunning) {
        failWithReason("Activation failed - app exited");
        return true;
    }
    if (state == HTActivationStateActivated) {
        evaluateMilestoneWithEvaluator(HTWaitForAppActivationMilestone, [] { return true; });
        return true;
    }
    return false;
}

void HTWaitForAppActivationTransaction::_didComplete()
{
    // Empty for a manual listener and for a wait that was settled on begin.
    if (activationObservation_)
        std::exchange(activationObservation_, nullptr)->invalidate();
    GWTransaction::_didComplete();
}
