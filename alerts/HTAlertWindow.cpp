/*
 * Puts alert displays into a window and takes them out again. displayAlert finds or makes the
 * view, records it in the window's map and hands the alert to the root view controller;
 * deactivateAlert undoes both steps, so map and controller have to change together. Rotation
 * questions travel the other way, from the controller through the window to its delegate, with
 * fixed answers when there is none. Windows should come from the static factory, which connects
 * the controller back to the window.
 */
#include "alerts/HTAlertWindow.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "foundation/FNAssert.h"
#include "toolkit/PWApplication.h"

// The base gets copies of screen and rootViewController because both are used again afterwards.
// Bases are initialised before members, so the controller may be moved only in the last
// initialiser.
HTAlertWindow::HTAlertWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTAlertWindowViewController> rootViewController,
                             std::string debugName, std::shared_ptr<SHScene> scene,
                             std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy)
    : HTWindow(HTWindowClass::of<HTAlertWindow>(), screen, std::move(layoutStrategy), std::move(debugName), rootViewController,
               std::move(scene)),
      alertWindowController_(std::move(rootViewController))
{
    if (!screen)
        FNRaiseInternalInconsistency("must provide a valid screen object");
    if (!alertWindowController_)
        FNRaiseInternalInconsistency("must provide a valid rootViewController object");
    setWindowLevel(windowLevel());
    setOpaque(false);
}

HTAlertWindow::~HTAlertWindow()
{
    // The controller is shared and may outlive the window, so its link back is cleared here.
    alertWindowController_->setAlertWindowViewControllerDelegate({});
}

std::shared_ptr<HTAlertWindow> HTAlertWindow::withScreenRootViewControllerDebugNameScene(
    std::shared_ptr<PWScreen> screen, std::shared_ptr<HTAlertWindowViewController> rootViewController, std::string debugName,
    std::shared_ptr<SHScene> scene)
{
    auto window = HTWindow::make<HTAlertWindow>(std::move(screen), std::move(rootViewController), std::move(debugName),
                                                std::move(scene));
    // Linking needs a shared pointer to the window, which exists only after make has returned.
    window->alertWindowController_->setAlertWindowViewControllerDelegate(window);
    return window;
}

double HTAlertWindow::windowLevel()
{
    return PWHearthLockScreenWindowLevel;
}

void HTAlertWindow::displayAlert(const std::shared_ptr<HTAlert>& alert)
{
    auto controller = alertWindowController_;
    // An alert that is already stacked keeps its view; only otherwise is its own display used or a
    // new one made.
    std::shared_ptr<PWView> view = controller->stackedViewForAlert(alert);
    if (!view) {
        const FNRect bounds = controller->view()->bounds();
        if (auto display = alert->display()) {
            // Only the height decides: in bounds of 320 by 480, a display of 300 by 480 keeps its
            // frame.
            if (display->frame().size.height != bounds.size.height)
                display->setFrame(bounds);
            view = display;
        } else if (auto made = alert->alertDisplayViewWithSize(bounds.size)) {
            alert->setDisplay(made);
            view = made;
        } else {
            // With no view to show, the controller is still notified, but nothing enters the map,
            // so a later deactivateAlert for this alert returns false unless it was recorded
            // earlier.
            controller->noteAlertWindowDidDisplayAlert(*this, alert);
            return;
        }
    }
    alertToDisplayMap_[alert] = view;
    auto display = std::dynamic_pointer_cast<HTAlertView>(view);
    // Set before the alert is added, so the choice is in place when the controller takes the view.
    // The no-animate setting wins without asking the controller.
    if (display)
        display->setShouldAnimateIn(alert->boolForActivationSetting(HTActivationSettingNoAnimate)
                                        ? false
                                        : controller->alertWindowCanAnimateInAlert(*this, *alert));
    controller->addAlertController(alert);
    setUserInteractionEnabled(true);
    const int orientation = interfaceOrientation();
    // A portrait-shaped view is turned to fit: 320 by 480 becomes 480 by 320, with the origin
    // unchanged. A view that is already wider than tall is left alone.
    if (PWInterfaceOrientationIsLandscape(orientation) && view->frame().size.height > view->frame().size.width) {
        FNRect frame = view->frame();
        std::swap(frame.size.width, frame.size.height);
        view->setFrame(frame);
    }
    // Comes after the swap so that the layout works with the final frame.
    if (display)
        display->layoutForInterfaceOrientation(orientation);
    controller->noteAlertWindowDidDisplayAlert(*this, alert);
}

// True means the display was taken out. False covers both an alert this window does not know and
// one whose display is kept.
bool HTAlertWindow::deactivateAlert(const std::shared_ptr<HTAlert>& alert)
{
    if (!alertToDisplayMap_.contains(alert))
        return false;
    // The display stays only if the deactivation is event-only and the alert allows that kind of
    // suspension; one of the two is not enough.
    if (alert->boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly) && alert->allowsEventOnlySuspension())
        return false;
    alertWindowController_->removeAlertController(alert);
    alertToDisplayMap_.erase(alert);
    return true;
}

void HTAlertWindow::addViewToBeObscuredByAlert(const std::shared_ptr<PWView>& view, const std::shared_ptr<HTAlert>& alert)
{
    alertWindowController_->addViewToBeObscuredByAlert(view, alert);
}

bool HTAlertWindow::hasActiveAlertsOrDisplays() const
{
    // The controller keeps its own count, so the window is idle only when both records are empty.
    return !alertToDisplayMap_.empty() || alertWindowController_->stackedAlertCount() > 0;
}

std::shared_ptr<PWView> HTAlertWindow::displayForAlert(const std::shared_ptr<HTAlert>& alert) const
{
    auto found = alertToDisplayMap_.find(alert);
    return found == alertToDisplayMap_.end() ? nullptr : found->second;
}

void HTAlertWindow::noteInterfaceOrientationChangingToAnimatedWithActivatingAlert(int orientation, bool animated,
                                                                                  const std::shared_ptr<HTAlert>& alert)
{
    // The range test comes first because shifting by a negative or too large number is undefined.
    // Orientation 3 tests bit value 8 in the alert's mask.
    if (orientation < 1 || orientation > 4 || !alert || !(alert->supportedInterfaceOrientations() & (1u << orientation)))
        return;
    setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, false,
                                                            animated ? PWApplication::windowRotationDuration() : 0, false);
}

bool HTAlertWindow::defaultShouldAutorotateForAlertWindowViewController(const HTAlertWindowViewController&) const
{
    auto delegate = alertWindowDelegate();
    // Without a delegate the answer is no autorotation.
    return delegate && delegate->defaultShouldAutorotateForAlertWindow(*this);
}

int HTAlertWindow::defaultInterfaceOrientationForPresentationOfAlertWindowViewController(const HTAlertWindowViewController&) const
{
    auto delegate = alertWindowDelegate();
    // The fallback 0 lies outside the orientations 1 to 4 accepted above, so it names no real
    // orientation.
    return delegate ? delegate->defaultInterfaceOrientationForPresentationOfAlertWindow(*this) : 0;
}

PWInterfaceOrientationMask HTAlertWindow::defaultSupportedInterfaceOrientationsForAlertWindowViewController(
    const HTAlertWindowViewController&) const
{
    auto delegate = alertWindowDelegate();
    return delegate ? delegate->defaultSupportedInterfaceOrientationsForAlertWindow(*this) : PWInterfaceOrientationMaskPortrait;
}
