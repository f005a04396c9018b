// Reachability and system search over the home screen, each serialised through the workspace
// event queue.
#include "homescreen/HTIconController.h"

#include "bulletins/HTBulletinWindowController.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "foundation/FNLog.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTHomeScreenTextEditing.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/root/HTSearchViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

constexpr const char* kIconsReachabilityEventName = "Icons Reachability";
constexpr const char* kDismissLumenEventName = "Dismiss Lumen";
constexpr double kDismissLumenDuration = 0.35;

std::shared_ptr<HTRootFolderView> hostingRootFolderView(const std::shared_ptr<HTFolderController>& controller)
{
    auto root = std::dynamic_pointer_cast<HTRootFolderController>(controller);
    return root ? root->rootFolderView() : nullptr;
}

bool resignEditingTextField(const std::shared_ptr<PWView>& view)
{
    if (auto field = std::dynamic_pointer_cast<PWTextField>(view); field && field->isFirstResponder()) {
        field->resignFirstResponder();
        return true;
    }
    for (const auto& subview : view->subviews())
        if (resignEditingTextField(subview))
            return true;
    return false;
}

} // namespace

void HTDismissHomeScreenSearchAndTextEditing()
{
    if (!Hearth::sharedApplicationIfExists())
        return;
    if (auto icons = HTIconController::sharedInstance())
        icons->dismissLumenIfNecessary();
    if (auto ui = HTUIController::sharedInstanceIfExists(); ui && ui->window())
        resignEditingTextField(ui->window());
}

bool HTIconController::_shouldRespondToReachability() const
{
    if (editing_ || HTUIController::sharedInstance()->isAppSwitcherShowing() || HTSearchGesture::sharedInstance()->isActivated())
        return false;
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
        return false;
    return HTWorkspaceForegroundApplications().empty() && !hasAnimatingFolder() && !isPresentingShortcutMenu();
}

void HTIconController::handleReachabilityModeActivated()
{
    if (_shouldRespondToReachability())
        _performReachabilityTransactionForActivateImmediately(true, true);
    else if (_shouldCancelFailedReachability())
        HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(this);
}

void HTIconController::handleReachabilityModeDeactivated()
{
    if (_shouldRespondToReachability())
        _performReachabilityTransactionForActivateImmediately(false, true);
}

void HTIconController::_performReachabilityTransactionForActivateImmediately(bool activate, bool immediately)
{
    const bool previous = std::exchange(reachabilityModeActive_, activate);
    if (previous == activate)
        return;
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    const std::weak_ptr<HTFolderController> weakFolder = _currentFolderController();
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    auto event = SHWorkspaceEvent::eventWithNameHandler(kIconsReachabilityEventName, [weak, weakFolder, activate] {
        auto controller = weak.lock();
        if (!controller)
            return;
        if (activate && !controller->_shouldRespondToReachability()) {
            // Nothing shifts, so the home screen is not shifted either (unless a later
            // transaction already changed its mind).
            if (controller->reachabilityModeActive_)
                controller->reachabilityModeActive_ = false;
            return;
        }
        auto lock = SHWorkspaceEventQueueLock::initWithReason(kIconsReachabilityEventName);
        controller->dismissShortcutMenuWithCompletion([weakFolder, activate, lock] {
            if (auto folder = weakFolder.lock())
                folder->handleReachabilityActivatedAnimatedCompletion(activate, true, [lock] { lock->relinquish(); });
            else
                lock->relinquish();
        });
        if (!activate)
            HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(controller.get());
    });
    if (immediately)
        queue->executeOrPrependEvent(event);
    else
        queue->executeOrAppendEvent(event);
}

void HTIconController::_folderControllerDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderController>&)
{
    _disableReachabilityImmediately(false);
    HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(this);
}

void HTIconController::_presentNotificationCenterForReachability()
{
    if (HTBulletinWindowController::sharedInstance()->allowsShowNotificationsGesture())
        HTNotificationCenterController::sharedInstance()->presentAnimated(true);
}

bool HTIconController::presentLumenFromEdgeFromBreadcrumbAnimated(std::uint32_t edge, bool fromBreadcrumb, bool animated)
{
    auto root = hostingRootFolderView(rootFolderController_);
    if (!root)
        return false;
    root->setIsLumenTransitioningFromBreadcrumb(fromBreadcrumb);
    bool presented = false;
    if (edge == 1) {
        presented = _presentTopEdgeLumen(animated);
    } else {
        presented = _presentRightEdgeLumen(animated);
        if (presented)
            _searchViewControllerIsPresentedFromBreadcrumb(true, fromBreadcrumb);
    }
    root->setIsLumenTransitioningFromBreadcrumb(false);
    return presented;
}

bool HTIconController::_presentTopEdgeLumen(bool animated)
{
    if (showingSearch_)
        return false;
    HTSearchGesture::sharedInstance()->revealAnimated(animated);
    return true;
}

bool HTIconController::_dismissTopEdgeLumen(bool animated)
{
    if (!showingSearch_)
        return false;
    HTSearchGesture::sharedInstance()->resetAnimated(animated);
    // Animated, the gesture's progress clears it on the way.
    if (!animated)
        showingSearch_ = false;
    return true;
}

bool HTIconController::_presentRightEdgeLumen(bool animated)
{
    auto root = hostingRootFolderView(rootFolderController_);
    if (!root || root->currentPageIndex() == -1)
        return false;
    root->setCurrentPageIndexAnimated(-1, animated);
    return true;
}

bool HTIconController::_dismissRightEdgeLumen(bool animated)
{
    auto root = hostingRootFolderView(rootFolderController_);
    if (!root || root->currentPageIndex() != -1)
        return false;
    root->setCurrentPageIndexAnimated(0, animated);
    return true;
}

void HTIconController::_searchViewControllerIsPresentedFromBreadcrumb(bool presented, bool fromBreadcrumb)
{
    if (auto root = hostingRootFolderView(rootFolderController_))
        root->notifySearchViewControllerWillPresentFromBreadcrumb(presented, fromBreadcrumb);
}

void HTIconController::searchGestureChangedPercentComplete(const std::shared_ptr<HTSearchGesture>&, float percent)
{
    showingSearch_ = percent > 0;
}

bool HTIconController::dismissLumenAnimated(bool)
{
    auto root = hostingRootFolderView(rootFolderController_);
    const bool onSearchPage = root && root->currentPageIndex() == -1;
    const bool wasShowing = showingSearch_ || onSearchPage;
    // Reachability goes back to whoever shows next.
    if (showingSearch_)
        HTSearchViewController::sharedInstance()->handleReachabilityModeDeactivated();
    else if (onSearchPage)
        handleReachabilityModeDeactivated();
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(kDismissLumenEventName, [weak] {
        auto controller = weak.lock();
        auto view = controller ? hostingRootFolderView(controller->rootFolderController_) : nullptr;
        if (!view)
            return;
        const std::weak_ptr<HTRootFolderView> weakView = view;
        PWView::animateWithDurationAnimationsCompletion(
            kDismissLumenDuration, [weakView] {
                if (auto root = weakView.lock())
                    root->notifySearchViewControllerWillBeginDismissingAnimated(true);
            },
            [weak, weakView](bool) {
                auto controller = weak.lock();
                auto root = weakView.lock();
                if (!controller || !root)
                    return;
                bool dismissed = false;
                if (HTSearchViewController::sharedInstance()->presentsFromEdge() == 1) {
                    dismissed = controller->_dismissTopEdgeLumen(true);
                } else {
                    dismissed = controller->_dismissRightEdgeLumen(true);
                    controller->_searchViewControllerIsPresentedFromBreadcrumb(false, false);
                }
                if (dismissed)
                    root->layoutViewsForSearch();
            });
    }));
    return wasShowing;
}
