#pragma once

#include "alerts/HTAssertion.h"
#include "core/HTVolumePressBandit.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "hearthui/HTAlertItem.h"
#include "postwall/POObserver.h"
#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class HTAlertItemsController;
class HTAlertItemsSettings;
class HTLockScreenViewController;
class MPSendRight;
class PWModalView;
class SPDistributedNotificationCenter;

// Told of every activation and deactivation of an alert item.
class HTAlertItemsControllerObserver {
public:
    virtual ~HTAlertItemsControllerObserver() = default;
    virtual void alertItemsControllerWillActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                           const std::shared_ptr<HTAlertItem>&) = 0;
    virtual void alertItemsControllerDidActivateAlertItem(const std::shared_ptr<HTAlertItemsController>&,
                                                          const std::shared_ptr<HTAlertItem>&) = 0;
    virtual void alertItemsControllerDidDeactivateAlertItemForReason(const std::shared_ptr<HTAlertItemsController>&,
                                                                     const std::shared_ptr<HTAlertItem>&,
                                                                     HTAlertItemDeactivationReason) = 0;
};

// The one queue through which the shell shows alert items: each is shown as a sheet over the
// unlocked interface, handed to the lock screen while the interface is locked, pended until the
// way is clear, or refused. Pended items replay when their obstacle goes (a force-pend reason
// ends, a super-modal item leaves, the lock screen becomes ready, setup ends); a lock moves the
// sheets to the lock screen. It also shows the test item the alert-item tunables name, taking the
// volume buttons while it has one. Main thread only.
class HTAlertItemsController : public FNObject,
                               public HTAlertItemPresenter,
                               public HTAssertionDelegate,
                               public POObserverDelegate,
                               public _PWSettingsKeyObserver,
                               public HTVolumePressBandit {
public:
    HTAlertItemsController();
    ~HTAlertItemsController() override;
    static std::shared_ptr<HTAlertItemsController> sharedInstance();
    static std::shared_ptr<HTAlertItemsController> sharedInstanceIfExists();

    std::string description() const override;

    // Queries.
    std::shared_ptr<HTAlertItem> visibleAlertItem() const;
    bool hasVisibleAlert() const { return visibleAlertItem() != nullptr; }
    bool hasVisibleSuperModalAlert() const;
    bool hasAlerts() const;
    // Shown unlocked, locked, pending on the lock screen, pending here; each once, in that order.
    std::vector<std::shared_ptr<HTAlertItem>> alertItemsMatching(const std::function<bool(const HTAlertItem&)>& test) const;
    template <typename T> std::vector<std::shared_ptr<HTAlertItem>> alertItemsOfClass() const
    {
        return alertItemsMatching([](const HTAlertItem& item) { return item.isKindOf<T>(); });
    }
    template <typename T> bool hasAlertOfClass() const { return !alertItemsOfClass<T>().empty(); }
    bool canDeactivateAlertForMenuClickOrSystemGesture() const;
    // Whether the view is the sheet of an item the queue shows (unlocked or on the lock screen).
    bool ownsSheet(const PWModalView* view) const;
    bool dontLockOverAlertItems() const;
    const std::vector<std::shared_ptr<HTAlertItem>>& lockedAlertItems() const { return lockedAlertItems_; }
    const std::vector<std::shared_ptr<HTAlertItem>>& unlockedAlertItems() const { return unlockedAlertItems_; }
    const std::vector<std::shared_ptr<HTAlertItem>>& pendingAlertItems() const { return pendingAlertItems_; }
    const std::vector<std::shared_ptr<HTAlertItem>>& superModalAlertItems() const { return superModalAlertItems_; }

    // Activation and deactivation.
    void activateAlertItem(const std::shared_ptr<HTAlertItem>& item) override { activateAlertItemAnimated(item, true); }
    void activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated);
    void deactivateAlertItem(const std::shared_ptr<HTAlertItem>& item)
    {
        deactivateAlertItemReason(item, HTAlertItemDeactivationReasonProgrammatic);
    }
    void deactivateAlertItemReason(const std::shared_ptr<HTAlertItem>& item, HTAlertItemDeactivationReason reason) override
    {
        deactivateAlertItemReasonAnimated(item, reason, true);
    }
    void deactivateAlertItemReasonAnimated(const std::shared_ptr<HTAlertItem>& item,
                                           HTAlertItemDeactivationReason reason, bool animated);
    template <typename T>
    bool deactivateAlertItemsOfClass(HTAlertItemDeactivationReason reason = HTAlertItemDeactivationReasonProgrammatic,
                                     bool animated = true)
    {
        return deactivateAll(alertItemsOfClass<T>(), reason, animated);
    }
    bool deactivateAlertForMenuClickOrSystemGestureWithAnimation(bool animated);
    // User activity restarts the countdown of every item that dismisses itself.
    void resetAutoDismissTimer();

    // The lock screen's hand-over and the replay.
    void convertUnlockedAlertsToLockedAlerts();
    void activatePendedAlertsIfNecessary();
    void noteVolumeOrLockPressedOverLockedAlerts();
    void noteSystemShuttingDown() { systemShuttingDown_ = true; }

    // Forced pending.
    void setForceAlertsToPendForReason(bool flag, const std::string& reason);
    bool forceAlertsToPend() const { return !forceAlertsToPendReasons_.empty(); }
    std::vector<std::string> forcePendingReasons() const
    {
        return {forceAlertsToPendReasons_.begin(), forceAlertsToPendReasons_.end()};
    }
    void moveActiveAlertsToPendingWithAnimation(bool animated);
    void deactivateAlertItemsForFullscreenAlertActivationAndPendMiniAlerts(bool pendMiniAlerts);
    void stopPendingAlertItemsForFullscreenAlert();

    // Alert suppression for other processes: while the client's port lives, new items pend.
    // Answers NO without a client right.
    bool captureSuppressionAssertionWithPortReason(const std::shared_ptr<MPSendRight>& port, const std::string& reason);
    std::size_t suppressionAssertionCount() const { return suppressionAssertions_.size(); }
    // HTAssertionDelegate
    void assertionExpired(const std::shared_ptr<HTAssertion>& assertion) override;

    // Clients of other processes that listen for presented alerts, and the bulletin observer kept
    // only while one does.
    void notifySystemOfAlertItemActivation(const std::shared_ptr<HTAlertItem>& item);
    // POObserverDelegate: a bulletin of the observer's feed presents its alert the same way.
    void observerAddBulletinForFeed(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed) override;
    std::uint32_t notificationClientCount() const { return notificationClientCount_; }
    const std::shared_ptr<POObserver>& bulletinObserver() const { return poObserver_; }
    static constexpr std::uint32_t kBulletinObserverFeed = 14;

    // The test item of the tunables, while one is shown.
    const std::shared_ptr<HTAlertItem>& testItem() const { return testItem_; }
    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;
    // HTVolumePressBandit: up shows the test item again, down ends it.
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

    void addObserver(const std::shared_ptr<HTAlertItemsControllerObserver>& observer) { observers_->add(observer); }
    void removeObserver(const std::shared_ptr<HTAlertItemsControllerObserver>& observer) { observers_->remove(observer); }

private:
    std::shared_ptr<HTAlertItemsController> self();
    static std::shared_ptr<HTLockScreenViewController> lockScreen();
    static bool isUILocked();
    bool pendsItem(const std::shared_ptr<HTAlertItem>& item, bool setupBlocked) const;
    void pend(const std::shared_ptr<HTAlertItem>& item);
    void show(const std::shared_ptr<HTAlertItem>& item, bool animated);
    void scheduleAutoDismiss(const std::shared_ptr<HTAlertItem>& item);
    void cancelAutoDismiss(const HTAlertItem* item);
    void autoDismissAlertItem(const std::shared_ptr<HTAlertItem>& item);
    bool deactivateAll(const std::vector<std::shared_ptr<HTAlertItem>>& items, HTAlertItemDeactivationReason reason,
                       bool animated);
    void _activateSuperModalAlertsIfNecessary();
    void _lockedButNotSetupYetChanged();
    void _stewardDidExit();
    void notifyObservers(const std::function<void(HTAlertItemsControllerObserver&)>& block);
    void _postAlertPresentedNotificationForTypeSenderDate(std::int64_t type, const std::optional<std::string>& sender,
                                                          const std::optional<FNDate>& date);
    void clientStartedListening();
    void clientStoppedListening();
    std::vector<std::string> pendingDescriptions() const;

    std::vector<std::shared_ptr<HTAlertItem>> lockedAlertItems_;
    std::vector<std::shared_ptr<HTAlertItem>> unlockedAlertItems_;
    std::vector<std::shared_ptr<HTAlertItem>> pendingAlertItems_;
    std::vector<std::shared_ptr<HTAlertItem>> superModalAlertItems_;
    // Each item that dismisses itself keeps its own countdown, so ending one item never stops
    // another's.
    std::map<const HTAlertItem*, std::shared_ptr<FNTimer>> autoDismissTimers_;
    bool systemShuttingDown_ = false;
    // The item whose activation is unlocking the interface, while that unlock runs.
    const HTAlertItem* autoUnlockingAlertItem_ = nullptr;
    bool lockedButNotSetupYet_ = false;
    std::set<std::string> forceAlertsToPendReasons_;
    std::shared_ptr<SPDistributedNotificationCenter> notificationCenter_;
    std::uint32_t notificationClientCount_ = 0;
    std::shared_ptr<POObserver> poObserver_;
    std::vector<std::shared_ptr<HTAssertion>> suppressionAssertions_;
    std::shared_ptr<HTAlertItemsSettings> settings_;
    std::shared_ptr<HTAlertItem> testItem_;
    const std::shared_ptr<FNWeakCollection<HTAlertItemsControllerObserver>> observers_ =
        std::make_shared<FNWeakCollection<HTAlertItemsControllerObserver>>();
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTAlertItemsController", [this](FNHoldReport& report) {
            report.addEach("alerts pending", forcePendingReasons());
        });
};
