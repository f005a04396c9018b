/*
 * Moves the main display from one set of applications to another, or to the home screen, with one
 * chosen animation and an optional automatic picture in picture. _beginTransition notes why
 * applications leave and fixes when the picture in picture runs: order 0 before the animation, 1
 * alongside it, 2 after it. The hooks around the animation read that order, so they rely on
 * _beginTransition having run. _setupAnimation picks the controller from the request's entities
 * and settings, and _didComplete reports the end of activation and undoes what the transition
 * held.
 */
#include "workspace/HTAppToAppWorkspaceTransaction.h"

#include "animations/HTUIAnimationController.h"
#include "animations/HTUIAnimationDosidoTransitionController.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "animations/HTUIAnimationZoomUpApp.h"
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "animations/HTUIBootToHomescreenAnimationController.h"
#include "animations/HTUIBootToUserSetupAppZoomInAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "bulletins/HTBannerController.h"
#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWMutableSettings.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "workspace/HTAutoPiPWorkspaceTransaction.h"
#include "layout/HTDismissSideSwitcherAnimationController.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "switcher/HTUIDismissSwitcherAnimationController.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceCallInterruption.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <typeinfo>

namespace {

// Longer than this, a leaving application's own delay before its suspension animation is ignored.
constexpr double kLongestSuspensionAnimationDelay = 3.0;

// A request of another kind counts as unspecified, so the comparisons with a particular source
// below simply fail for it.
int appToAppSourceOf(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    return main ? main->source() : HTMainWorkspaceTransitionSourceUnspecified;
}

bool hasDeactivationSetting(const std::shared_ptr<HTWorkspaceEntity>& entity, int setting)
{
    return entity && entity->boolForDeactivationSetting(setting);
}

std::shared_ptr<HTMainDisplaySceneLayoutViewController> mainLayoutControllerOf(const std::shared_ptr<HTSceneLayoutViewController>& layout)
{
    return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(layout);
}

} // namespace

HTAppToAppWorkspaceTransaction::HTAppToAppWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTToAppsWorkspaceTransaction(std::move(request))
{
}

HTAppToAppWorkspaceTransaction::~HTAppToAppWorkspaceTransaction()
{
    // The block may hold a completion passed in from outside; dropping it keeps a picture in
    // picture that outlives this transaction from calling back.
    if (autoPiPTransaction_)
        autoPiPTransaction_->setCompletionBlock(nullptr);
}

bool HTAppToAppWorkspaceTransaction::_shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const
{
    // A failing picture in picture does not fail the switch itself; other children are judged by
    // the base class.
    return child != autoPiPTransaction_ && HTToAppsWorkspaceTransaction::_shouldFailForChildTransaction(child);
}

bool HTAppToAppWorkspaceTransaction::hasEntityToPiP() const
{
    // _beginTransition creates the picture in picture transaction for every transition, so its
    // existence proves nothing: only an entity in it means there is something to do.
    return autoPiPTransaction_ && autoPiPTransaction_->entityToPiP();
}

bool HTAppToAppWorkspaceTransaction::_canBeInterrupted() const
{
    // An animation that has ended has nothing left to disturb: a launch that hangs after it must
    // still be interruptible.
    const auto& animation = animationController();
    if (!animation || animation->isFinishedAnimating() || animation->isReasonableMomentToInterrupt())
        return true;
    // A launch gives way to a home press at any moment, whatever it waits for: the way home takes
    // the zoom back from where it stands.
    auto ui = HTUIController::sharedInstanceIfExists();
    return ui && ui->isHandlingHomeButtonPress() && std::dynamic_pointer_cast<HTUIAnimationZoomUpApp>(animation);
}

bool HTAppToAppWorkspaceTransaction::shouldRestoreHearthContentOnCleanup() const
{
    // Set in _beginTransition when a leaving application carries the app-to-app gesture setting.
    // Such a gesture that ends on the home screen skips the restoring; one that ends in another
    // application follows the base class.
    if (deactivatingAppFromAppToAppGesture_ && isGoingToLauncher())
        return false;
    return HTToAppsWorkspaceTransaction::shouldRestoreHearthContentOnCleanup();
}

void HTAppToAppWorkspaceTransaction::_synchronizeWithSceneUpdates()
{
    HTToAppsWorkspaceTransaction::_synchronizeWithSceneUpdates();
    // One leaving application that behaves like the phone is enough to clear the interrupted lock,
    // so the search stops at the first.
    for (const auto& entity : fromApplications())
        if (entity->application() && entity->application()->behavesLikePhone()) {
            HTWorkspaceSetLockInterrupted(false);
            break;
        }
}

void HTAppToAppWorkspaceTransaction::_beginTransition()
{
    // Either flag is raised by a single leaving application, whatever the others say. They are
    // read later, in the choice of animation and in the clean-up.
    for (const auto& entity : fromApplications()) {
        if (entity->boolForDeactivationSetting(HTDeactivationSettingAppToAppSystemGesture))
            deactivatingAppFromAppToAppGesture_ = true;
        if (entity->boolForDeactivationSetting(HTDeactivationSettingAppForceQuitFromSwitcher))
            appQuitFromSwitcher_ = true;
    }
    if (autoPiPTransaction_) {
        // The block goes before the interruption, so that ending the earlier picture in picture
        // cannot run a completion belonging to the earlier transition.
        autoPiPTransaction_->setCompletionBlock(nullptr);
        if (autoPiPTransaction_->isRunning())
            autoPiPTransaction_->interruptWithReason("NewTransition");
    }
    autoPiPTransaction_ = std::make_shared<HTAutoPiPWorkspaceTransaction>(transitionRequest());
    pipDuringSwitchTransitionCompletion_ = nullptr;
    pipDuringSwitchTransitionRunning_ = false;
    // A fade-in waits until after the animation (2) wherever the transition leads. Any other style
    // runs first (0) on the way to the home screen, and together with the animation (1) on the way
    // to an application.
    if (autoPiPTransaction_->transitionStyle() == HTAutoPiPTransitionStyleFadeIn)
        autoPIPTransitionOrder_ = 2;
    else
        autoPIPTransitionOrder_ = isGoingToLauncher() ? 0 : 1;
}

std::uint32_t HTAppToAppWorkspaceTransaction::_serialOverlayPreDismissalOptions() const
{
    // The class is final, so its exact type tells it: a cast would search the whole class tree of
    // any other controller, the launch zoom's among them.
    const auto& controller = animationController();
    // With no controller every option bit stays set.
    if (!controller)
        return ~std::uint32_t(0);
    // Through a reference to a polymorphic object, typeid gives the type of the actual object and
    // not the declared base.
    const auto& object = *controller;
    // Clears the two lowest bits and keeps the rest, giving 0xFFFFFFFC.
    if (typeid(object) == typeid(HTUIDismissSwitcherAnimationController))
        return ~std::uint32_t(0) & ~std::uint32_t(3);
    return ~std::uint32_t(0);
}

bool HTAppToAppWorkspaceTransaction::_hasPreAnimationTasks() const
{
    return hasEntityToPiP() && autoPIPTransitionOrder_ == 0;
}

void HTAppToAppWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::function<void()> completion)
{
    // The completion is not called on this path, so a caller has to ask _hasPreAnimationTasks
    // before waiting for it.
    if (!_hasPreAnimationTasks())
        return;
    // Set before the child is added, so that a picture in picture that ends at once still reports
    // back.
    autoPiPTransaction_->setCompletionBlock(std::move(completion));
    addChildTransaction(autoPiPTransaction_);
}

bool HTAppToAppWorkspaceTransaction::_hasPostAnimationTasks() const
{
    // Order 1 counts although its picture in picture starts with the animation: it may last
    // longer, and the transition has to wait for its end.
    return hasEntityToPiP() && (autoPIPTransitionOrder_ == 1 || autoPIPTransitionOrder_ == 2);
}

void HTAppToAppWorkspaceTransaction::_performPostAnimationTasksWithCompletion(std::function<void()> completion)
{
    // With order 1 nothing is started here, only waited for. While the picture in picture runs,
    // the completion is parked for the block set in _animationWillBegin; if it has already ended,
    // the completion is posted to the main queue, so it does not run inside this call.
    if (autoPIPTransitionOrder_ == 1) {
        // Once the picture in picture that ran during the animation has ended.
        if (pipDuringSwitchTransitionRunning_)
            pipDuringSwitchTransitionCompletion_ = std::move(completion);
        else
            FNQueue::main()->async(std::move(completion));
    } else if (autoPIPTransitionOrder_ == 2 && autoPiPTransaction_) {
        // With order 2 the picture in picture starts only now, and its end is what completes the
        // post-animation tasks.
        autoPiPTransaction_->setCompletionBlock(std::move(completion));
        addChildTransaction(autoPiPTransaction_);
    } else if (completion) {
        // Nothing to wait for, so the completion runs directly, within this call.
        completion();
    }
}

void HTAppToAppWorkspaceTransaction::_animationWillBegin(bool willAnimate)
{
    const auto to = toApplications();
    if (willAnimate) {
        // The two flags record that the applications were told of an animation. _didComplete and
        // _animationDidFinish send the matching end calls only when they are set, which keeps the
        // calls paired.
        animatedActivation_ = true;
        for (const auto& entity : to)
            if (entity->application())
                entity->application()->willAnimateActivation();
        animatedDeactivation_ = true;
        for (const auto& entity : deactivatingApplications())
            if (entity->application())
                entity->application()->willAnimateDeactivation(true);
    }
    if (hasEntityToPiP() && autoPIPTransitionOrder_ == 1) {
        // Raised before the child is added. Were it raised afterwards, a picture in picture that
        // ended at once would leave it true, and the completion parked by
        // _performPostAnimationTasksWithCompletion would never run.
        pipDuringSwitchTransitionRunning_ = true;
        // This transaction owns the picture in picture transaction, which holds the block; a
        // strong pointer in the block would close a cycle and keep both alive.
        std::weak_ptr<HTAppToAppWorkspaceTransaction> weakSelf =
            std::static_pointer_cast<HTAppToAppWorkspaceTransaction>(shared_from_this());
        autoPiPTransaction_->setCompletionBlock([weakSelf] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // Lowered first, so that post-animation tasks asked for from here on no longer park
            // their completion. The exchange empties the parked one, so it is posted at most once.
            self->pipDuringSwitchTransitionRunning_ = false;
            if (auto completion = std::exchange(self->pipDuringSwitchTransitionCompletion_, nullptr))
                FNQueue::main()->async(std::move(completion));
        });
        addChildTransaction(autoPiPTransaction_);
    }
}

void HTAppToAppWorkspaceTransaction::_animationDidRevealApplication()
{
    // The assertion is given up when the application becomes visible, without waiting for the
    // animation to finish.
    _relinquishResignActiveAssertion();
}

void HTAppToAppWorkspaceTransaction::_animationDidFinish()
{
    // Does nothing when no animation was announced, or when the end has already been reported.
    // Only the leaving applications hear of it here; the arriving ones are told in _didComplete.
    if (!animatedDeactivation_)
        return;
    animatedDeactivation_ = false;
    for (const auto& entity : deactivatingApplications())
        if (entity->application())
            entity->application()->didAnimateDeactivation();
}

void HTAppToAppWorkspaceTransaction::_handleApplicationDidNotChange(const std::shared_ptr<HTWorkspaceApplication>& application)
{
    bool fromBanner = false;
    // One application opened from a banner is enough to dismiss the banner. The base class handles
    // the unchanged application in either case.
    for (const auto& entity : toApplications())
        fromBanner = fromBanner || entity->boolForActivationSetting(HTActivationSettingFromBanner);
    if (fromBanner)
        if (auto banners = HTBannerController::sharedInstanceIfExists())
            banners->dismissBannerWithAnimationReason(true, 1);
    HTToAppsWorkspaceTransaction::_handleApplicationDidNotChange(application);
}

void HTAppToAppWorkspaceTransaction::_handleApplicationUpdateScenesTransactionFailed(
    const std::shared_ptr<HTApplicationSceneUpdateTransaction>&)
{
    const auto& animation = animationController();
    // Only an animation that has not started yet is stopped, since it could be waiting for scenes
    // that will not come. One already moving is left to run.
    if (animation && animation->waitingToStart()) {
        animation->interruptWithReason("scene update failed");
        _cleanUpAfterAnimation();
    }
}

// Reached both from a failed scene update and from completion, so it can run twice in one
// transition and each step has to bear repeating. It drops the picture in picture's callback but
// does not interrupt the picture in picture.
void HTAppToAppWorkspaceTransaction::_cleanUpAfterAnimation()
{
    _clearAnimation();
    if (autoPiPTransaction_)
        autoPiPTransaction_->setCompletionBlock(nullptr);
    performToAppStateCleanup();
}

void HTAppToAppWorkspaceTransaction::_didComplete()
{
    // Sent only if _animationWillBegin announced an animated activation.
    if (animatedActivation_)
        for (const auto& entity : toApplications())
            if (entity->application())
                entity->application()->didAnimateActivation();
    _cleanUpAfterAnimation();
    // Lifts the hold that the choice of animation places on icon rotation when applications come
    // to the front. The reason string must be the same in both places, here the class name, for
    // the two calls to match.
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->setAllowIconRotationForReason(true, className());
    HTToAppsWorkspaceTransaction::_didComplete();
}

bool HTAppToAppWorkspaceTransaction::_fromAppWantsLiveContentForDosido() const
{
    // A picture in picture running alongside the animation takes its application from the screen
    // while it moves, so live content is used without looking at the activation settings.
    if (hasEntityToPiP() && autoPIPTransitionOrder_ == 1)
        return true;
    for (const auto& entity : toApplications())
        if (entity->boolForActivationSetting(HTActivationSettingAnimatePreviousWithoutPNG))
            return true;
    return false;
}

std::string HTAppToAppWorkspaceTransaction::debugDescription() const
{
    // fromApplications is called through a non-const pointer, though the list is only read for the
    // description.
    auto self = const_cast<HTAppToAppWorkspaceTransaction*>(this);
    FNValue::Array from;
    for (const auto& entity : self->fromApplications())
        from.push_back(entity->description());
    const auto& animation = animationController();
    return HTToAppsWorkspaceTransaction::debugDescription() +
           FNFormat("\n\tfromApps = %@\n\tanimation = %@", FNValue(std::move(from)).description(),
                    animation ? animation->description() : std::string("(null)"));
}

// The choice of the animation.

std::shared_ptr<HTUIAnimationController> HTAppToAppWorkspaceTransaction::_setupAnimation()
{
    // Has to come first: this call also works out whether a pinned side switcher is showing, which
    // the next test reads.
    auto chosen = _setupAnimationFromTo(fromApplications(), toApplications());
    if (performingDosidoWithPinnedSideSwitcherVisible_) {
        auto dismissal = std::make_shared<HTDismissSideSwitcherAnimationController>(transitionRequest());
        // With a main animation, the side switcher's dismissal becomes something its start depends
        // on; without one, the dismissal is the whole animation.
        if (chosen)
            chosen->_prependStartTransactionDependency(dismissal);
        else
            chosen = dismissal;
    }
    return chosen;
}

std::shared_ptr<HTUIAnimationController> HTAppToAppWorkspaceTransaction::_dismissSwitcherAnimationController()
{
    // The switcher receives the display item named in the arriving primary entity's activation
    // settings, or an empty value when there is no primary entity, as on the way home.
    auto primary = _transitionContext().entityForLayoutRole(HTLayoutRolePrimary);
    return std::make_shared<HTUIDismissSwitcherAnimationController>(
        transitionRequest(), primary ? primary->objectForActivationSetting(HTActivationSettingMainSceneDisplayItem) : FNValue(), false);
}

void HTAppToAppWorkspaceTransaction::_adjustSuspensionDelayAndOrientationForLeavingApplication(
    const std::shared_ptr<HTWorkspaceApplication>& fromApp)
{
    if (fromApp) {
        auto settings = fromApp->deactivationSettings();
        // Missing settings count as no delay. A delay of 2.0 is applied again as a setting of its
        // own; 3.0 still passes, because the comparison is strict; 4.5 is logged and not applied.
        double delay = settings ? settings->objectForSetting(HTDeactivationSettingAppAnimationDelay).doubleValue() : 0;
        if (delay > kLongestSuspensionAnimationDelay) {
            FNLogError("Ignoring too long suspension animation delay %f for %@", delay, fromApp);
            delay = 0;
        }
        if (delay > 0) {
            auto adjusted = std::make_shared<GWMutableSettings>();
            adjusted->setObjectForSetting(FNValue(delay), HTDeactivationSettingAppAnimationDelay);
            fromApp->applyDeactivationSettings(adjusted);
        }
    }
    // Done even when no application leaves, so the orientation is up to date before an animation
    // to the home screen is made.
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->updateNativeOrientation();
}

void HTAppToAppWorkspaceTransaction::_closeFoldersNotShowingApplication(const std::shared_ptr<HTWorkspaceApplication>& fromApp)
{
    auto icons = HTIconController::sharedInstance();
    auto folder = icons ? icons->openFolder() : nullptr;
    // Without a leaving application there is no icon to look for, and an open folder stays as it
    // is.
    if (!folder || !fromApp || !fromApp->application())
        return;
    auto icon = icons->model()->leafIconForIdentifier(fromApp->application()->iconIdentifier());
    // The folder stays open only if it holds the leaving application's icon, so that a zoom down
    // can end on it. An application with no icon in the model closes the folder too.
    if (!icon || !folder->indexPathForIcon(icon))
        icons->closeFolderAnimated(false);
}

bool HTAppToAppWorkspaceTransaction::_openFolderShowsIconOfEntity(const std::shared_ptr<HTWorkspaceEntity>& primary,
                                                                 const std::shared_ptr<HTWorkspaceApplication>& toApp) const
{
    auto icons = HTIconController::sharedInstance();
    auto folder = icons ? icons->openFolder() : nullptr;
    // With no folder open, nothing covers the icon and a zoom can start from it.
    if (!folder)
        return true;
    // The icon named by the activation setting wins over the application's own, since the launch
    // may have come from a different icon.
    const FNValue leaf = primary ? primary->objectForActivationSetting(HTActivationSettingFromIconWithLeafIdentifier) : FNValue();
    std::optional<std::string> identifier;
    if (auto text = leaf.asString())
        identifier = *text;
    else if (toApp && toApp->application())
        identifier = toApp->application()->iconIdentifier();
    auto icon = identifier ? icons->model()->leafIconForIdentifier(identifier) : nullptr;
    // False when the icon is unknown or lies outside the open folder; the caller then chooses a
    // dosido instead of a zoom.
    return icon && folder->indexPathForIcon(icon);
}

std::shared_ptr<HTUIAnimationController> HTAppToAppWorkspaceTransaction::_setupAnimationFromTo(const Applications& from,
                                                                                             const Applications& to)
{
    auto& context = _transitionContext();
    auto request = transitionRequest();
    // True when at most one application is on each side. Moving from one application to two makes
    // it false, which rules out case A.
    const bool single = from.size() <= 1 && to.size() <= 1;
    auto newPrimary = context.entityForLayoutRole(HTLayoutRolePrimary);
    // Null when the previous primary entity is something other than an application, so the checks
    // on fromApp below also cover the home screen and the switcher.
    auto fromApp = HTSafeCast<HTWorkspaceApplication>(context.previousEntityForLayoutRole(HTLayoutRolePrimary));
    auto toApp = HTSafeCast<HTWorkspaceApplication>(newPrimary);
    const bool boot = newPrimary && newPrimary->boolForActivationSetting(HTActivationSettingFromBoot);
    const bool disabled = context.animationDisabled();
    const bool fromMain = isFromMainSwitcher();
    const bool fromSide = isFromSideSwitcher();
    auto layout = mainLayoutControllerOf(layoutController());

    // A: the same applications stay. The main switcher staying counts too (a rotation that waited
    // behind its coming in): the application held under it is not launched again, and a zoom from
    // its icon would leave the home screen styled for it once the switcher went.
    const bool switcherStays = fromMain && isGoingToMainSwitcher();
    if (single && !toAndFromAppsDiffer() && !boot && (!fromMain || switcherStays) && !fromSide) {
        // The only animation for unchanged applications is a rotation, and it needs a known
        // orientation and an application capable of mosaic. Otherwise null is returned and nothing
        // animates.
        const bool rotates = context.interfaceOrientation() != 0 && fromApp && fromApp->application() &&
                             fromApp->application()->isMosaicCapable();
        if (rotates && !disabled && layout)
            return layout->animationControllerForRotatingWithTransitionRequest(request);
        return nullptr;
    }

    // B: to the home screen.
    if (to.empty()) {
        // Leaves before the delay and orientation are touched: a system gesture gets no animation
        // from here.
        if (hasDeactivationSetting(fromApp, HTDeactivationSettingAppViaSystemGesture))
            return nullptr;
        // Runs ahead of the remaining exits, so the orientation is updated even when the screen is
        // locked or animation is disabled.
        _adjustSuspensionDelayAndOrientationForLeavingApplication(fromApp);
        // Tested before the disabled flag and the lock, so a start-up to the home screen gets its
        // animation despite either.
        if (boot)
            return std::make_shared<HTUIBootToHomescreenAnimationController>(request);
        auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
        if (disabled || (lockScreen && lockScreen->isUILocked()))
            return nullptr;
        // Placed before the forced-quit test: quitting an application while coming from the
        // switcher still animates the switcher away, and only other forced quits go without
        // animation.
        if (fromMain)
            return _dismissSwitcherAnimationController();
        if (appQuitFromSwitcher_)
            return nullptr;
        // The folder is settled before any home screen animation is built, because the zoom's
        // target depends on which icons are showing.
        _closeFoldersNotShowingApplication(fromApp);
        // Going back by breadcrumb slides across with direction 1 instead of zooming down to an
        // icon.
        if (appToAppSourceOf(request) == HTMainWorkspaceTransitionSourceBreadcrumb)
            return std::make_shared<HTUIAnimationDosidoTransitionController>(request, 1, _fromAppWantsLiveContentForDosido());
        if (!fromApp)
            return nullptr;
        auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(request);
        // A zoom driven by a system gesture is made steppable, using its own animation settings.
        if (appToAppSourceOf(request) == HTMainWorkspaceTransitionSourceSystemGesture)
            zoom->enableSteppingWithAnimationSettings(zoom->animationSettings());
        // The layout controller, when there is one, wraps the zoom in a composed animation;
        // without it the bare zoom is used.
        return layout ? layout->composedAnimationControllerForZoomingDownWithTransitionRequestUsing(request, zoom) : zoom;
    }

    // C: applications come to the front.
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->setAllowIconRotationForReason(false, className());
    if (disabled || (newPrimary && (newPrimary->boolForActivationSetting(HTActivationSettingNoAnimate) ||
                                    newPrimary->boolForActivationSetting(HTActivationSettingFromSystemGesture))))
        return nullptr;
    // With several applications on either side, one leaving from a role other than the primary
    // counts as well. With at most one on each side, only a previous primary application does; a
    // lone side application going is treated like a launch from home.
    const bool somethingLeaves = fromApp || (!single && !from.empty());
    if (somethingLeaves) {
        if (fromMain)
            return _dismissSwitcherAnimationController();
        // The same or an analogous application stays primary, so only the arrangement changes and
        // the layout controller animates it. Without a layout controller there is no animation.
        if (toApp && fromApp && (toApp == fromApp || HTWorkspaceEntityIsAnalogous(toApp, fromApp)))
            return layout ? layout->animationControllerForTransitionRequest(request) : nullptr;
        auto previousSide = context.previousEntityForLayoutRole(HTLayoutRoleSide);
        auto fromState = layout ? std::dynamic_pointer_cast<HTMainDisplayLayoutState>(layout->_transitioningFromLayoutState()) : nullptr;
        // True only if the side held the switcher and the layout being left had it pinned.
        // _setupAnimation reads this afterwards and adds the side switcher's dismissal.
        performingDosidoWithPinnedSideSwitcherVisible_ =
            previousSide && previousSide->identifier() == std::optional<std::string>(HTSideSwitcherLayoutIdentifier) && fromState &&
            fromState->sideAppPresentationStyle() == HTSideAppPresentationStylePinned;
        const bool reversed = newPrimary && newPrimary->boolForActivationSetting(HTActivationSettingReverseAnimation);
        // Normally 2, and 1 when reversed. A breadcrumb turns this round: 1 normally, 2 when
        // reversed, so both settings together give the same direction as neither.
        int direction = reversed ? 1 : 2;
        if (newPrimary && newPrimary->boolForActivationSetting(HTActivationSettingFromBreadcrumb))
            direction = reversed ? 2 : 1;
        auto dosido = std::make_shared<HTUIAnimationDosidoTransitionController>(request, direction, _fromAppWantsLiveContentForDosido());
        return layout ? layout->composedAnimationControllerForDosidoWithTransitionRequestUsing(request, dosido) : dosido;
    }
    // Nothing leaves from here on. Starting up into the setup application has its own zoom, except
    // for a login user, who falls through to the usual launch; with no session or user known, the
    // setup zoom is used.
    if (boot && toApp && toApp->application() && toApp->application()->isSetup()) {
        auto hearth = Hearth::sharedApplicationIfExists();
        auto sessions = hearth ? hearth->userSessionController() : nullptr;
        auto user = sessions ? sessions->user() : nullptr;
        if (!user || !user->isLoginUser())
            return std::make_shared<HTUIBootToUserSetupAppZoomInAnimationController>(request);
    }
    if (!fromMain || isGoingToMainSwitcher()) {
        const bool fromSearch = newPrimary && newPrimary->boolForActivationSetting(HTActivationSettingFromSearchView);
        // A zoom needs an icon in view to start from. A launch from search, or with a folder open
        // that lacks the icon, gets the dosido below instead.
        if (!fromSearch && _openFolderShowsIconOfEntity(newPrimary, toApp)) {
            auto zoom = std::make_shared<HTUIAnimationZoomUpAppFromHome>(request);
            return layout ? layout->composedAnimationControllerForZoomingUpWithTransitionRequestUsing(request, zoom) : zoom;
        }
        return std::make_shared<HTUIAnimationDosidoTransitionController>(request);
    }
    // Reached only when coming from the main switcher and leaving it, with no previous primary
    // application.
    return _dismissSwitcherAnimationController();
}
