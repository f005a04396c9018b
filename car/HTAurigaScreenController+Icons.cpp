/*
 * Sets up and takes down the car's home screen and routes the presses that reach the car's icon
 * and status-bar windows. The icon controller is rebuilt for each unlocked session, while the
 * controller of the fake icons, which start now playing or the car's own interface, is made once
 * and handed to each new home screen. The timer for a long back press is kept here too, and it
 * ends with the home screen. Callbacks that can outlive the screen controller hold it weakly and
 * do nothing once it is gone.
 */
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"

#include "caraccessory/AQExternalDevice.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSHIDServices.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPress.h"

// The car home screen's delegate: the screen controller, held weakly so that the home screen
// does not keep a torn-down car screen alive.
class HTAurigaScreenIconControllerDelegate : public HTAurigaIconControllerDelegate {
public:
    explicit HTAurigaScreenIconControllerDelegate(std::weak_ptr<HTAurigaScreenController> controller)
        : controller_(std::move(controller))
    {
    }
    std::shared_ptr<PWWindow> animationWindowForIconController(HTAurigaIconController&) override
    {
        auto controller = controller_.lock();
        return controller ? controller->iconWindow() : nullptr;
    }
    void handleBackPress() override
    {
        if (auto controller = controller_.lock())
            controller->handleBackPress();
    }

private:
    std::weak_ptr<HTAurigaScreenController> controller_;
};

void HTAurigaIconWindow::pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    // The home screen gets the presses first and returns the ones it did not use. With another
    // root controller, or none, the whole set goes on to the base window.
    auto home = std::dynamic_pointer_cast<HTAurigaIconController>(rootViewController());
    const Presses rest = home ? home->pressesEnded(presses) : presses;
    if (!rest.empty())
        HTWindow::pressesEnded(rest, event);
}

void HTAurigaScreenController::_createFakeIconOperationController()
{
    // Tearing down the icon controller leaves this object in place, so a second session finds it
    // here and its launch operations are not added again.
    if (fakeIconOperationController_)
        return;
    fakeIconOperationController_ = std::make_shared<HTAurigaFakeIconOperationController>();
    fakeIconOperationController_->addLaunchOperationWithDisplayID([] { _launchNowPlaying(); }, kHTAurigaNowPlayingIconIdentifier);
    // The screen controller owns the object that stores this block, so a strong reference would
    // form a cycle and neither would be freed.
    const std::weak_ptr<HTAurigaScreenController> weak = weakSelf();
    fakeIconOperationController_->addLaunchOperationWithDisplayID(
        [weak] {
            auto self = weak.lock();
            if (!self || !self->externalDevice_)
                return;
            FNLog("aurigaScreen: requesting car ui");
            self->externalDevice_->requestCarUI();
        },
        kHTAurigaOEMIconIdentifier);
}

void HTAurigaScreenController::_setUpIconController()
{
    _createFakeIconOperationController();
    // The old home screen must be invalidated and taken out of the window before its pointer is
    // overwritten below.
    _tearDownIconController();
    iconController_ = HTAurigaIconController::withConfigurationDelegate(
        configuration_, std::make_shared<HTAurigaScreenIconControllerDelegate>(weakSelf()));
    iconController_->setFakeIconOperationController(fakeIconOperationController_);
    if (iconWindow_) {
        // The car's icons and white labels stand on black, which goes with them when they are
        // hidden, so that a start-up in the lock-out window below shows.
        iconWindow_->setRootViewController(iconController_);
        if (auto view = iconController_->view())
            view->setBackgroundColor(PWColor::blackColor());
    }
}

void HTAurigaScreenController::_tearDownIconController()
{
    // A long back press still being timed has no screen left to act on.
    _noteBackKeyUp();
    if (!iconController_)
        return;
    iconController_->invalidate();
    // The root is cleared just when it is still this icon controller, so a root set by someone
    // else stays.
    if (iconWindow_ && iconWindow_->rootViewController() == iconController_)
        iconWindow_->setRootViewController(nullptr);
    iconController_ = nullptr;
}

void HTAurigaScreenController::_noteBackKeyDownOnDisplay(const std::string& displayIdentifier)
{
    // A repeated key-down restarts the timing: the earlier timer is cancelled, so at most one long
    // press is pending.
    _noteBackKeyUp();
    const std::weak_ptr<HTAurigaScreenController> weak = weakSelf();
    longBackPressTimer_ = FNQueue::main()->asyncAfter(kLongBackPressInterval, [weak, displayIdentifier] {
        auto self = weak.lock();
        if (!self)
            return;
        // The timer has fired, so its handle is dropped before the long press is handled; a new
        // key-down from there on starts with a clean field.
        self->longBackPressTimer_ = nullptr;
        // The consumer page's Back key.
        KLHIDServicesCancelPhysicalButtonEvents(12, 548, displayIdentifier);
        self->handleLongBackPress();
    });
}

void HTAurigaScreenController::_noteBackKeyUp()
{
    if (longBackPressTimer_)
        longBackPressTimer_->cancel();
    longBackPressTimer_ = nullptr;
}

void HTAurigaStatusBarWindow::pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto controller = manager ? manager->currentScreenController() : nullptr;
    // A focus window counts just when the current car controller stands on this window's own
    // screen.
    auto focus = controller && controller->screen() == screen() ? controller->focusWindow() : nullptr;
    // Without the comparison with this window, a status bar that holds the focus itself would
    // forward the presses to itself without end.
    if (focus && focus.get() != this) {
        focus->pressesEnded(presses, event);
        return;
    }
    HTWindow::pressesEnded(presses, event);
}
