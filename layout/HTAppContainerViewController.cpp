/*
 * Binds one application at a time to a place in a display's layout. The first configuration
 * creates the scene monitor, the published layout element and the app view, in that order; later
 * ones for the same application only update the existing view. Scene monitor callbacks then
 * refresh the published element, deactivate it once the scene is backgrounded outside a
 * transition, and restyle the grabber. prepareForReuse undoes the binding and has to run before a
 * different application can be configured.
 */
#include "layout/HTAppContainerViewController.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "layout/HTAppContainerView.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "foundation/FNNotificationCenter.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSSettingsDiff.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneMonitor.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"

#include <utility>

namespace {

// Null at the first link that is missing; the caller checks for it.
std::shared_ptr<HTSceneLayoutViewController> layoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    auto coordinator = HTSceneManagerCoordinator::sharedInstance();
    auto manager = coordinator ? coordinator->sceneManagerForDisplay(display) : nullptr;
    return manager ? manager->layoutController() : nullptr;
}

} // namespace

HTAppContainerViewController::~HTAppContainerViewController()
{
    _dropSceneMonitor();
}

void HTAppContainerViewController::loadView()
{
    if (isViewLoaded())
        return;
    containerView_ = std::make_shared<HTAppContainerView>();
    setView(containerView_);
}

std::shared_ptr<HTAppContainerView> HTAppContainerViewController::appContainerView()
{
    // The result is discarded: the call is there to get the view loaded, which is when loadView
    // fills containerView_.
    containerView();
    return containerView_;
}

std::shared_ptr<HTAppView> HTAppContainerViewController::appView() const
{
    return containerView_ ? containerView_->appView() : nullptr;
}

int HTAppContainerViewController::displayMode() const
{
    auto view = appView();
    return view ? view->displayMode() : HTAppViewDisplayModePlaceholder;
}

void HTAppContainerViewController::setDisplayModeOptionsWithAnimationFactoryCompletion(
    int mode, std::uint32_t options, const std::shared_ptr<GWUIAnimationFactory>& factory, std::function<void()> completion)
{
    // Without an app view the completion runs at once, so a caller waiting for it is not left
    // hanging.
    if (auto view = appView())
        view->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, options, factory, std::move(completion));
    else if (completion)
        completion();
}

// Handles both a first binding and a repeat for the same application. The controller must be owned
// by a shared_ptr, since shared_from_this supplies the monitor's delegate.
void HTAppContainerViewController::configureWithEntityForElementLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                                            const std::shared_ptr<HTLayoutElement>& element,
                                                                            const std::shared_ptr<HTLayoutState>& layoutState)
{
    auto applicationEntity = std::dynamic_pointer_cast<HTWorkspaceApplication>(entity);
    if (!applicationEntity || !entity->isApplicationEntity())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[entity isApplicationEntity]"));
    const auto& application = applicationEntity->application();
    // The application object was replaced under the same bundle identifier.
    if (application_ && application && application_ != application &&
        application_->bundleIdentifier() == application->bundleIdentifier())
        prepareForReuse();
    // Runs after the reset above, so that the reset clears the old binding and not the new one. An
    // application with another bundle identifier has had no reset and raises just below, as does a
    // missing one while the controller is bound.
    HTLayoutElementViewController::configureWithEntityForElementLayoutState(entity, element, layoutState);
    if (application_ && application_ != application)
        FNRaiseInternalInconsistency("cannot be configured for a different application");

    std::uint32_t options = 0;
    const bool animateWithoutLaunchImage = entity->boolForActivationSetting(HTActivationSettingAnimateWithoutPNG);
    if (entity->boolForActivationSetting(HTActivationSettingPreferSceneSnapshots))
        options |= HTAppViewDisplayModeOptionBestAnySnapshot;
    auto layoutController = layoutControllerForDisplay(display());
    auto container = appContainerView();

    // Already bound: the view keeps its mode and options, and new options are only added. Without
    // a layout controller the reference size is empty.
    if (application_) {
        if (auto view = container->appView()) {
            const FNRect frame = layoutController ? layoutController->referenceFrameForIdentifierInLayoutState(element->identifier(), layoutState)
                                                  : FNRect{};
            view->updateReferenceSizeAndOrientation(frame.size, layoutState ? layoutState->interfaceOrientation() : view->orientation());
            view->setDisplayModeOptionsWithAnimationFactoryCompletion(view->displayMode(), view->displayModeOptions() | options,
                                                                      nullptr, nullptr);
        }
    } else if (application) {
        const int mode = animateWithoutLaunchImage ? HTAppViewDisplayModeLiveContent : HTAppViewDisplayModeAutomatic;
        application_ = application;
        // The identifier comes first because the monitor and the published element are both made
        // from it.
        sceneIdentifier_ = application->sceneIdentifierForDisplay(display());
        monitor_ = std::make_shared<SHSceneMonitor>(sceneIdentifier_);
        // The delegate is set before the scene is read: an existing scene is picked up by
        // _configureWithScene below, and one created later arrives through
        // sceneMonitorSceneWasCreated.
        monitor_->setDelegate(std::static_pointer_cast<SHSceneMonitorDelegate>(
            std::static_pointer_cast<HTAppContainerViewController>(shared_from_this())));
        const int displayType = display() ? static_cast<int>(display()->type()) : 0;
        _setDisplayLayoutElement(std::make_shared<SHDisplayLayoutElement>(displayType, sceneIdentifier_, "HTSDisplayLayoutElement"));
        _configureWithScene(monitor_->scene());
        if (layoutController)
            container->setAppView(layoutController->appViewForApplicationInLayoutRoleWithLayoutContext(application, element->role(),
                                                                                                       layoutState));
        // Filled in once and then shown: nothing below changes what it publishes.
        _updateDisplayLayoutElement();
        _activateDisplayLayoutElementIfPlaced();
        // A launch from an empty layout into one application shows the placeholder straight away
        // when no live content is ready.
        if (layoutState && layoutState->elements().size() == 1 && layoutController &&
            layoutController->_isCurrentlyTransitioning() && layoutController->_transitioningFromLayoutState() &&
            layoutController->_transitioningFromLayoutState()->elements().empty())
            options |= HTAppViewDisplayModeOptionFallBackToPlaceholder;
        if (auto view = container->appView())
            view->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, options, nullptr, nullptr);
        _observeDisplayLayoutTransitionEnd();
    } else {
        _updateDisplayLayoutElement();
    }
    publishedForConfiguredLayout_ = true;
    // Set again on each configuration, because the same application may come back in another role.
    if (auto view = container->appView())
        view->setForcesStatusBarHidden(element && element->role() == HTLayoutRoleSide);
    _updateSideSwitcherGrabber();
}

// Consumes the flag that configuring sets. Configuring and then passing true takes the short path,
// which only shows the element; passing true a second time finds the flag cleared and goes through
// the base class. Passing false clears it too, so a later appearance is not mistaken for the
// configured one.
void HTAppContainerViewController::willBeginTransitionToVisible(bool visible)
{
    const bool published = std::exchange(publishedForConfiguredLayout_, false);
    if (!visible || !published) {
        HTLayoutElementViewController::willBeginTransitionToVisible(visible);
        return;
    }
    containerView()->willBeginTransition();
    _activateDisplayLayoutElementIfPlaced();
}

void HTAppContainerViewController::_updateDisplayLayoutElement()
{
    // Until both the element and an application exist there is nothing to fill in, so scene
    // callbacks may call this early.
    const auto& element = _displayLayoutElement();
    if (!element || !application_)
        return;
    auto owner = delegate();
    element->updateWithBuilder([&](SHDisplayLayoutElement& layoutElement) {
        layoutElement.setUIApplicationElement(true);
        layoutElement.setBundleIdentifier(application_->bundleIdentifier());
        // No keyboard arbiter scene exists here to be paired with.
        layoutElement.setHasKeyboardFocus(false);
        // Asked last, so the delegate's values win over those set above.
        if (owner)
            owner->layoutElementViewControllerConfigureDisplayLayoutElement(*this, layoutElement);
    });
}

// A scene that is already invalid on arrival is stored as none, so the users of scene_ test only
// for null.
void HTAppContainerViewController::_configureWithScene(const std::shared_ptr<SHScene>& scene)
{
    // The published element comes from the layout, not from the scene: it has nothing to
    // republish when the scene comes.
    if (scene != scene_)
        scene_ = scene && scene->isValid() ? scene : nullptr;
}

// Only withdraws the element; showing it again is left to configuring and to
// willBeginTransitionToVisible. During a layout transition nothing happens even if the scene is
// backgrounded, and the end of the transition calls here once more.
void HTAppContainerViewController::_updateEffectiveLayoutElementVisibility()
{
    if (!scene_ || !monitor_)
        return;
    const int displayType = display() ? static_cast<int>(display()->type()) : 0;
    auto settings = monitor_->effectiveSceneSettings();
    if (!SHDisplayManager::sharedInstance()->isLayoutTransitioningForDisplayType(displayType) && settings &&
        settings->isBackgrounded())
        if (const auto& element = _displayLayoutElement())
            element->deactivate();
}

// Style 2 remains unless the element has the side role, no requester hides the grabber and the
// scene's client settings show a status bar. Then the status bar style decides: 1 gives 1, and any
// other value, such as 3, gives 0.
void HTAppContainerViewController::_updateSideSwitcherGrabber()
{
    int style = 2;
    const auto& element = layoutElement();
    if (element && element->role() == HTLayoutRoleSide && !isSideSwitcherGrabberHidden()) {
        auto client = scene_ ? scene_->clientSettings() : nullptr;
        if (client && !client->statusBarHidden())
            style = client->statusBarStyle() == 1 ? 1 : 0;
    }
    // The style is not worth loading a view for; viewWillLayoutSubviews works it out again once
    // there is one.
    if (isViewLoaded())
        appContainerView()->setSideSwitcherGrabberStyle(style);
}

// Holds nest per requester. If A hides twice and B once, the grabber returns after two releases by
// A and one by B. A release without a hold is ignored, and the view is updated only when the
// overall state flips.
void HTAppContainerViewController::setSideSwitcherGrabberHiddenForRequester(bool hidden, const void* requester)
{
    const bool wasHidden = isSideSwitcherGrabberHidden();
    if (hidden) {
        ++sideSwitcherHiddenRequesters_[requester];
    } else if (auto found = sideSwitcherHiddenRequesters_.find(requester); found != sideSwitcherHiddenRequesters_.end()) {
        // The entry goes away at zero because isSideSwitcherGrabberHidden tests whether the map is
        // empty, not the counts.
        if (--found->second == 0)
            sideSwitcherHiddenRequesters_.erase(found);
    }
    if (wasHidden != isSideSwitcherGrabberHidden())
        _updateSideSwitcherGrabber();
}

void HTAppContainerViewController::viewWillLayoutSubviews()
{
    HTLayoutElementViewController::viewWillLayoutSubviews();
    _updateSideSwitcherGrabber();
}

void HTAppContainerViewController::sceneMonitorSceneWasCreated(SHSceneMonitor&, const std::shared_ptr<SHScene>& scene)
{
    _configureWithScene(scene);
}

void HTAppContainerViewController::sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
    SHSceneMonitor&, const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneSettings>&)
{
    if (diff && (diff->containsKey(SHSceneSettings::kFrameKey) || diff->containsKey(SHSceneSettings::kLevelKey)))
        _updateDisplayLayoutElement();
}

void HTAppContainerViewController::sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(
    SHSceneMonitor&, const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneSettings>&)
{
    // A null diff counts as no change, as in the other two settings callbacks.
    if (diff && diff->containsKey(SHSceneSettings::kBackgroundedKey))
        _updateEffectiveLayoutElementVisibility();
}

void HTAppContainerViewController::sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
    SHSceneMonitor&, const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<FNObject>&)
{
    if (diff && (diff->containsKey(SHSceneClientSettings::kStatusBarStyleKey) ||
                 diff->containsKey(SHSceneClientSettings::kStatusBarHiddenKey)))
        _updateSideSwitcherGrabber();
}

// A second call does nothing. The delegate is cleared before invalidating, so that the monitor
// cannot call back into a controller that is being reset or destroyed.
void HTAppContainerViewController::_dropSceneMonitor()
{
    if (!monitor_)
        return;
    monitor_->setDelegate(nullptr);
    monitor_->invalidate();
    monitor_ = nullptr;
}

// Returns the controller to the unbound state, in which configuring accepts any application.
// Grabber holds stay until their requesters release them. The transition observation stays too,
// and does nothing while scene_ is null.
void HTAppContainerViewController::prepareForReuse()
{
    HTLayoutElementViewController::prepareForReuse();
    scene_ = nullptr;
    application_ = nullptr;
    sceneIdentifier_.clear();
    publishedForConfiguredLayout_ = false;
    if (isViewLoaded())
        appContainerView()->prepareForReuse();
    _dropSceneMonitor();
}

void HTAppContainerViewController::_observeDisplayLayoutTransitionEnd()
{
    // A scene backgrounded during a transition leaves the layout only once the transition is over.
    // Observed once for the controller's life: a controller waiting for reuse has no scene to look at.
    if (layoutTransitionObservation_)
        return;
    // The display type is fixed when the observation is made. The weak pointer keeps the stored
    // block from owning the controller.
    const int displayType = display() ? static_cast<int>(display()->type()) : 0;
    std::weak_ptr<HTAppContainerViewController> weakSelf =
        std::static_pointer_cast<HTAppContainerViewController>(shared_from_this());
    layoutTransitionObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        SHDisplayLayoutTransitionDidEndNotification, nullptr, nullptr,
        [weakSelf, displayType](const std::shared_ptr<FNNotification>& notification) {
            auto self = weakSelf.lock();
            // A notification without a display type reads as -1, which cannot be mistaken for the
            // 0 used when there is no display.
            if (self && notification->userInfo()[SHDisplayLayoutTransitionDisplayTypeKey].integerValue(-1) == displayType)
                self->_updateEffectiveLayoutElementVisibility();
        });
}

std::string HTAppContainerViewController::description() const
{
    const auto& element = layoutElement();
    return FNFormat("<%@: %p; sceneID = %@; layoutRole = %@; level = %d; displayMode = %@>", className(),
                    static_cast<const void*>(this), sceneIdentifier_, HTLayoutRoleDescription(element ? element->role() : 0).value_or("(null)"),
                    static_cast<int>(preferredLayoutLevel()), HTAppViewDisplayModeDescription(displayMode()));
}

void HTAppContainerViewController::_reportHolds(FNHoldReport& report) const
{
    // Requesters are known only by their address.
    const std::string holder = "HTAppContainerViewController " + sceneIdentifier_;
    // A requester holding twice is listed twice, so the report matches the number of releases
    // still due.
    for (const auto& [requester, count] : sideSwitcherHiddenRequesters_)
        for (int taken = 0; taken < count; ++taken)
            report.add("side switcher grabber hidden", FNFormat("%p", requester), holder);
}
