#include "lockscreen/HTLockScreenSlideUpToAppWorkspaceTransaction.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "layout/HTSceneLayoutViewController.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTLockScreenSlideUpToAppWorkspaceTransaction::HTLockScreenSlideUpToAppWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTMainWorkspaceTransaction(std::move(request))
{
    for (const auto& entity : transitionRequest()->applicationContext()->applications()) {
        if (auto application = entity->application()) {
            application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromCarryover);
            application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromLockScreenBottomCorner);
        }
    }
}

HTLockScreenSlideUpToAppWorkspaceTransaction::~HTLockScreenSlideUpToAppWorkspaceTransaction()
{
    if (earlyLaunchTransaction_)
        earlyLaunchTransaction_->removeObserver(this);
    if (deferredFinalLaunchTransaction_)
        deferredFinalLaunchTransaction_->removeObserver(this);
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::_begin()
{
    addMilestone(kGestureCompletedMilestone);
    didBegin_ = true;
    if (const auto& controller = layoutController()) {
        controller->_beginLayoutStateTransitionWithContext(transitionRequest()->applicationContext());
        layoutTransitionOpen_ = true;
    }
    HTMainWorkspaceTransaction::_begin();
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::endLayoutTransition(bool successful)
{
    if (!layoutTransitionOpen_)
        return;
    layoutTransitionOpen_ = false;
    const auto& controller = layoutController();
    if (!controller)
        return;
    const auto& context = transitionRequest()->applicationContext();
    if (successful)
        controller->_endLayoutStateTransitionForContext(context);
    else
        controller->_endLayoutStateTransitionForFailedTransactionWithContext(context);
}

// Ended early (a press of a home button failing it, say), the slide gives the layout back as it
// was, so the transition that ended it can begin its own.
void HTLockScreenSlideUpToAppWorkspaceTransaction::_willFailWithReason(const std::string& reason)
{
    endLayoutTransition(false);
    HTMainWorkspaceTransaction::_willFailWithReason(reason);
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::requireBegun() const
{
    FN_ASSERT(didBegin_, "how can we get here if we didn't begin the transaction? -> %@", description());
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::startObservedChild(const std::shared_ptr<HTWorkspaceTransaction>& child)
{
    child->addObserver(std::dynamic_pointer_cast<GWTransactionObserver>(shared_from_this()));
    addChildTransaction(child);
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::launchAppUnderLockScreenWithTransaction(
    const std::shared_ptr<HTWorkspaceTransaction>& transaction)
{
    launchedApp_ = true;
    requireBegun();
    endLayoutTransition(true);
    if (!transaction)
        return;
    earlyLaunchTransaction_ = transaction;
    startObservedChild(transaction);
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::noteGestureCompletedSuccessfullyCleanupTransaction(
    bool successful, const std::shared_ptr<HTWorkspaceTransaction>& launch)
{
    requireBegun();
    FN_ASSERT(!gestureCompleted_, "noteGestureCompletedSuccessfully was already called");
    gestureCompleted_ = true;
    if (successful) {
        endLayoutTransition(true);
        launchedApp_ = true;
        if (launch) {
            addMilestone(kLaunchCompletedMilestone);
            if (earlyLaunchTransaction_) {
                deferredFinalLaunchTransaction_ = launch;
            } else {
                addChildTransaction(launch);
                satisfyMilestone(kLaunchCompletedMilestone);
            }
        }
    } else {
        endLayoutTransition(false);
    }
    _notifySlavesIfNecessary();
    satisfyMilestone(kGestureCompletedMilestone);
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction)
{
    _addSlaveTransactionSynchronizedBy(transaction,
                                       std::dynamic_pointer_cast<SHSynchronizedTransactionDelegate>(shared_from_this()));
}

void HTLockScreenSlideUpToAppWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    if (earlyLaunchTransaction_ && child == earlyLaunchTransaction_) {
        earlyLaunchTransaction_->removeObserver(this);
        earlyLaunchTransaction_ = nullptr;
        if (deferredFinalLaunchTransaction_)
            startObservedChild(deferredFinalLaunchTransaction_);
    } else if (deferredFinalLaunchTransaction_ && child == deferredFinalLaunchTransaction_) {
        deferredFinalLaunchTransaction_->removeObserver(this);
        deferredFinalLaunchTransaction_ = nullptr;
        satisfyMilestone(kLaunchCompletedMilestone);
    }
    HTMainWorkspaceTransaction::_childTransactionDidComplete(child);
}
