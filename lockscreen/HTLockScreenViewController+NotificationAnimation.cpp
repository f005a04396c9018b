#include "compositing/LYLayer.h"
#include "gestures/HTChevronView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "toolkit/_PWGlintyStringView.h"

namespace {

// Off the top of the lock screen: the view's bottom edge at the top.
void slideOffTheTop(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    FNRect frame = view->frame();
    frame.origin.y = -frame.size.height;
    view->setFrame(frame);
}

} // namespace

void HTLockScreenViewController::_translateNotificationListView()
{
    if (auto view = lockScreenView())
        slideOffTheTop(view->notificationView());
}

void HTLockScreenViewController::_translateTopGrabber()
{
    if (auto view = lockScreenView())
        slideOffTheTop(view->topGrabberView());
}

void HTLockScreenViewController::_setStationaryContentAlpha(double alpha)
{
    auto view = lockScreenView();
    if (!view)
        return;
    // What stays in place while the list and the top grabber slide away.
    for (const std::shared_ptr<PWView>& part :
         {view->dateView(), view->deviceInformationTextView(), view->batteryChargingView(), view->mediaControlsContainerView(),
          std::static_pointer_cast<PWView>(view->slideToUnlockView()), std::static_pointer_cast<PWView>(view->bottomGrabberView()),
          std::static_pointer_cast<PWView>(view->cameraGrabberView()), std::static_pointer_cast<PWView>(view->bottomLeftGrabberView())})
        if (part)
            part->setAlpha(alpha);
}

bool HTLockScreenViewController::_didNotificationsPassTopGrabber() const
{
    auto view = lockScreenView();
    if (!view || !view->notificationView() || !view->topGrabberView())
        return true;
    // Where both are on screen now, in the lock screen's space.
    auto onScreen = [&](const std::shared_ptr<PWView>& part) {
        auto parent = part->superview();
        const FNRect frame = part->presentationFrame();
        return parent ? parent->convertRectToView(frame, view.get()) : frame;
    };
    return onScreen(view->notificationView()).minY() <= onScreen(view->topGrabberView()).maxY();
}

bool HTLockScreenViewController::_isAnimatingNotificationListView() const
{
    auto view = lockScreenView();
    return view && view->notificationView() && !view->notificationView()->layer()->animationKeys().empty();
}
