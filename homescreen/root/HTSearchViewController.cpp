/*
 * Hosts the system search controller on the home screen: it builds a view of backdrop, container
 * and navigation content, and passes presentation calls on to searchViewController_. A
 * presentation runs willBeginPresentingAnimatedFromSource(), updatePresentationProgress() and
 * didFinishPresenting() in that order; the backdrop takes part when presentsFromEdge() is 1.
 * Status bar layers, the fake status bar and the display layout element are switched by setters
 * that ignore a repeated value. Reachability shifts the content down through events on the
 * workspace queue, which hold a lock until the shift ends.
 */
#include "homescreen/root/HTSearchViewController.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "compositing/LYLayer.h"
#include "core/Hearth.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNValue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/root/HTSearchBackdropView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWWindow.h"

#include <cmath>

namespace {

constexpr const char* kSearchReachabilityEventName = "Search Reachability";
constexpr int kSearchStatusBarLayoutLayer = 1;
constexpr int kSearchDisplayLayoutRole = 3;
constexpr double kSearchFakeStatusBarFadeDuration = 0.2;

} // namespace

void _HTSearchControllerView::setFrame(const FNRect& frame)
{
    // The x is pinned to 0 whatever the caller asks: a frame at (320, 0) still lands at the left
    // edge, with its width and height kept.
    PWView::setFrame(FNRect::make(0, frame.minY(), frame.width(), frame.height()));
}

void _HTSearchControllerView::layoutSubviews()
{
    PWView::layoutSubviews();
    // A double-height status bar pushes the search content down by its extra height.
    double extra = 0;
    if (auto hearth = Hearth::sharedApplicationIfExists()) {
        const int orientation = PWApplication::sharedApplication() ? PWApplication::sharedApplication()->statusBarOrientation() : 1;
        // Measured against style 0 in the same orientation: a current bar of 40 against 20 gives
        // 20, and a bar lower than style 0 is cut to 0 below.
        extra = PWStatusBar::heightForStyleOrientation(hearth->currentHomescreenStatusBarStyle(), orientation) -
                PWStatusBar::heightForStyleOrientation(0, orientation);
    }
    extra = std::max(0.0, extra);
    if (auto container = searchContainerView.lock())
        container->setFrame(FNRect::make(0, extra, bounds().width(), std::max(0.0, bounds().height() - extra)));
    // The backdrop covers the full bounds, the strip left free above the container included.
    if (auto backdrop = searchBackdropView.lock())
        backdrop->setFrame(bounds());
    // Placed after the container has its frame, since the content fills the container's bounds.
    if (auto content = searchContentView.lock())
        if (auto container = searchContainerView.lock())
            content->setFrame(container->bounds());
}

std::shared_ptr<HTSearchViewController> HTSearchViewController::sharedInstance()
{
    static FNProcessWide<HTSearchViewController> shared([] {
        auto controller = std::make_shared<HTSearchViewController>();
        // Called after make_shared because _init() uses shared_from_this(), which needs an owner.
        controller->_init();
        return controller;
    });
    return shared.get();
}

void HTSearchViewController::_init()
{
    auto me = std::static_pointer_cast<HTSearchViewController>(shared_from_this());
    searchViewController_->setHost(me);
    if (HTReachabilityManager::reachabilitySupported())
        HTReachabilityManager::sharedInstance()->addObserver(me);
    // Described here but left inactive until setDisplayLayoutElementActive(true).
    displayLayoutElement_ = std::make_shared<SHDisplayLayoutElement>(0, HTSDisplayLayoutElementLumenIdentifier,
                                                                     HTSDisplayLayoutElementClassName);
    displayLayoutElement_->updateWithBuilder([](SHDisplayLayoutElement& element) {
        element.setLevel(std::round(PWWindowLevelNormal));
        element.setFillsDisplayBounds(true);
        element.setLayoutRole(kSearchDisplayLayoutRole);
    });
}

// Static, so asking creates the shared controller when there is none yet.
bool HTSearchViewController::isVisible() { return sharedInstance()->searchViewController_->isVisible(); }
bool HTSearchViewController::isFadingOut() const { return searchViewController_->isFadingOut(); }
bool HTSearchViewController::_hasResults() const { return searchViewController_->_hasResults(); }
void HTSearchViewController::dismiss() { searchViewController_->dismiss(); }

void HTSearchViewController::dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion)
{
    searchViewController_->dismissAnimatedCompletionBlock(animated, std::move(completion));
}

std::uint32_t HTSearchViewController::presentsFromEdge() const { return searchViewController_->presentsFromEdge(); }
void HTSearchViewController::setPresentsFromEdge(std::uint32_t edge) { searchViewController_->setPresentsFromEdge(edge); }
float HTSearchViewController::presentationProgress() const { return searchViewController_->presentationProgress(); }

void HTSearchViewController::loadView()
{
    auto view = std::make_shared<_HTSearchControllerView>(PWScreen::mainScreen()->bounds());
    view->layer()->setAllowsGroupBlending(false);
    searchBackdrop_ = HTSearchBackdropView::make(view->bounds());
    // Touches are left to the content and to the view's own recognisers.
    searchBackdrop_->setUserInteractionEnabled(false);
    // Index 0 keeps it below the container added next.
    view->insertSubviewAtIndex(searchBackdrop_, 0);
    searchBackdrop_->setCenter({view->bounds().midX(), view->bounds().midY()});
    // The view keeps weak references to its parts for layout; the superview chain and this
    // controller own them.
    view->searchBackdropView = searchBackdrop_;
    auto container = std::make_shared<PWView>(view->bounds());
    view->addSubview(container);
    view->searchContainerView = container;
    searchNavigationController_ = LMUINavigationController::initWithRootViewController(searchViewController_);
    // A child controller is announced first, its view added next and
    // didMoveToParentViewController() called last; the container contract expects this order.
    addChildViewController(searchNavigationController_);
    auto content = searchNavigationController_->view();
    container->addSubview(content);
    searchNavigationController_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    view->searchContentView = content;

    std::weak_ptr<HTSearchViewController> weakSelf = std::static_pointer_cast<HTSearchViewController>(shared_from_this());
    dismissReachabilityGesture_ = std::make_shared<PWTapGestureRecognizer>();
    dismissReachabilityGesture_->addTargetAction(shared_from_this(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto strong = weakSelf.lock();
        if (strong && recognizer->state() == PWGestureRecognizerState::Ended)
            strong->dismissReachability(recognizer);
    });
    dismissReachabilityGesture_->setDelegate(std::static_pointer_cast<HTSearchViewController>(shared_from_this()));
    // Switched on by handleReachabilityModeActivated() and off again on deactivation, so ordinary
    // taps on search are left alone.
    dismissReachabilityGesture_->setEnabled(false);
    view->addGestureRecognizer(dismissReachabilityGesture_);
    // Registered with the view, so a lock before the first load dismisses nothing from here.
    lockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLockScreenUIWillLockNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (auto strong = weakSelf.lock())
                strong->_lockScreenUIWillLock();
        });
    setView(view);
}

void HTSearchViewController::_lockScreenUIWillLock() { dismissAnimatedCompletionBlock(false, nullptr); }

void HTSearchViewController::willBeginPresentingAnimatedFromSource(bool animated, long source)
{
    if (presentsFromEdge() == 1) {
        // Called for its effect: loading the view creates searchBackdrop_, which the next lines
        // use without a check.
        view();
        searchBackdrop_->prepareForTransition();
        searchBackdrop_->setHidden(false);
    } else if (searchBackdrop_) {
        // A backdrop from an earlier presentation from edge 1 must not show behind this one.
        searchBackdrop_->setHidden(true);
    }
    searchViewController_->willBeginPresentingAnimatedFromSource(animated, source);
}

void HTSearchViewController::updatePresentationProgress(float progress)
{
    if (presentsFromEdge() == 1) {
        // Between 0.5 and 1 neither is posted: 0.7 is silent, 0.4 posts the dismissal and 1 the
        // appearance. A post is repeated for each update in its range.
        if (progress >= 1)
            HTPostLumenWillAppear();
        else if (progress < 0.5f)
            HTPostLumenWillDismiss();
        if (searchBackdrop_)
            searchBackdrop_->setTransitionProgress(progress);
    }
    searchViewController_->updatePresentationProgress(progress);
}

void HTSearchViewController::didFinishPresenting(bool presented)
{
    // Sent before the backdrop and the search controller are told, and for both outcomes; the
    // value under the key tells them apart.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTSearchControllerVisibilityDidChange, nullptr, FNValue::dictionary({{HTSearchControllerVisibleKey, presented}}));
    if (presentsFromEdge() == 1 && searchBackdrop_)
        searchBackdrop_->transitionCompleted();
    searchViewController_->didFinishPresenting(presented);
}

void HTSearchViewController::willBeginDismissing(bool animated) { searchViewController_->willBeginDismissing(animated); }

double HTSearchViewController::_accessibilityActivationAnimationStartDelay() const
{
    auto application = PWApplication::sharedApplication();
    return application ? application->_accessibilityActivationAnimationStartDelay() : 0;
}

void HTSearchViewController::requestGestureResetAnimated(bool animated)
{
    // Goes round through the icon controller rather than calling dismiss() here; without one the
    // request is dropped.
    if (auto icons = HTIconController::sharedInstance())
        icons->dismissLumenAnimated(animated);
}

std::optional<std::string>
HTSearchViewController::displayNameForApplicationWithBundleIdentifier(const std::string& identifier) const
{
    auto controller = HTApplicationController::sharedInstanceIfExists();
    auto application = controller ? controller->applicationWithBundleIdentifier(identifier) : nullptr;
    // Missing controller and unknown identifier give the same empty answer.
    if (!application)
        return std::nullopt;
    return application->displayName();
}

void HTSearchViewController::searchViewControllerWillTriggerLaunch()
{
    if (auto icons = HTIconController::sharedInstance())
        if (auto root = std::dynamic_pointer_cast<HTRootFolderController>(icons->_rootFolderController()))
            if (auto view = root->rootFolderView())
                view->layoutViewsForSearch();
    // Runs even when the root folder is not found, so the status bar layer is given up in either
    // case.
    setNeedsStatusBarLayoutLayer(false);
}

void HTSearchViewController::setNeedsStatusBarLayoutLayer(bool needs)
{
    // Keeps adds and removes paired: a second call with true would otherwise ask for the layer
    // twice.
    if (needs == needsStatusBarLayoutLayer_)
        return;
    needsStatusBarLayoutLayer_ = needs;
    if (needs)
        HTAppStatusBarManager::sharedInstance()->addActiveLayoutLayer(kSearchStatusBarLayoutLayer);
    else
        HTAppStatusBarManager::sharedInstance()->removeActiveLayoutLayer(kSearchStatusBarLayoutLayer);
    // After the layer change, so that the layout works with the new state.
    if (searchNavigationController_)
        searchNavigationController_->_updateLayoutForStatusBarAndInterfaceOrientation();
}

void HTSearchViewController::setNeedsFakeStatusBarForModalPresentation(bool needs)
{
    if (needs == needsFakeStatusBarForModalPresentation_)
        return;
    // Recorded even when the returns below skip the work, so a later false still gets through to
    // take a visible bar down.
    needsFakeStatusBarForModalPresentation_ = needs;
    auto ui = HTUIController::sharedInstanceIfExists();
    if (!ui)
        return;
    if (needs) {
        // A tablet's search sheet keeps the real status bar.
        if (PWScreen::mainScreen()->_userInterfaceIdiom() == 1)
            return;
        ui->configureFakeHearthStatusBarWithStyleRequest(
            std::make_shared<PWStatusBarStyleRequest>(0, false, 2, PWColor::blackColor()));
        // Hidden first to give the fade a start, then shown inside the animation block.
        ui->setFakeHearthStatusBarVisible(false);
        std::weak_ptr<HTUIController> weakUI = ui;
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(kSearchFakeStatusBarFadeDuration, 0, 0,
                                                                     [weakUI] {
                                                                         if (auto strong = weakUI.lock())
                                                                             strong->setFakeHearthStatusBarVisible(true);
                                                                     },
                                                                     nullptr);
        return;
    }
    // The tablet branch may have shown nothing, so the bar's own alpha decides and not the flag.
    if (const auto& bar = ui->_fakeHearthStatusBar(); bar && bar->alpha() > 0)
        ui->setFakeHearthStatusBarVisible(false);
}

void HTSearchViewController::setDisplayLayoutElementActive(bool active)
{
    // The calls to activate() and deactivate() made here thus alternate.
    if (active == isDisplayLayoutElementActive_)
        return;
    isDisplayLayoutElementActive_ = active;
    if (!displayLayoutElement_)
        return;
    if (active)
        displayLayoutElement_->activate();
    else
        displayLayoutElement_->deactivate();
}

bool HTSearchViewController::reachabilityModeActive() const
{
    return HTReachabilityManager::sharedInstance()->reachabilityModeActive();
}

bool HTSearchViewController::reachabilitySupported() { return HTReachabilityManager::reachabilitySupported(); }

void HTSearchViewController::handleReachabilityModeActivated()
{
    if (!searchViewController_->isVisible())
        return;
    // The content moves for results alone; the tap gesture is null until the view has loaded.
    if (searchViewController_->_hasResults()) {
        if (dismissReachabilityGesture_)
            dismissReachabilityGesture_->setEnabled(true);
        _performReachabilityTransactionForActivateImmediately(true, true);
        return;
    }
    // Nothing to reach down for: give reachability back at once.
    HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(this);
}

void HTSearchViewController::handleReachabilityModeDeactivated()
{
    // A search fading out may still have its content shifted, so it is brought back too.
    if (!searchViewController_->isVisible() && !searchViewController_->isFadingOut())
        return;
    if (dismissReachabilityGesture_)
        dismissReachabilityGesture_->setEnabled(false);
    _performReachabilityTransactionForActivateImmediately(false, true);
}

void HTSearchViewController::handleCancelReachabilityGesture()
{
    auto manager = HTReachabilityManager::sharedInstance();
    // Read before the deactivation below, which would clear it; a tap while inactive is not
    // counted.
    if (manager->reachabilityModeActive())
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch", 1);
    manager->deactivateReachabilityModeForObserver(this);
    // Called directly as well, so the content returns without waiting for the manager. If it runs
    // twice, the second event finds the content in place and gives its lock back.
    handleReachabilityModeDeactivated();
}

void HTSearchViewController::dismissReachability(const std::shared_ptr<PWGestureRecognizer>&)
{
    if (HTReachabilityManager::sharedInstance()->reachabilityEnabled())
        handleCancelReachabilityGesture();
}

bool HTSearchViewController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                 const std::shared_ptr<PWTouch>& touch)
{
    // The rule below is for the dismissing tap; other recognisers get their touches.
    if (recognizer != dismissReachabilityGesture_)
        return true;
    auto view = std::dynamic_pointer_cast<_HTSearchControllerView>(this->view());
    auto content = view ? view->searchContentView.lock() : nullptr;
    // Measured in the content's own coordinates, which move with its transform: shifted down by
    // 300, a touch 200 below its old top reads -100 and dismisses, one at 400 reads 100 and stays
    // with the content.
    return content && touch->locationInView(content).y <= 0;
}

void HTSearchViewController::_performReachabilityTransactionForActivateImmediately(bool activate, bool immediately)
{
    if (presentsFromEdge() != 1)
        return;
    if (activate)
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated.sb." + reachabilityObserverClassName(), 1);
    std::weak_ptr<HTSearchViewController> weakSelf = std::static_pointer_cast<HTSearchViewController>(shared_from_this());
    auto event = SHWorkspaceEvent::eventWithNameHandler(kSearchReachabilityEventName, [weakSelf, activate] {
        // From here each way out must relinquish the lock, or later events would wait: without
        // content, with nothing to move, and at the end of the animation.
        auto lock = SHWorkspaceEventQueueLock::initWithReason(kSearchReachabilityEventName);
        auto strong = weakSelf.lock();
        // The isViewLoaded() test comes first because view() would load the view just to find it
        // unmoved.
        auto view = strong && strong->isViewLoaded() ? std::dynamic_pointer_cast<_HTSearchControllerView>(strong->view()) : nullptr;
        auto content = view ? view->searchContentView.lock() : nullptr;
        if (!content) {
            lock->relinquish();
            return;
        }
        auto settings = HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings();
        // The window's height is preferred, as the shift is a share of the screen: a factor of 0.4
        // on 800 moves the content 320 down.
        const double height = content->window() ? content->window()->bounds().height() : content->bounds().height();
        const FNAffineTransform target =
            activate ? FNAffineTransform::translation(0, settings->yOffsetFactor() * height) : FNAffineTransform::identity();
        // Already there: an animation of nothing would never end, and the queue would stay locked.
        if (content->transform() == target) {
            lock->relinquish();
            return;
        }
        // The animation does not keep the content alive; the completion owns the lock instead, so
        // it is released even if the view has gone.
        std::weak_ptr<PWView> weakContent = content;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            settings->animationFactory(),
            [weakContent, target] {
                if (auto shifted = weakContent.lock())
                    shifted->setTransform(target);
            },
            [lock](bool) { lock->relinquish(); });
    });
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    // Immediate events go ahead of those already waiting; the others join the end.
    if (immediately)
        queue->executeOrPrependEvent(event);
    else
        queue->executeOrAppendEvent(event);
}
