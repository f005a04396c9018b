#pragma once

#include "toolkit/PWViewController.h"

#include <memory>
#include <vector>

class HTAlertItem;
class HTUIBiometricEventMonitor;

// Why the lock screen keeps fingerprint matching off while an alert item is on it.
inline constexpr const char* HTLockScreenAlertItemMatchingRequester = "LockScreenAlertItemReason";

// Shows system alert items over the lock screen, one at a time, presented over the lock screen's
// content; the items that must wait queue here (ordinary and super-modal apart), and a replaced
// item goes back to the alert-items queue to reappear after unlock or to be dismissed. While any
// item is on screen fingerprint matching stays off, so a finger answers the sheet rather than
// unlocking. Main thread.
class HTLockScreenModalAlertViewController : public PWViewController {
public:
    HTLockScreenModalAlertViewController();
    ~HTLockScreenModalAlertViewController() override;

    // Yes when the item is (or already was) on screen, no when it was queued.
    bool activateAlertItemPendedAnimated(const std::shared_ptr<HTAlertItem>& item, bool pended, bool animated);
    void deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated);
    bool hasAlertItem(const std::shared_ptr<HTAlertItem>& item) const;
    void pendOrDeactivateCurrentAlertItem();
    bool isCurrentAlertItemOrphaned() const;
    std::vector<std::shared_ptr<HTAlertItem>> dequeueAllPendingAlertItems();
    std::vector<std::shared_ptr<HTAlertItem>> dequeueAllPendingSuperModalAlertItems();
    std::vector<std::shared_ptr<HTAlertItem>> allPendingAlertItems() const;
    bool hasSuperModalAlertItems() const;
    const std::shared_ptr<HTAlertItem>& currentAlertItem() const { return currentAlertItem_; }
    const std::vector<std::shared_ptr<HTAlertItem>>& presentedAlertItems() const { return presentedAlertItems_; }

    // PWViewController: the presented sheet covers this view at its current size.
    void viewDidLayoutSubviews() override;

private:
    void _pendAlertItem(const std::shared_ptr<HTAlertItem>& item);
    void _unpendAlertItem(const std::shared_ptr<HTAlertItem>& item);
    void _addPresentedAlertItem(const std::shared_ptr<HTAlertItem>& item);
    void _removePresentedAlertItem(const std::shared_ptr<HTAlertItem>& item);
    void _pendOrDeactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated);
    bool isPresented(const std::shared_ptr<HTAlertItem>& item) const;

    std::vector<std::shared_ptr<HTAlertItem>> pendingAlertItems_;
    std::vector<std::shared_ptr<HTAlertItem>> pendingSuperModalAlertItems_;
    std::vector<std::shared_ptr<HTAlertItem>> presentedAlertItems_;
    std::shared_ptr<HTAlertItem> currentAlertItem_;
    const std::shared_ptr<HTUIBiometricEventMonitor> bioEventMonitor_;
};
