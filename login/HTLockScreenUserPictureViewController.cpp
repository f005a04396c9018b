/*
 * Gives the lock screen's picture view the contact of the session's user and hides that view while
 * the notification list is showing. The user is read once, at construction, and turned into a
 * contact when the view loads. Two notifications, for the list appearing and disappearing, both
 * end in setNotificationListVisible, which flips the view's alpha.
 */
#include "login/HTLockScreenUserPictureViewController.h"

#include "contacts/CTContactStore.h"
#include "core/Hearth.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenUserPictureView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "login/HTUserSessionController.h"
#include "toolkit/PWScreen.h"
#include "usermanagement/UZUser.h"

HTLockScreenUserPictureViewController::HTLockScreenUserPictureViewController()
{
    auto shell = Hearth::sharedApplicationIfExists();
    auto sessions = shell ? shell->userSessionController() : nullptr;
    // Stays null when there is no shell or no session controller; loadView then leaves the picture
    // view without a contact.
    user_ = sessions ? sessions->user() : nullptr;
}

std::shared_ptr<HTLockScreenUserPictureViewController> HTLockScreenUserPictureViewController::make()
{
    // The observers need a weak pointer to the controller, which exists only once a shared_ptr
    // owns it, so they are added here and not in the constructor. A controller built directly
    // would not follow the list.
    auto controller = std::make_shared<HTLockScreenUserPictureViewController>();
    std::weak_ptr<HTLockScreenUserPictureViewController> weak = controller;
    auto center = FNNotificationCenter::defaultCenter();
    controller->observations_.push_back(center->addObserverForName(HTLockScreenNotificationListDidAppearNotification, nullptr, nullptr,
                                                                   [weak](const auto&) {
                                                                       if (auto self = weak.lock())
                                                                           self->setNotificationListVisible(true);
                                                                   }));
    controller->observations_.push_back(center->addObserverForName(HTLockScreenNotificationListDidDisappearNotification, nullptr,
                                                                   nullptr, [weak](const auto&) {
                                                                       if (auto self = weak.lock())
                                                                           self->setNotificationListVisible(false);
                                                                   }));
    return controller;
}

void HTLockScreenUserPictureViewController::loadView()
{
    userPictureView_ = HTLockScreenUserPictureView::withFrameStyle(PWScreen::mainScreen()->bounds(), 0);
    if (user_)
        userPictureView_->setContact(CTContactForUser(*user_));
    setView(userPictureView_);
}

void HTLockScreenUserPictureViewController::setNotificationListVisible(bool visible)
{
    notificationListVisible_ = visible;
    // Asking only for a loaded view keeps a notification from loading it early; the alpha is the
    // reverse of the list's visibility.
    if (auto view = viewIfLoaded())
        view->setAlpha(visible ? 0 : 1);
}
