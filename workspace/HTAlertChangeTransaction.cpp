#include "workspace/HTAlertChangeTransaction.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSceneManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {

constexpr const char* kWillActivate = "alertWillActivate";
constexpr const char* kDidActivate = "alertDidActivate";
constexpr const char* kWillDeactivate = "alertWillDeactivate";
constexpr const char* kDidDeactivate = "alertDidDeactivate";
constexpr const char* kWaitingForDelegate = "waitingForDelegate";

bool isUILocked()
{
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    return lock && lock->isUILocked();
}

} // namespace

HTAlertChangeTransaction::HTAlertChangeTransaction(std::shared_ptr<HTAlertManager> alertManager, std::shared_ptr<HTAlert> toAlert,
                                                   std::shared_ptr<HTAlert> fromAlert)
    : alertManager_(std::move(alertManager)), toAlert_(std::move(toAlert)), fromAlert_(std::move(fromAlert))
{
    FN_PARAMETER_ASSERT_TEXT(alertManager_ != nullptr, "alertManager");
    FN_PARAMETER_ASSERT_TEXT(toAlert_ != nullptr, "toAlert");
}

HTAlertChangeTransaction::HTAlertChangeTransaction(std::shared_ptr<HTAlertManager> alertManager, std::shared_ptr<HTAlert> fromAlert,
                                                   bool deactivateAll)
    : alertManager_(std::move(alertManager)), fromAlert_(std::move(fromAlert)), deactivateAll_(deactivateAll)
{
    FN_PARAMETER_ASSERT_TEXT(alertManager_ != nullptr, "alertManager");
    FN_PARAMETER_ASSERT_TEXT(fromAlert_ != nullptr, "fromAlert");
}

void HTAlertChangeTransaction::_begin()
{
    SHSceneManager::synchronizeChanges([this] {
        alertManager_->addObserver(std::dynamic_pointer_cast<HTAlertManagerObserver>(shared_from_this()));
        if (fromAlert_) {
            // A from-alert the manager no longer holds went already (taken down once an
            // application exited, say): no report of it will come to wait for.
            if (alertManager_->containsAlert(fromAlert_))
                addDeactivationMilestones();
            else
                FNLog("The alert to take down is already gone: %@", fromAlert_);
        } else {
            toAlert_->_setOccluding(false);
            suppressingActivationOcclusion_ = true;
        }
        if (toAlert_) {
            addActivationMilestones();
            alertManager_->activate(toAlert_);
        } else if (deactivateAll_) {
            alertManager_->deactivateAll();
        } else {
            alertManager_->deactivate(fromAlert_);
        }
        const bool locked = isUILocked();
        if (!(locked && suppressingActivationOcclusion_))
            _updateForegroundScenesUnderLock(locked);
    });
    GWTransaction::_begin();
}

void HTAlertChangeTransaction::addActivationMilestones()
{
    addMilestones({kWillActivate, kDidActivate});
    std::weak_ptr<HTAlertChangeTransaction> weakSelf = std::static_pointer_cast<HTAlertChangeTransaction>(shared_from_this());
    listenForSatisfiedMilestoneWithBlock(kDidActivate, [weakSelf] {
        auto self = weakSelf.lock();
        auto delegate = self ? self->delegate() : nullptr;
        if (!delegate || !delegate->implementsAlertDidActivate())
            return;
        self->addMilestone(kWaitingForDelegate);
        delegate->alertDidActivateWithCompletion(self->toAlert_, [weakSelf] {
            if (auto again = weakSelf.lock())
                again->satisfyMilestone(kWaitingForDelegate);
        });
    });
}

void HTAlertChangeTransaction::addDeactivationMilestones()
{
    addMilestones({kWillDeactivate, kDidDeactivate});
    std::weak_ptr<HTAlertChangeTransaction> weakSelf = std::static_pointer_cast<HTAlertChangeTransaction>(shared_from_this());
    listenForSatisfiedMilestoneWithBlock(kDidDeactivate, [weakSelf] {
        auto self = weakSelf.lock();
        auto delegate = self ? self->delegate() : nullptr;
        if (!delegate || !delegate->implementsAlertDidDeactivate())
            return;
        self->addMilestone(kWaitingForDelegate);
        delegate->alertDidDeactivateWithCompletion(self->fromAlert_, [weakSelf] {
            if (auto again = weakSelf.lock())
                again->satisfyMilestone(kWaitingForDelegate);
        });
    });
}

void HTAlertChangeTransaction::_updateForegroundScenesUnderLock(bool underLock)
{
    if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
        manager->updateExternalForegroundApplicationScenesUnderLock(underLock);
}

void HTAlertChangeTransaction::_didComplete()
{
    if (suppressingActivationOcclusion_) {
        SHSceneManager::synchronizeChanges([this] {
            if (isUILocked())
                _updateForegroundScenesUnderLock(true);
            toAlert_->_setOccluding(true);
        });
    }
    alertManager_->removeObserver(std::dynamic_pointer_cast<HTAlertManagerObserver>(shared_from_this()));
    GWTransaction::_didComplete();
}

void HTAlertChangeTransaction::alertManagerWillActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                                       const std::vector<std::shared_ptr<HTAlert>>&)
{
    evaluateMilestoneWithEvaluator(kWillActivate, [&] { return alert == toAlert_; });
}

void HTAlertChangeTransaction::alertManagerDidActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                                      const std::vector<std::shared_ptr<HTAlert>>&)
{
    evaluateMilestoneWithEvaluator(kDidActivate, [&] { return alert == toAlert_; });
}

void HTAlertChangeTransaction::alertManagerWillDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool)
{
    evaluateMilestoneWithEvaluator(kWillDeactivate, [&] { return alert == fromAlert_; });
}

void HTAlertChangeTransaction::alertManagerDidDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool)
{
    evaluateMilestoneWithEvaluator(kDidDeactivate, [&] { return alert == fromAlert_; });
}
