#pragma once

#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>
#include <vector>

class FNNotificationObservation;
class HTLockScreenUserPictureView;
class UZUser;

// Shows the current user's picture on a shared device's lock screen, out of the way while the
// notification list shows. The user is read once: a change of user relaunches the shell.
class HTLockScreenUserPictureViewController : public HTLockOverlayViewController {
public:
    static std::shared_ptr<HTLockScreenUserPictureViewController> make();
    const std::shared_ptr<UZUser>& user() const { return user_; }
    std::shared_ptr<HTLockScreenUserPictureView> userPictureView() const { return userPictureView_; }
    bool isNotificationListVisible() const { return notificationListVisible_; }

    // HTLockOverlayViewController
    bool shouldBeHidden() const override { return notificationListVisible_; }
    void loadView() override;

    HTLockScreenUserPictureViewController();

private:
    void setNotificationListVisible(bool visible);

    std::shared_ptr<UZUser> user_;
    std::shared_ptr<HTLockScreenUserPictureView> userPictureView_;
    bool notificationListVisible_ = false;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
