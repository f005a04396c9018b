#pragma once

#include "hearthui/HTUILockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTAwayBulletinListItem;
class HTLockOverlayView;
class HTLockScreenActionContext;
class POAction;

// A bulletin that asks for the whole screen (an alarm going off) shown as a lock overlay: its
// title, its message and a button for its alternate action. The lock button, the volume buttons
// and the unlock act on it, and it sends at most one action in its life. Main thread.
class HTLockScreenFullscreenBulletinViewController : public HTLockOverlayViewController,
                                                     public HTUILockOverlayViewDelegate {
public:
    HTLockScreenFullscreenBulletinViewController();
    ~HTLockScreenFullscreenBulletinViewController() override;

    const std::shared_ptr<HTAwayBulletinListItem>& bulletinItem() const { return bulletinItem_; }
    void setBulletinItem(const std::shared_ptr<HTAwayBulletinListItem>& item);
    // The item's texts and the button's title shown again, in the same view (the bulletin changed).
    void updateContent();

    // Each answers whether it snoozed: only while the alarm sounds and can snooze.
    bool handleVolumeUpButtonPressed() { return handleVolumeButtonPressed(); }
    bool handleVolumeDownButtonPressed() { return handleVolumeButtonPressed(); }
    bool handleVolumeButtonPressed();
    // Alternate action when there is one, else dismiss.
    void lockButtonPressed();
    // The user interface unlocked: dismiss.
    void performUnlockAction() { performDismissAction(); }
    void performAlternateAction() { performAction(_alternateAction()); }
    void performDismissAction() { performAction(_dismissAction()); }
    void performSnoozeAction() { performAction(_snoozeAction()); }
    std::optional<std::string> slideToUnlockText() const;
    bool isPlayingSound() const;
    std::optional<std::string> _titleForAlternateActionButton() const;

    // PWViewController
    void loadView() override;
    void viewDidAppear(bool animated) override;
    // HTUILockOverlayViewDelegate
    void handleTapGestureFromView(HTUILockOverlayView& view) override;

private:
    void performAction(const std::shared_ptr<POAction>& action);
    std::shared_ptr<POAction> _alternateAction() const;
    std::shared_ptr<POAction> _dismissAction() const;
    std::shared_ptr<POAction> _snoozeAction() const;
    std::shared_ptr<HTLockScreenActionContext> _lockScreenActionContext() const;

    std::shared_ptr<HTAwayBulletinListItem> bulletinItem_;
    std::shared_ptr<HTLockOverlayView> bulletinView_;
    bool performedAction_ = false;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
