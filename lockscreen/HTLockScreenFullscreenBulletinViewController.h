#pragma once

#include "hearthui/HTUILockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>

class HTAwayBulletinListItem;
class HTLockOverlayView;

// A bulletin that asks for the whole screen (an alarm going off) shown as a lock overlay: its
// title, its message and a button that dismisses it. Main thread.
class HTLockScreenFullscreenBulletinViewController : public HTLockOverlayViewController,
                                                     public HTUILockOverlayViewDelegate {
public:
    const std::shared_ptr<HTAwayBulletinListItem>& bulletinItem() const { return bulletinItem_; }
    void setBulletinItem(const std::shared_ptr<HTAwayBulletinListItem>& item);
    // The item's texts shown again (the bulletin changed).
    void updateContent();
    // Sends the active bulletin's dismiss action to the bulletin server, once.
    void performDismissAction();
    bool didPerformDismissAction() const { return didPerformDismissAction_; }

    // PWViewController
    void loadView() override;
    // HTUILockOverlayViewDelegate
    void handleTapGestureFromView(HTUILockOverlayView& view) override;

private:
    std::shared_ptr<HTAwayBulletinListItem> bulletinItem_;
    std::shared_ptr<HTLockOverlayView> alarmView_;
    bool didPerformDismissAction_ = false;
};
