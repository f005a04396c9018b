#include "layout/HTMainDisplaySceneLayoutResizeUIManager.h"

#include "applications/HTApplication.h"
#include "compositing/LYTransaction.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "kernel/KNKernel.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppResizingPlaceholderView.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneViewAppIconView.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

namespace {

constexpr unsigned kPrimaryRoleBit = 1u << HTLayoutRolePrimary;
constexpr unsigned kSideRoleBit = 1u << HTLayoutRoleSide;
constexpr const char* kGrabberRequester = "ResizeUI";

void trace(unsigned code)
{
    KNEmitTracePoint(HTResizeUITraceCode(code));
}

std::uint64_t millisecondsBetweenSteps()
{
    auto prototype = HTPrototypeController::sharedInstance();
    auto root = prototype ? prototype->rootSettings() : nullptr;
    auto mosaic = root ? root->mosaicSettings() : nullptr;
    return mosaic ? mosaic->millisecondsBetweenResizeSteps() : 0;
}

} // namespace

std::string HTStringFromMainDisplaySceneLayoutResizeUIState(unsigned state)
{
    switch (state) {
    case HTMainDisplaySceneLayoutResizeUIStateIdle:
        return "idle";
    case HTMainDisplaySceneLayoutResizeUIStateGeneratingSnapshots:
        return "appearing (generating app snapshots)";
    case HTMainDisplaySceneLayoutResizeUIStateConstructingViews:
        return "appearing (constructing views)";
    case HTMainDisplaySceneLayoutResizeUIStateGeneratingBlurs:
        return "appearing (generating blurs)";
    case HTMainDisplaySceneLayoutResizeUIStateWaitingToObscure:
        return "appearing (waiting to obscure)";
    case HTMainDisplaySceneLayoutResizeUIStateAnimatingIn:
        return "appearing (animating UI)";
    case HTMainDisplaySceneLayoutResizeUIStateVisible:
        return "visible";
    case HTMainDisplaySceneLayoutResizeUIStateDismissing:
        return "dismissing (animating UI)";
    case HTMainDisplaySceneLayoutResizeUIStateFinished:
        return "finished";
    case HTMainDisplaySceneLayoutResizeUIStateCanceled:
        return "canceled";
    default:
        return "";
    }
}

HTMainDisplaySceneLayoutResizeUIManager::HTMainDisplaySceneLayoutResizeUIManager(
    std::shared_ptr<HTMainDisplaySceneLayoutViewController> layoutViewController)
    : mainLayoutViewController_(std::move(layoutViewController))
{
    FN_ASSERT(mainLayoutViewController_ != nullptr, "use initWithMainLayoutViewController:");
    primaryLayoutElementController_ = mainLayoutViewController_->primaryLayoutElementController();
    sideLayoutElementController_ = mainLayoutViewController_->sideLayoutElementController();
}

HTMainDisplaySceneLayoutResizeUIManager::~HTMainDisplaySceneLayoutResizeUIManager() = default;

std::string HTMainDisplaySceneLayoutResizeUIManager::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(HTLayoutRoleMaskDescription(affectedLayoutRoles_), "affectedLayoutRoles");
    builder->appendString(HTStringFromMainDisplaySceneLayoutResizeUIState(state_), "state");
    builder->appendBool(delaysRecoilUntilAppsAreObscured_, "delaysRecoilUntilAppsAreObscured");
    builder->appendBool(waitingToObscureAppsDuringShowing_, "waitingToObscureAppsDuringShowing");
    builder->appendBool(recoilingLayout_, "recoilingLayout");
    builder->appendBool(hidingSideSwitcherGrabber_, "hidingSideSwitcherGrabber");
    return builder->build();
}

bool HTMainDisplaySceneLayoutResizeUIManager::affectsMultipleLayoutRoles() const
{
    return (affectedLayoutRoles_ & (affectedLayoutRoles_ - 1)) != 0;
}

std::shared_ptr<HTAppContainerViewController> HTMainDisplaySceneLayoutResizeUIManager::primaryAppContainerViewController() const
{
    return std::dynamic_pointer_cast<HTAppContainerViewController>(primaryLayoutElementController_);
}

std::shared_ptr<HTAppContainerViewController> HTMainDisplaySceneLayoutResizeUIManager::sideAppContainerViewController() const
{
    return std::dynamic_pointer_cast<HTAppContainerViewController>(sideLayoutElementController_);
}

std::shared_ptr<HTAppContainerViewController> HTMainDisplaySceneLayoutResizeUIManager::_containerForRole(unsigned roleBit) const
{
    if (!(affectedLayoutRoles_ & roleBit))
        return nullptr;
    return roleBit == kPrimaryRoleBit ? primaryAppContainerViewController() : sideAppContainerViewController();
}

// States.

void HTMainDisplaySceneLayoutResizeUIManager::setState(unsigned state)
{
    if (state == state_)
        return;
    if (auto delegate = delegate_.lock())
        delegate->resizeUIManagerWillChangeToState(*this, state);
    state_ = state;
    auto found = stateNotificationHandlers_.find(state);
    if (found == stateNotificationHandlers_.end())
        return;
    auto handlers = std::move(found->second);
    stateNotificationHandlers_.erase(found);
    for (auto& handler : handlers)
        handler();
}

void HTMainDisplaySceneLayoutResizeUIManager::setStateIfCurrentlyAtState(unsigned state, unsigned current)
{
    if (state_ == current)
        setState(state);
}

void HTMainDisplaySceneLayoutResizeUIManager::addNotificationHandlerForStateUsingBlock(unsigned state, Handler handler)
{
    if (!handler)
        return;
    if (state_ >= state) {
        handler();
        return;
    }
    stateNotificationHandlers_[state].push_back(std::move(handler));
}

// Showing.

void HTMainDisplaySceneLayoutResizeUIManager::_performNextStepOfShowingResizeUIWithBlock(Handler block)
{
    const std::uint64_t milliseconds = millisecondsBetweenSteps();
    const bool paced = milliseconds != 0 && state_ > HTMainDisplaySceneLayoutResizeUIStateGeneratingSnapshots;
    if (!paced && !affectsMultipleLayoutRoles()) {
        block();
        return;
    }
    auto me = self();
    auto step = [me, block = std::move(block)] {
        if (me->isShowingResizeUI())
            block();
    };
    if (paced)
        FNQueue::main()->asyncAfter(static_cast<double>(milliseconds) / 1000.0, std::move(step));
    else
        LYTransaction::setCompletionBlock(std::move(step));
}

void HTMainDisplaySceneLayoutResizeUIManager::showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(
    bool waitToObscure, const Factory& factory, Handler completion)
{
    FN_ASSERT(state_ == HTMainDisplaySceneLayoutResizeUIStateIdle, "Trying to show the UI in a bad state");
    waitingToObscureAppsDuringShowing_ = waitToObscure;
    auto me = self();
    _performAppSnapshotPhaseOfShowingResizeUIWithCompletionHandler([me, factory, completion = std::move(completion)]() mutable {
        me->_performNextStepOfShowingResizeUIWithBlock([me, factory, completion = std::move(completion)]() mutable {
            me->_performPlaceholderViewConstructionPhaseOfShowingResizeUIWithCompletionHandler(
                [me, factory, completion = std::move(completion)](std::shared_ptr<HTAppResizingPlaceholderView> primary,
                                                                  std::shared_ptr<HTAppResizingPlaceholderView> side) mutable {
                    me->_performNextStepOfShowingResizeUIWithBlock([me, factory, primary, side, completion = std::move(completion)]() mutable {
                        me->_performBlurPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewCompletionHandler(
                            primary, side, [me, factory, primary, side, completion = std::move(completion)]() mutable {
                                me->_performNextStepOfShowingResizeUIWithBlock([me, factory, primary, side,
                                                                                completion = std::move(completion)]() mutable {
                                    me->setStateIfCurrentlyAtState(HTMainDisplaySceneLayoutResizeUIStateWaitingToObscure,
                                                                   HTMainDisplaySceneLayoutResizeUIStateGeneratingBlurs);
                                    if (me->state_ != HTMainDisplaySceneLayoutResizeUIStateWaitingToObscure)
                                        return;
                                    if (me->waitingToObscureAppsDuringShowing_) {
                                        me->showingCompletionHandler_ = std::move(completion);
                                        return;
                                    }
                                    me->_performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
                                        primary, side, factory, std::move(completion));
                                });
                            });
                    });
                });
        });
    });
    if (!delaysRecoilUntilAppsAreObscured_)
        _recoilWithFactory(factory);
    if (auto side = sideAppContainerViewController())
        if (auto appView = side->appView();
            appView && appView->displayMode() == HTAppViewDisplayModePlaceholder &&
            std::dynamic_pointer_cast<HTAppResizingPlaceholderView>(appView->placeholderView()))
            _beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, nullptr);
}

void HTMainDisplaySceneLayoutResizeUIManager::_ensureSceneSnapshotViewForAppController(
    const std::shared_ptr<HTAppContainerViewController>& controller, Handler completion)
{
    auto appView = controller->appView();
    if (!appView || appView->sceneSnapshotView()) {
        completion();
        return;
    }
    auto delegate = delegate_.lock();
    if (auto cached = delegate ? delegate->resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(*this, controller)
                               : nullptr) {
        appView->setSceneSnapshotView(cached);
        completion();
        return;
    }
    auto me = self();
    appView->updateSceneSnapshotViewOnQueueCompletionHandler(FNQueue::global(), [me, controller, appView, completion] {
        if (appView->sceneSnapshotView())
            if (auto delegate = me->delegate_.lock())
                delegate->resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(*me, appView->sceneSnapshotView(),
                                                                                                  controller);
        completion();
    });
}

void HTMainDisplaySceneLayoutResizeUIManager::_performAppSnapshotPhaseOfShowingResizeUIWithCompletionHandler(Handler completion)
{
    setState(HTMainDisplaySceneLayoutResizeUIStateGeneratingSnapshots);
    trace(300);
    auto group = std::make_shared<FNDispatchGroup>();
    auto me = self();
    for (unsigned bit : {kPrimaryRoleBit, kSideRoleBit}) {
        auto controller = _containerForRole(bit);
        if (!controller)
            continue;
        group->enter();
        _ensureSceneSnapshotViewForAppController(controller, [me, controller, bit, group] {
            auto appView = controller->appView();
            const bool showsResizePlaceholder = appView && appView->displayMode() == HTAppViewDisplayModePlaceholder &&
                                                std::dynamic_pointer_cast<HTAppResizingPlaceholderView>(appView->placeholderView());
            if ((me->affectedLayoutRoles_ & bit) && me->state_ == HTMainDisplaySceneLayoutResizeUIStateGeneratingSnapshots &&
                !showsResizePlaceholder) {
                if (auto delegate = me->delegate_.lock())
                    delegate->resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(*me, controller,
                                                                                               HTAppViewDisplayModeLiveSnapshot);
                controller->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveSnapshot, 0x12, nullptr, nullptr);
            }
            group->leave();
        });
        _updateCachedResizingPlaceholderAppIconViewForAppViewController(controller);
    }
    group->notify(FNQueue::main(), [completion = std::move(completion)] {
        trace(301);
        completion();
    });
}

void HTMainDisplaySceneLayoutResizeUIManager::_performPlaceholderViewConstructionPhaseOfShowingResizeUIWithCompletionHandler(
    std::function<void(std::shared_ptr<HTAppResizingPlaceholderView>, std::shared_ptr<HTAppResizingPlaceholderView>)> completion)
{
    setStateIfCurrentlyAtState(HTMainDisplaySceneLayoutResizeUIStateConstructingViews,
                               HTMainDisplaySceneLayoutResizeUIStateGeneratingSnapshots);
    trace(302);
    std::shared_ptr<HTAppResizingPlaceholderView> placeholders[2];
    int index = 0;
    for (unsigned bit : {kPrimaryRoleBit, kSideRoleBit}) {
        if (auto controller = _containerForRole(bit)) {
            placeholders[index] = _resizingPlaceholderViewForAppViewController(controller);
            if (auto appView = controller->appView())
                appView->setPlaceholderView(placeholders[index]);
        }
        ++index;
    }
    trace(303);
    completion(placeholders[0], placeholders[1]);
}

void HTMainDisplaySceneLayoutResizeUIManager::_performBlurPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewCompletionHandler(
    const std::shared_ptr<HTAppResizingPlaceholderView>& primary, const std::shared_ptr<HTAppResizingPlaceholderView>& side,
    Handler completion)
{
    setStateIfCurrentlyAtState(HTMainDisplaySceneLayoutResizeUIStateGeneratingBlurs, HTMainDisplaySceneLayoutResizeUIStateConstructingViews);
    trace(304);
    auto group = std::make_shared<FNDispatchGroup>();
    for (const auto& placeholder : {primary, side}) {
        if (!placeholder)
            continue;
        group->enter();
        placeholder->generateBlurredAppSnapshotWithCompletionHandler([group] { group->leave(); });
    }
    group->notify(FNQueue::main(), [completion = std::move(completion)] {
        trace(305);
        completion();
    });
}

void HTMainDisplaySceneLayoutResizeUIManager::
    _performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
        const std::shared_ptr<HTAppResizingPlaceholderView>& primary, const std::shared_ptr<HTAppResizingPlaceholderView>& side,
        const Factory& factory, Handler completion)
{
    setStateIfCurrentlyAtState(HTMainDisplaySceneLayoutResizeUIStateAnimatingIn, HTMainDisplaySceneLayoutResizeUIStateWaitingToObscure);
    auto group = std::make_shared<FNDispatchGroup>();
    if (auto controller = _containerForRole(kPrimaryRoleBit); controller && primary) {
        group->enter();
        _displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(primary, controller, 0x0A, factory,
                                                                              [group] { group->leave(); });
    }
    if (auto controller = _containerForRole(kSideRoleBit); controller && side) {
        group->enter();
        _displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(side, controller, 0x0A, factory,
                                                                              [group] { group->leave(); });
        group->enter();
        _beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, [group] { group->leave(); });
    }
    auto me = self();
    group->notify(FNQueue::main(), [me, completion = std::move(completion)] {
        me->setStateIfCurrentlyAtState(HTMainDisplaySceneLayoutResizeUIStateVisible, HTMainDisplaySceneLayoutResizeUIStateAnimatingIn);
        if (completion)
            completion();
    });
    _recoilWithFactory(factory);
}

void HTMainDisplaySceneLayoutResizeUIManager::_displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(
    const std::shared_ptr<HTAppResizingPlaceholderView>& placeholder, const std::shared_ptr<HTAppContainerViewController>& controller,
    std::uint32_t options, const Factory& factory, Handler completion)
{
    if (auto appView = controller->appView())
        appView->setPlaceholderView(placeholder);
    if (auto delegate = delegate_.lock())
        delegate->resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(*this, controller, HTAppViewDisplayModePlaceholder);
    controller->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModePlaceholder, options, factory,
                                                                     std::move(completion));
}

void HTMainDisplaySceneLayoutResizeUIManager::obscureAppsDuringShowingWithAnimationFactory(const Factory& factory)
{
    if (state_ == HTMainDisplaySceneLayoutResizeUIStateCanceled)
        return;
    FN_ASSERT(isShowingResizeUI(), "Trying to obscure the apps in a bad state");
    FN_ASSERT(waitingToObscureAppsDuringShowing_, "Trying to obscure the apps when not prepared to");
    waitingToObscureAppsDuringShowing_ = false;
    if (state_ != HTMainDisplaySceneLayoutResizeUIStateWaitingToObscure)
        return;
    auto completion = std::move(showingCompletionHandler_);
    showingCompletionHandler_ = nullptr;
    _performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
        _bestResizingPlaceholderViewForAppContainerViewController(primaryAppContainerViewController()),
        _bestResizingPlaceholderViewForAppContainerViewController(sideAppContainerViewController()), factory, std::move(completion));
}

// Cancelling and dismissing.

void HTMainDisplaySceneLayoutResizeUIManager::cancelWithAnimationFactory(const Factory& factory)
{
    _unrecoilWithFactory(factory);
    setState(HTMainDisplaySceneLayoutResizeUIStateCanceled);
    for (unsigned state = 0; state <= HTMainDisplaySceneLayoutResizeUIStateCanceled; ++state) {
        auto found = stateNotificationHandlers_.find(state);
        if (found == stateNotificationHandlers_.end())
            continue;
        auto handlers = std::move(found->second);
        stateNotificationHandlers_.erase(found);
        for (auto& handler : handlers)
            handler();
    }
    _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, nullptr);
}

void HTMainDisplaySceneLayoutResizeUIManager::dismissResizeUIWithAnimationFactoryCompletionHandler(const Factory& factory,
                                                                                                   Handler completion)
{
    FN_ASSERT(canDismissResizeUI(), "Trying to dismiss the UI in a bad state");
    setState(HTMainDisplaySceneLayoutResizeUIStateDismissing);
    auto me = self();
    _resetElementControllerDisplayModesWithAnimationFactoryCompletionHandler(factory, [me, completion = std::move(completion)] {
        me->setState(HTMainDisplaySceneLayoutResizeUIStateFinished);
        if (completion)
            completion();
    });
    _unrecoilWithFactory(factory);
}

void HTMainDisplaySceneLayoutResizeUIManager::_resetElementControllerDisplayModesWithAnimationFactoryCompletionHandler(
    const Factory& factory, Handler completion)
{
    auto primary = _containerForRole(kPrimaryRoleBit);
    auto side = _containerForRole(kSideRoleBit);
    bool translucent = false;
    for (const auto& controller : {primary, side})
        if (controller && controller->application() && controller->application()->isTranslucent())
            translucent = true;
    const std::uint32_t options = translucent ? static_cast<std::uint32_t>(HTAppViewDisplayModeOptionForceTranslucentCrossfade) : 0u;
    auto group = std::make_shared<FNDispatchGroup>();
    if (primary) {
        group->enter();
        _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(primary, options, factory,
                                                                                      [group] { group->leave(); });
    }
    if (side) {
        group->enter();
        _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(side, options, factory,
                                                                                      [group] { group->leave(); });
        group->enter();
        _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, [group] { group->leave(); });
    }
    group->notify(FNQueue::main(), std::move(completion));
}

void HTMainDisplaySceneLayoutResizeUIManager::_resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(
    const std::shared_ptr<HTAppContainerViewController>& controller, std::uint32_t options, const Factory& factory, Handler completion)
{
    if (auto delegate = delegate_.lock())
        delegate->resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(*this, controller, HTAppViewDisplayModeAutomatic);
    std::weak_ptr<HTAppContainerViewController> weakController = controller;
    auto me = self();
    controller->setDisplayModeOptionsWithAnimationFactoryCompletion(
        HTAppViewDisplayModeAutomatic, options, factory, [me, weakController, completion = std::move(completion)] {
            auto controller = weakController.lock();
            auto appView = controller ? controller->appView() : nullptr;
            if (appView && controller->displayMode() != HTAppViewDisplayModePlaceholder) {
                auto recorded = me->createdPlaceholderViews_.find(appView);
                if (recorded != me->createdPlaceholderViews_.end() && recorded->second == appView->placeholderView()) {
                    appView->setPlaceholderView(nullptr);
                    me->createdPlaceholderViews_.erase(recorded);
                }
            }
            if (completion)
                completion();
        });
}

void HTMainDisplaySceneLayoutResizeUIManager::setAffectedLayoutRolesAnimated(unsigned roles, bool animated)
{
    if (roles == affectedLayoutRoles_)
        return;
    const Factory factory = animated ? GWUIAnimationFactory::factoryWithDuration(0.3) : nullptr;
    if ((affectedLayoutRoles_ & kSideRoleBit) && !(roles & kSideRoleBit))
        if (auto side = sideAppContainerViewController()) {
            _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(side, 0, factory, nullptr);
            _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(factory, nullptr);
        }
    if ((affectedLayoutRoles_ & kPrimaryRoleBit) && !(roles & kPrimaryRoleBit))
        if (auto primary = primaryAppContainerViewController())
            _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(primary, 0, factory, nullptr);
    affectedLayoutRoles_ = roles;
}

// Recoil and the side switcher's grabber.

void HTMainDisplaySceneLayoutResizeUIManager::_recoilWithFactory(const Factory& factory)
{
    if (recoilingLayout_)
        return;
    recoilingLayout_ = true;
    mainLayoutViewController_->setRecoilForPriorityWithAnimationFactory(true, 0, factory);
}

void HTMainDisplaySceneLayoutResizeUIManager::_unrecoilWithFactory(const Factory& factory)
{
    if (!recoilingLayout_)
        return;
    recoilingLayout_ = false;
    mainLayoutViewController_->setRecoilForPriorityWithAnimationFactory(false, 0, factory);
}

void HTMainDisplaySceneLayoutResizeUIManager::_beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(
    const Factory& factory, Handler completion)
{
    if (hidingSideSwitcherGrabber_) {
        if (completion)
            completion();
        return;
    }
    hidingSideSwitcherGrabber_ = true;
    std::weak_ptr<HTAppContainerViewController> side = sideAppContainerViewController();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [side] {
            if (auto controller = side.lock())
                controller->setSideSwitcherGrabberHiddenForRequester(true, kGrabberRequester);
        },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void HTMainDisplaySceneLayoutResizeUIManager::_endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(
    const Factory& factory, Handler completion)
{
    if (!hidingSideSwitcherGrabber_) {
        if (completion)
            completion();
        return;
    }
    hidingSideSwitcherGrabber_ = false;
    std::weak_ptr<HTAppContainerViewController> side = sideAppContainerViewController();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [side] {
            if (auto controller = side.lock())
                controller->setSideSwitcherGrabberHiddenForRequester(false, kGrabberRequester);
        },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

// Placeholders and icons.

std::shared_ptr<HTAppResizingPlaceholderView> HTMainDisplaySceneLayoutResizeUIManager::_resizingPlaceholderViewForAppViewController(
    const std::shared_ptr<HTAppContainerViewController>& controller)
{
    auto appView = controller->appView();
    if (!appView)
        return nullptr;
    if (auto current = std::dynamic_pointer_cast<HTAppResizingPlaceholderView>(appView->placeholderView()))
        return current;
    auto delegate = delegate_.lock();
    if (auto cached = delegate ? delegate->resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(*this, controller)
                               : nullptr)
        return cached;
    auto placeholder = HTAppResizingPlaceholderView::withAppView(appView);
    _updateCachedResizingPlaceholderAppIconViewForAppViewController(controller);
    placeholder->setAppIconView(std::dynamic_pointer_cast<HTSceneViewAppIconView>(appView->cachedResizeIconView()));
    createdPlaceholderViews_[appView] = placeholder;
    if (delegate)
        delegate->resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(*this, placeholder, controller);
    return placeholder;
}

std::shared_ptr<HTAppResizingPlaceholderView> HTMainDisplaySceneLayoutResizeUIManager::_bestResizingPlaceholderViewForAppContainerViewController(
    const std::shared_ptr<HTAppContainerViewController>& controller) const
{
    auto appView = controller ? controller->appView() : nullptr;
    if (!appView)
        return nullptr;
    if (auto recorded = createdPlaceholderViews_.find(appView); recorded != createdPlaceholderViews_.end())
        return recorded->second;
    return std::dynamic_pointer_cast<HTAppResizingPlaceholderView>(appView->placeholderView());
}

std::shared_ptr<HTSceneViewAppIconView> HTMainDisplaySceneLayoutResizeUIManager::_resizingPlaceholderAppIconViewForAppViewController(
    const std::shared_ptr<HTAppContainerViewController>& controller)
{
    const auto& application = controller->application();
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    auto icon = model && application ? model->leafIconForIdentifier(application->iconIdentifier()) : nullptr;
    auto view = HTSceneViewAppIconView::withIcon(icon);
    view->setShowsAppIconBorder(true);
    return view;
}

void HTMainDisplaySceneLayoutResizeUIManager::_updateCachedResizingPlaceholderAppIconViewForAppViewController(
    const std::shared_ptr<HTAppContainerViewController>& controller)
{
    auto appView = controller->appView();
    if (appView && !appView->cachedResizeIconView())
        appView->setCachedResizeIconView(_resizingPlaceholderAppIconViewForAppViewController(controller));
}
