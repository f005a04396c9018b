/*
 * Decides when the slave transactions may commit, and keeps the keyboards suppressed between
 * _begin and _didComplete. The decision lies in _notifySlavesForMilestoneRemovalIfNecessary, which
 * is run again after the events that can make its condition true: the completion of a child that
 * is no slave, and the removal of milestones. Subclasses add their own work through
 * _setupAnimation, _beginAnimation and _finishWithCompletionType.
 */
#include "workspace/HTSystemGestureWorkspaceTransaction.h"

#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "gestures/HTSystemGestureLogger.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWGestureRecognizer.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

namespace {

// A gesture transaction's debug lines, in one category of the system-gesture log.
class HTSystemGestureTransactionDebugLogger : public GWDebugLogger {
public:
    explicit HTSystemGestureTransactionDebugLogger(std::string category) : category_(std::move(category)) {}
    // The message goes in as an argument and not as the format, so a percent sign inside it is not
    // expanded.
    void logMessage(const std::string& message) override { HTSystemGestureLog(category_, "%@", message); }

private:
    const std::string category_;
};

} // namespace

HTSystemGestureWorkspaceTransaction::HTSystemGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTMainWorkspaceTransaction(std::move(request))
{
}

// Built on first use and then kept, because starting and stopping the suppression must pass the
// same string. The address tells two live transactions of one class apart.
const std::string& HTSystemGestureWorkspaceTransaction::keyboardSuppressionReason() const
{
    // Named after the finished object's own class, which the constructor cannot see yet.
    if (keyboardSuppressionReason_.empty())
        keyboardSuppressionReason_ = FNFormat("%@-%p", className(), static_cast<const void*>(this));
    return keyboardSuppressionReason_;
}

void HTSystemGestureWorkspaceTransaction::_addSystemGestureDebugLogger(const std::string& category)
{
    _addDebugLogger(std::make_shared<HTSystemGestureTransactionDebugLogger>(category));
}

void HTSystemGestureWorkspaceTransaction::_dismissNotificationAndControlCentres()
{
    // Asks for an existing instance, so that a centre is not created merely to find that it is not
    // showing. The same goes for the control centre below.
    if (auto notifications = HTNotificationCenterController::sharedInstanceIfExists(); notifications && notifications->isVisible())
        notifications->dismissAnimated(true);
    if (auto controls = HTControlCenterController::sharedInstanceIfExists(); controls && controls->isVisible())
        controls->dismissAnimated(true);
}

void HTSystemGestureWorkspaceTransaction::_setDeviceOrientationWithoutAnimation(int orientation)
{
    PWDevice::currentDevice()->setOrientationAnimated(orientation, false);
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->noteInterfaceOrientationChanged(orientation);
}

void HTSystemGestureWorkspaceTransaction::finishWithCompletionType(int completionType)
{
    // Stored before the hook runs, so an override that reads completionType() sees the new value.
    completionType_ = completionType;
    _finishWithCompletionType(completionType);
}

void HTSystemGestureWorkspaceTransaction::_begin()
{
    // setGestureRecognizer has to be called before the transaction begins.
    FN_ASSERT(gestureRecognizer_ != nullptr, "Trying to _begin but I'm not tracking a system gesture");
    // Two applications on either side are enough: going from one to two, or from two to one,
    // suppresses the keyboard, while going from one to one does not.
    if (const auto& context = transitionRequest()->applicationContext();
        context && (context->previousApplications().size() >= 2 || context->applications().size() >= 2))
        HTKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(keyboardSuppressionReason(), nullptr);
    // This hook runs before the base has begun, _beginAnimation after it.
    _setupAnimation();
    HTMainWorkspaceTransaction::_begin();
    _beginAnimation();
}

void HTSystemGestureWorkspaceTransaction::_didComplete()
{
    // Called whether or not _begin started a suppression; the reason string ties it to this
    // transaction.
    HTKeyboardSuppressionManager::sharedInstance()->stopSuppressingKeyboardWithReason(keyboardSuppressionReason());
    HTMainWorkspaceTransaction::_didComplete();
}

bool HTSystemGestureWorkspaceTransaction::_isSlave(const std::shared_ptr<GWTransaction>& transaction) const
{
    const auto slaves = slaveTransactions();
    return std::find(slaves.begin(), slaves.end(), transaction) != slaves.end();
}

bool HTSystemGestureWorkspaceTransaction::_hasNonSlaveChildWaitingToFinish() const
{
    const auto children = childTransactions();
    // Slaves are left out of the count because they are themselves waiting for this transaction;
    // counting them would hold their commit back for good.
    return std::any_of(children.begin(), children.end(), [this](const auto& child) { return !_isSlave(child); });
}

void HTSystemGestureWorkspaceTransaction::addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction)
{
    _addSlaveTransactionSynchronizedBy(transaction, std::static_pointer_cast<HTSystemGestureWorkspaceTransaction>(shared_from_this()));
}

void HTSystemGestureWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    // The end of a slave is no cause to look again. For other children the callee still checks
    // that no milestone is left.
    if (!_isSlave(child) && !_hasNonSlaveChildWaitingToFinish())
        _notifySlavesForMilestoneRemovalIfNecessary();
    HTMainWorkspaceTransaction::_childTransactionDidComplete(child);
}

void HTSystemGestureWorkspaceTransaction::removeMilestone(const std::string& milestone)
{
    // Removed first, or the check that follows would still count this milestone. The two methods
    // below keep the same order.
    HTMainWorkspaceTransaction::removeMilestone(milestone);
    _notifySlavesForMilestoneRemovalIfNecessary();
}

void HTSystemGestureWorkspaceTransaction::removeMilestones(const std::vector<std::string>& milestones)
{
    HTMainWorkspaceTransaction::removeMilestones(milestones);
    _notifySlavesForMilestoneRemovalIfNecessary();
}

void HTSystemGestureWorkspaceTransaction::removeAllMilestones()
{
    HTMainWorkspaceTransaction::removeAllMilestones();
    _notifySlavesForMilestoneRemovalIfNecessary();
}

void HTSystemGestureWorkspaceTransaction::_notifySlavesForMilestoneRemovalIfNecessary()
{
    if (!_hasNonSlaveChildWaitingToFinish() && milestones().empty())
        _notifySlavesIfNecessary();
}
