/*
 * Ties the visibility of a car screen's banner window, its focus claim and its borrow of the car's
 * screen to the state of the list at its root. Adopting a list makes the window its delegate and
 * replays the list's state at once. Presenting claims focus and shows the window, and a displayed
 * cell may add a borrow token; any other state undoes all three. The claim is remembered
 * separately from the focus controller, so that controller may be set, swapped or removed while a
 * banner is up.
 */
#include "car/HTAurigaNotificationWindow.h"

#include "car/HTAurigaBannerCell.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaSessionConfiguring.h"
#include "caraccessory/AQExternalDevice.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "stagehand/SHWorkspaceLogger.h"

#include <unistd.h>

// Where the car screen is borrowed for, and by whom.
static constexpr const char* kHTAurigaNotificationWindowClient = "com.varnel.hearth";
static constexpr const char* kHTAurigaNotificationWindowBorrowReason = "notification";

static void HTAurigaNotificationWindowLog(const std::string& function, const std::string& message)
{
    auto logger = SHWorkspaceLogger::sharedInstance();
    if (logger->level() > 2)
        logger->logAtLevel(3, "", FNFormat("%@ %@", function, message));
}

// Returns its argument so the check can sit inside an initialiser list, where the configuration is
// dereferenced before any constructor body runs.
static std::shared_ptr<HTAurigaSessionConfiguring> HTAurigaNotificationWindowCheckedConfiguration(
    std::shared_ptr<HTAurigaSessionConfiguring> configuration)
{
    FN_PARAMETER_ASSERT_TEXT(configuration != nullptr, "configuration");
    return configuration;
}

std::shared_ptr<HTAurigaNotificationWindow> HTAurigaNotificationWindow::windowWithConfigurationSystemGestureManager(
    std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager,
    std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName, std::shared_ptr<SHScene> scene)
{
    auto checked = HTAurigaNotificationWindowCheckedConfiguration(std::move(configuration));
    // The gesture manager is copied here because the statement below moves it into the window;
    // swapping the two uses would hand the controller a null pointer.
    auto controller = HTAurigaNotificationViewController::controllerWithConfigurationSystemGestureManager(checked, systemGestureManager);
    return HTWindow::make<HTAurigaNotificationWindow>(checked, std::move(systemGestureManager), std::move(layoutStrategy),
                                                      std::move(debugName), std::move(scene), std::move(controller));
}

// Bases are initialised before members, so configuration is still intact when its screen is read
// and is moved into configuration_ only afterwards. The delegate link is left to
// setRootViewController, because it needs shared_from_this(), which has no owner during
// construction.
HTAurigaNotificationWindow::HTAurigaNotificationWindow(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                                       std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager,
                                                       std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
                                                       std::shared_ptr<SHScene> scene,
                                                       std::shared_ptr<HTAurigaNotificationViewController> controller)
    : HTWindow(HTWindowClass::of<HTAurigaNotificationWindow>(), HTAurigaNotificationWindowCheckedConfiguration(configuration)->screen(),
               std::move(layoutStrategy), std::move(debugName), std::move(controller), std::move(scene)),
      configuration_(std::move(configuration)), systemGestureManager_(std::move(systemGestureManager))
{
}

HTAurigaNotificationWindow::~HTAurigaNotificationWindow()
{
    // The cast behind this accessor gives null if there is no root, hence the test.
    if (auto controller = notificationViewController())
        controller->setDelegate(nullptr);
    _releaseBorrowedScreen();
}

std::shared_ptr<HTAurigaNotificationViewController> HTAurigaNotificationWindow::notificationViewController() const
{
    return std::dynamic_pointer_cast<HTAurigaNotificationViewController>(rootViewController());
}

void HTAurigaNotificationWindow::setRootViewController(const std::shared_ptr<PWViewController>& controller)
{
    auto list = std::dynamic_pointer_cast<HTAurigaNotificationViewController>(controller);
    // A null controller fails the cast as well, so the root can be replaced through here but not
    // cleared. The check comes before anything is changed.
    if (!list)
        FNRaiseInternalInconsistency("rootViewController must be a subclass of HTAurigaNotificationViewController");
    auto old = notificationViewController();
    if (old == list)
        return;
    // The old list is detached before the new one goes in, so its later state changes can no
    // longer hide this window or release the new list's claim.
    if (old)
        old->setDelegate(nullptr);
    HTWindow::setRootViewController(controller);
    list->setDelegate(std::static_pointer_cast<HTAurigaNotificationWindow>(FNObject::shared_from_this()));
    // Brings the window in line with a list that may already be in either state. Swapping a
    // presenting list for an idle one releases the screen, drops the focus and hides the window.
    notificationViewControllerStateDidChangeFrom(*list, list->state());
}

std::shared_ptr<PWView> HTAurigaNotificationWindow::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = HTWindow::hitTestWithEvent(point, event);
    // The window itself as the hit means no subview wanted the touch; null lets it pass through.
    return hit.get() == this ? nullptr : hit;
}

void HTAurigaNotificationWindow::notificationViewControllerWillDisplayBannerView(HTAurigaNotificationViewController& controller,
                                                                                 const std::shared_ptr<HTAurigaBannerCell>& cell)
{
    // A later banner that does not ask for the screen returns here and leaves an earlier borrow in
    // place until the list goes idle.
    if (controller.state() != HTAurigaNotificationViewController::kStatePresenting || !cell || !cell->shouldBorrowScreen())
        return;
    auto device = configuration_->device();
    if (!device)
        return;
    // The new token is obtained before the assignment lets go of the previous one, so two
    // borrowing banners in a row overlap instead of leaving a gap.
    borrowScreenToken_ = device->borrowScreenForClientReason(kHTAurigaNotificationWindowClient, kHTAurigaNotificationWindowBorrowReason);
    HTAurigaNotificationWindowLog("-[HTAurigaNotificationWindow notificationViewController:willDisplayBannerView:]",
                                  FNFormat("aurigaScreen: borrow: %p - %@", static_cast<const void*>(borrowScreenToken_.get()),
                                           kHTAurigaNotificationWindowBorrowReason));
}

void HTAurigaNotificationWindow::_releaseBorrowedScreen()
{
    // Makes a repeated call a no-op, since both the destructor and every change to a
    // non-presenting state come through here.
    if (!borrowScreenToken_)
        return;
    HTAurigaNotificationWindowLog("-[HTAurigaNotificationWindow notificationViewController:stateDidChangeFrom:]",
                                  FNFormat("aurigaScreen: borrow release: %p - %@", static_cast<const void*>(borrowScreenToken_.get()),
                                           kHTAurigaNotificationWindowBorrowReason));
    // Letting go of the token is all this class does to end the borrow, so a copy kept elsewhere
    // would hold the token longer.
    borrowScreenToken_ = nullptr;
}

void HTAurigaNotificationWindow::notificationViewControllerStateDidChangeFrom(HTAurigaNotificationViewController& controller,
                                                                              std::int32_t)
{
    if (controller.state() == HTAurigaNotificationViewController::kStatePresenting) {
        // The presenting state can be reported again, for instance when a root is swapped, and the
        // flag keeps the claim from being taken twice.
        if (!assertingFocus_) {
            _takeFocus();
            // Set even if there is no focus controller yet: the flag says that a claim is wanted,
            // and setFocusController makes it later.
            assertingFocus_ = true;
        }
        setHidden(false);
        return;
    }
    _releaseBorrowedScreen();
    if (assertingFocus_) {
        if (focusController_)
            focusController_->dropReason(kFocusReason);
        assertingFocus_ = false;
    }
    setHidden(true);
}

void HTAurigaNotificationWindow::_takeFocus()
{
    if (focusController_)
        focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(
            kFocusPriority, kFocusReason, std::static_pointer_cast<PWWindow>(FNObject::shared_from_this()),
            kHTAurigaNotificationWindowClient, static_cast<std::int32_t>(getpid()));
}

// With a claim wanted, moving from A to B drops it in A and takes it in B. Moving from A to null
// drops it in A but leaves assertingFocus_ true, so a controller set afterwards receives the
// claim. The old one must be told before the member is overwritten.
void HTAurigaNotificationWindow::setFocusController(std::shared_ptr<HTAurigaScreenFocusController> controller)
{
    if (controller == focusController_)
        return;
    if (assertingFocus_ && focusController_)
        focusController_->dropReason(kFocusReason);
    focusController_ = std::move(controller);
    if (assertingFocus_)
        _takeFocus();
}
