/*
 * Switches the displayed wallpaper between the lock screen (variant 0) and the home screen
 * (variant 1), and keeps its views in line with named reasons to hide, suspend or rasterize. A
 * request changes a collection of reasons or a counter, and an update method then derives the
 * state of the views from those fields. Callbacks from a wallpaper view are matched to the
 * variants it serves, then passed on to observers and blur views. The window, the container and
 * the observer collections exist only after initialise(), which needs an object already owned by a
 * shared pointer.
 */
#include "wallpaper/HTWallpaperController.h"

#include "core/HTCommon.h"
#include "core/HTSecureWindow.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNWeakCollection.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransaction.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperSettings.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "hearthfoundation/HTFWallpaperParallaxSettings.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "core/Hearth.h"

#include <algorithm>
#include <mutex>

namespace {

// The function-local static is built on first use, so the slot is ready even for code that runs
// while the globals of other source files are being constructed. It is returned by reference so
// that callers can fill or empty it.
std::shared_ptr<HTWallpaperController>& sharedSlot()
{
    static std::shared_ptr<HTWallpaperController> controller;
    return controller;
}

// std::exchange empties the slot before retire() receives the old controller, so code that looks
// for the shared controller during the retirement no longer finds the one going away.
const FNProcessStateReset kResetSharedWallpaperController([] { FNProcessState::retire(std::exchange(sharedSlot(), nullptr)); });

// Adds the reason once; whether it was new.
bool addReason(std::vector<std::string>& reasons, const std::string& reason)
{
    if (std::find(reasons.begin(), reasons.end(), reason) != reasons.end())
        return false;
    reasons.push_back(reason);
    return true;
}

// Tells whether the reason was held, so that an end without a begin can be ignored. Entries are
// unique, so a reason is not counted: "A" added twice and removed once is gone.
bool removeReason(std::vector<std::string>& reasons, const std::string& reason)
{
    return std::erase(reasons, reason) > 0;
}

// Held by a variant switch from its start until both of its animations have ended.
constexpr const char* kSettingVariantReason = "settingVariant";
constexpr const char* kScreenIsBlankedReason = "ScreenIsBlanked";
// Names two separate holds, one among this controller's animation reasons and one in PWView's
// motion effect suspension. Begin and end must pass the same string to match.
constexpr const char* kBatterySaverReason = "HTWallpaperViewBatterySaverReason";

} // namespace

HTWallpaperController::HTWallpaperController(int orientation, int variant)
    : orientation_(orientation), initialVariant_(variant)
{
}

HTWallpaperController::~HTWallpaperController()
{
    // Other owners may keep these views alive after the controller, so they must not go on
    // pointing at it.
    for (const auto& view : {lockscreenWallpaperView_, homescreenWallpaperView_, sharedWallpaperView_})
        if (view) {
            view->setDelegate(nullptr);
            view->setInternalObserver(nullptr);
        }
    _endBlurMotionEffectSuspension();
    // This hold was taken through a static PWView call and does not end with the object. Without
    // the matching end, motion effects would stay suspended after the controller is gone.
    if (batterySaverActive_)
        PWView::_endSuspendingMotionEffectsForReason(kBatterySaverReason);
}

std::shared_ptr<HTWallpaperController> HTWallpaperController::sharedInstance()
{
    std::shared_ptr<HTWallpaperController>& controller = sharedSlot();
    // The slot is filled before initialise() runs, so a nested sharedInstance() call during the
    // start-up gets this same object instead of building a second one. The arguments are
    // orientation 1 and the home screen variant.
    if (!controller) {
        controller = std::make_shared<HTWallpaperController>(1, 1);
        controller->initialise();
    }
    return controller;
}

std::shared_ptr<HTWallpaperController> HTWallpaperController::sharedInstanceIfExists()
{
    return sharedSlot();
}

void HTWallpaperController::_resetSharedInstanceForTesting()
{
    sharedSlot().reset();
}

std::shared_ptr<HTWallpaperController> HTWallpaperController::makeForTesting(int orientation, int variant)
{
    // This instance is not put into the shared slot, so sharedInstance() would still create its
    // own.
    auto controller = std::make_shared<HTWallpaperController>(orientation, variant);
    controller->initialise();
    return controller;
}

std::shared_ptr<HTWallpaperController> HTWallpaperController::self()
{
    // Works only while a shared pointer owns the controller; in the constructor or destructor
    // shared_from_this() throws std::bad_weak_ptr. This is why the start-up is a separate step
    // after make_shared.
    return std::static_pointer_cast<HTWallpaperController>(shared_from_this());
}

void HTWallpaperController::initialise()
{
    // The order of the start-up matters: window and container first, then observer collections and
    // style infos, then the wallpaper load and the variant. setVariant() reaches the container's
    // layer without a null check, by way of the rasterization update.
    HTWallpaperServer::sharedInstance()->setDelegate(self());
    activeOrientationSource_ = 0;
    // -1 equals neither variant, so the setVariant() call below does not take its "already
    // displayed" exit and carries out a full switch for 0 as well as for 1.
    displayedVariant_ = -1;
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    root->wallpaperSettings()->addKeyObserver(self());
    HTFWallpaperViewSetParallaxSettingsOnce(root->parallaxSettings()->lockscreenWallpaperSettings(),
                                            root->parallaxSettings()->homescreenWallpaperSettings());

    auto screen = PWScreen::mainScreen();
    wallpaperWindow_ = std::make_shared<HTSecureWindow>(screen, "Wallpaper");
    wallpaperWindow_->setWindowLevel(PWWindowLevelNormal - 3);
    // White 0 with alpha 1 is opaque black, which is what shows where the wallpaper views are
    // hidden or partly faded.
    wallpaperWindow_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
    wallpaperWindow_->setHidden(false);
    wallpaperWindow_->setUserInteractionEnabled(false);

    wallpaperContainerView_ = std::make_shared<PWView>(wallpaperWindow_->bounds());
    // Matches the container's cached bitmap, used once _updateRasterizationState() turns
    // rasterizing on, to the pixels of the screen. Without a main screen the scale falls back to
    // 1.
    wallpaperContainerView_->layer()->setRasterizationScale(screen ? screen->scale() : 1);
    wallpaperContainerView_->setClipsToBounds(true);
    wallpaperWindow_->addSubview(wallpaperContainerView_);

    // Needed before any wallpaper change is handled, since the handlers call allObjects() on these
    // collections without a null check.
    lockscreenObservers_ = std::make_shared<FNWeakCollection<HTWallpaperObserver>>();
    homescreenObservers_ = std::make_shared<FNWeakCollection<HTWallpaperObserver>>();
    homescreenWallpaperScale_ = lockscreenWallpaperScale_ = 1;
    lockscreenOnlyWallpaperAlpha_ = 1;
    homescreenLightForegroundBlurImageDisplayRect_.reset();

    coordinator_ = std::make_shared<HTWallpaperControllerCoordinator>(self());
    homescreenStyleInfo_ = std::make_shared<HTWallpaperStyleInfo>();
    lockscreenStyleInfo_ = std::make_shared<HTWallpaperStyleInfo>();
    _initialisePreviewCache();

    _updateWallpaperForLocationsWithCompletion(HTFWallpaperLocationBoth,
                                               [] { _HTFWallpaperPostExternalChangeNotificationBecauseIAmHearth(); });
    setVariant(initialVariant_);
    _checkForComposedWallpapersAtLaunch();

    auto center = FNNotificationCenter::defaultCenter();
    // The handlers keep only a weak pointer and lock it for each notification. They neither extend
    // the controller's life nor run once it has been destroyed.
    std::weak_ptr<HTWallpaperController> weak = self();
    auto observe = [&](const char* name, std::function<void(const std::shared_ptr<HTWallpaperController>&,
                                                            const std::shared_ptr<FNNotification>&)> handler) {
        center->addObserverForName(weak, name, nullptr, nullptr,
                                   [weak, handler](const std::shared_ptr<FNNotification>& notification) {
                                       if (auto controller = weak.lock())
                                           handler(controller, notification);
                                   });
    };
    // Blanking adds its own reason to both variants and unblanking takes back just that one. A
    // variant that is also hidden for another reason therefore stays hidden when the screen comes
    // back.
    observe(HTBlankScreenStateChangeNotification, [](const auto& controller, const auto&) {
        const bool blanked = HTIsScreenBlanked();
        controller->_setWallpaperHiddenVariantReason(blanked, 0, kScreenIsBlankedReason);
        controller->_setWallpaperHiddenVariantReason(blanked, 1, kScreenIsBlankedReason);
    });
    observe("PWMotionEffectsEnabledDidChangeNotification", [](const auto& controller, const auto&) {
        controller->wallpaperConfigurationManager()->regenerateStaticWallpaperThumbnailImages();
    });
    // Handled like a new wallpaper on both variants: cached blur images are dropped, observers are
    // told and the blur views are updated.
    observe(PWAccessibilityReduceTransparencyStatusDidChangeNotification, [](const auto& controller, const auto&) {
        controller->_handleWallpaperChangedForVariant(0);
        controller->_handleWallpaperChangedForVariant(1);
    });
    observe(HTBatterySaverModeDidChangeNotification,
            [](const auto& controller, const auto&) { controller->batterySaverModeChanged(); });
    observe("HTSignificantTimeChangedNotification", [](const auto& controller, const auto& notification) {
        controller->_noteSignificantTimeChanged(notification->userInfo());
    });
}

std::shared_ptr<PWWindow> HTWallpaperController::_window() const
{
    return wallpaperWindow_;
}

double HTWallpaperController::windowLevel() const
{
    return wallpaperWindow_->windowLevel();
}

void HTWallpaperController::setWindowLevel(double level)
{
    wallpaperWindow_->setWindowLevel(level);
}

std::shared_ptr<HTFWallpaperConfigurationManager> HTWallpaperController::wallpaperConfigurationManager()
{
    if (!wallpaperConfigurationManager_) {
        // The field is set before setDelegate(), so a nested call finds the manager already there.
        // As the delegate comes from self(), the first call cannot be made from the constructor or
        // destructor.
        wallpaperConfigurationManager_ = std::make_shared<HTFWallpaperConfigurationManager>();
        wallpaperConfigurationManager_->setDelegate(self());
    }
    return wallpaperConfigurationManager_;
}

std::shared_ptr<HTFWallpaperView> HTWallpaperController::_wallpaperViewForVariant(int variant) const
{
    if (sharedWallpaperView_)
        return sharedWallpaperView_;
    if (variant == 0)
        return lockscreenWallpaperView_;
    if (variant == 1)
        return homescreenWallpaperView_;
    return nullptr;
}

bool HTWallpaperController::viewServesVariant(const HTFWallpaperView* view, int variant) const
{
    // Null has to be rejected first: an absent lock or home screen view is null too and would
    // compare equal. A view that has been replaced matches no pointer, so its late callbacks are
    // ignored. A shared view serves both variants, and callers looping over 0 and 1 do their work
    // twice for it.
    if (!view)
        return false;
    if (view == sharedWallpaperView_.get())
        return true;
    return variant == 0 ? view == lockscreenWallpaperView_.get() : view == homescreenWallpaperView_.get();
}

std::shared_ptr<HTWallpaperEffectView> HTWallpaperController::effectViewForVariant(int variant) const
{
    auto info = wallpaperStyleInfoForVariant(variant);
    // Null when the variant has no style info as well as when the info has no effect view, so
    // callers have to check.
    return info ? info->wallpaperEffectView() : nullptr;
}

// Variants.

void HTWallpaperController::setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
    int newVariant, const std::shared_ptr<GWUIAnimationFactory>& outFactory,
    const std::shared_ptr<GWUIAnimationFactory>& inFactory, std::function<void()> completion)
{
    // Here the completion runs before the call returns and nothing is animated, so a caller must
    // not count on being called back later.
    if (newVariant == displayedVariant_) {
        if (completion)
            completion();
        return;
    }
    // Worked out from the new variant instead of read from displayedVariant_, which is -1 at the
    // first switch. Going to 1 always treats 0 as the side to fade out.
    const int oldVariant = newVariant == 0 ? 1 : 0;
    // Has to change before the calls below, because the rasterization and hiding updates read it
    // to pick the view and the set of reasons.
    displayedVariant_ = newVariant;
    suspendColorSamplingForReason(kSettingVariantReason);
    _beginDisallowRasterizationBlock();

    auto newInfo = wallpaperStyleInfoForVariant(newVariant);
    const HTWallpaperStyleTransitionState newState = newInfo ? newInfo->styleTransitionState()
                                                             : HTWallpaperStyleTransitionState{};
    // When the new style needs motion effects suspended, an existing suspension is carried through
    // the switch instead of being lifted and taken again.
    const bool keepMotionSuspension = HTWallpaperStyleTransitionStateNeedsMotionEffectSuspension(newState);

    std::weak_ptr<HTWallpaperController> weak = self();
    // Shared by the completions of the two animations, which may end in either order. The first
    // raises it to 1 and returns; the second raises it to 2 and runs the clean-up.
    auto halvesDone = std::make_shared<int>(0);
    auto done = [weak, newState, halvesDone, completion = std::move(completion)] {
        if (++*halvesDone < 2)
            return;
        // If the controller has been destroyed in the meantime, the caller's completion is not
        // called either.
        auto controller = weak.lock();
        if (!controller)
            return;
        // Gives back what the start of the switch took, and only then calls the caller, who thus
        // sees the settled state.
        controller->resumeColorSamplingForReason(kSettingVariantReason);
        controller->_endDisallowRasterizationBlock();
        controller->_updateBlurMotionEffectSuspensionForState(newState);
        if (completion)
            completion();
    };

    auto newEffectView = effectViewForVariant(newVariant);
    auto oldEffectView = effectViewForVariant(oldVariant);
    // Made visible at alpha 0, so that the incoming animation can fade it up from nothing.
    if (newEffectView) {
        newEffectView->setHidden(false);
        newEffectView->setAlpha(0);
    }

    std::shared_ptr<HTFWallpaperView> incoming;
    std::shared_ptr<HTFWallpaperView> outgoing;
    if (sharedWallpaperView_) {
        // The one view stays, but hide reasons are kept per variant, so a switch can change
        // whether it should be hidden.
        _updateWallpaperHidden();
        _updateWallpaperParallax();
        sharedWallpaperView_->setVariantWithAnimationFactory(newVariant, inFactory);
    } else {
        incoming = newVariant == 0 ? lockscreenWallpaperView_ : homescreenWallpaperView_;
        outgoing = newVariant == 0 ? homescreenWallpaperView_ : lockscreenWallpaperView_;
        // Goes beneath its siblings in the container, so the incoming view fades in over it.
        if (outgoing)
            wallpaperContainerView_->sendSubviewToBack(outgoing);
        if (incoming) {
            incoming->setHidden(false);
            incoming->setAlpha(0);
        }
        // An opaque effect view already covers the outgoing wallpaper, so dropping it at once is
        // not seen. Otherwise it fades together with the effect view in the animation below.
        if (outgoing && oldEffectView && oldEffectView->currentTransitionStateIsOpaque())
            outgoing->setAlpha(0);
    }
    if (!keepMotionSuspension)
        _endBlurMotionEffectSuspension();

    // The blocks capture copies of the shared pointers, so the views they touch stay alive until
    // the animation ends even if the controller replaces its own.
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        outFactory,
        [oldEffectView, outgoing] {
            if (oldEffectView)
                oldEffectView->setAlpha(0);
            if (outgoing)
                outgoing->setAlpha(0);
        },
        [oldEffectView, outgoing, incoming, done](bool) {
            if (oldEffectView)
                oldEffectView->setHidden(true);
            // Hiding waits for the end of the fade; done earlier, it would cut the fade short.
            if (outgoing) {
                outgoing->setHidden(true);
                outgoing->prepareToDisappear();
            }
            if (incoming)
                incoming->prepareToAppear();
            done();
        });

    // The home screen fades up to full alpha, the lock screen to its stored one: with
    // lockscreenOnlyWallpaperAlpha_ at 0.4, a switch to variant 0 ends at 0.4.
    const double target = newVariant == 1 ? 1.0 : lockscreenOnlyWallpaperAlpha_;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        inFactory,
        [this, newEffectView, incoming, target, newVariant] {
            if (newEffectView)
                newEffectView->setAlpha(1);
            // Under an opaque effect view the wallpaper stays at alpha 0 during the fade, and the
            // completion raises it to the target when it can no longer be seen coming in.
            if (incoming && !(newEffectView && newEffectView->currentTransitionStateIsOpaque()))
                incoming->setAlpha(target);
            // A shared view has a single zoom for both variants. A scale that was set while the
            // other variant was displayed takes effect here.
            if (sharedWallpaperView_)
                sharedWallpaperView_->setZoomFactor(newVariant == 1 ? homescreenWallpaperScale_ : lockscreenWallpaperScale_);
            // The unit rectangle shows the whole picture, undoing a crop left by
            // setLockscreenWallpaperContentsRect().
            for (const auto& view : {homescreenWallpaperView_, lockscreenWallpaperView_, sharedWallpaperView_})
                if (view)
                    view->setContentsRect(FNRect::make(0, 0, 1, 1));
        },
        [incoming, target, done](bool) {
            if (incoming)
                incoming->setAlpha(target);
            done();
        });
}

// Appearance.

void HTWallpaperController::setHomescreenWallpaperScale(double scale)
{
    // With reduced motion the stored scale is 1 and the requested one is not kept: after asking
    // for 1.2, later switches still use 1 until the scale is set again.
    homescreenWallpaperScale_ = HTReduceMotionEnabled() ? 1.0 : scale;
    if (homescreenWallpaperView_)
        homescreenWallpaperView_->setZoomFactor(homescreenWallpaperScale_);
    // While the lock screen is displayed, a shared view keeps the lock screen's zoom. The new
    // value is just stored, and the next switch to variant 1 applies it.
    if (sharedWallpaperView_ && displayedVariant_ == 1)
        sharedWallpaperView_->setZoomFactor(homescreenWallpaperScale_);
}

void HTWallpaperController::setLockscreenWallpaperScale(double scale)
{
    lockscreenWallpaperScale_ = HTReduceMotionEnabled() ? 1.0 : scale;
    if (lockscreenWallpaperView_)
        lockscreenWallpaperView_->setZoomFactor(lockscreenWallpaperScale_);
    if (sharedWallpaperView_ && displayedVariant_ == 0)
        sharedWallpaperView_->setZoomFactor(lockscreenWallpaperScale_);
}

void HTWallpaperController::setLockscreenWallpaperContentsRect(const FNRect& rect)
{
    // The rectangle is not stored. Without a fitting view it has no effect, and the next variant
    // switch resets it.
    if (lockscreenWallpaperView_)
        lockscreenWallpaperView_->setContentsRect(rect);
    if (sharedWallpaperView_ && displayedVariant_ == 0)
        sharedWallpaperView_->setContentsRect(rect);
}

void HTWallpaperController::setLockscreenOnlyWallpaperAlpha(double alpha)
{
    // Stored before the check for a view, so a value set while there is no separate lock screen
    // view still becomes the target of a later switch to variant 0. Out-of-range input is clamped:
    // 1.4 becomes 1 and -0.2 becomes 0.
    lockscreenOnlyWallpaperAlpha_ = std::clamp(alpha, 0.0, 1.0);
    if (!lockscreenWallpaperView_)
        return;
    if (!PWView::_isInAnimationBlock()) {
        lockscreenWallpaperView_->setAlpha(lockscreenOnlyWallpaperAlpha_);
        return;
    }
    // Keeps the container from being rasterized while its content fades. Each call opens its own
    // block and closes it in its completion, so with overlapping fades rasterizing stays off until
    // the last one ends.
    _beginDisallowRasterizationBlock();
    std::weak_ptr<HTWallpaperController> weak = self();
    auto view = lockscreenWallpaperView_;
    const double value = lockscreenOnlyWallpaperAlpha_;
    PWView::animateWithDurationAnimationsCompletion(0, [view, value] { view->setAlpha(value); }, [weak](bool) {
        if (auto controller = weak.lock())
            controller->_endDisallowRasterizationBlock();
    });
}

// Reasons.

void HTWallpaperController::beginRequiringWithReason(const std::string& reason)
{
    // The result can be ignored: a repeated reason is not added again, and the update below
    // changes nothing when the views already are in the right state.
    addReason(requireWallpaperReasons_, reason);
    _updateWallpaperHidden();
}

void HTWallpaperController::endRequiringWithReason(const std::string& reason)
{
    // An end without a matching begin stops here, before any effect view is rebuilt.
    if (!removeReason(requireWallpaperReasons_, reason))
        return;
    // Hidden styles were masked while the reason was held.
    _updateEffectViewForVariantWithFactory(0, nullptr);
    _updateEffectViewForVariantWithFactory(1, nullptr);
    // Hide reasons count again only once the last requiring reason is gone: with "A" and "B" held,
    // ending "A" leaves the wallpaper shown.
    _updateWallpaperHidden();
}

void HTWallpaperController::applySuspensions()
{
    // Both flags are derived afresh from their reasons, so the same method serves the suspend and
    // resume calls of either kind.
    const bool sampling = suspendColorSamplingReasons_.empty();
    const bool animation = suspendWallpaperAnimationReasons_.empty();
    for (const auto& view : {lockscreenWallpaperView_, homescreenWallpaperView_, sharedWallpaperView_})
        if (view) {
            view->setContinuousColorSamplingEnabled(sampling);
            view->setWallpaperAnimationEnabled(animation);
        }
}

void HTWallpaperController::suspendColorSamplingForReason(const std::string& reason)
{
    // Only the first reason changes the views. With "A" then "B" suspended, "A" turns sampling
    // off; resuming "A" does nothing, and resuming "B" turns it on again. The size test relies on
    // the reason having been added just before it.
    if (addReason(suspendColorSamplingReasons_, reason) && suspendColorSamplingReasons_.size() == 1)
        applySuspensions();
}

void HTWallpaperController::resumeColorSamplingForReason(const std::string& reason)
{
    if (removeReason(suspendColorSamplingReasons_, reason) && suspendColorSamplingReasons_.empty())
        applySuspensions();
}

void HTWallpaperController::suspendWallpaperAnimationForReason(const std::string& reason)
{
    // insert().second is false for a reason already held, so a repeated suspend does not touch the
    // views.
    if (suspendWallpaperAnimationReasons_.insert(reason).second && suspendWallpaperAnimationReasons_.size() == 1)
        applySuspensions();
}

void HTWallpaperController::resumeWallpaperAnimationForReason(const std::string& reason)
{
    if (suspendWallpaperAnimationReasons_.erase(reason) && suspendWallpaperAnimationReasons_.empty())
        applySuspensions();
}

void HTWallpaperController::setDisallowsRasterizationForVariantWithReason(bool flag, int variant,
                                                                         const std::string& reason)
{
    // Without this check the choice below would file a reason for any other variant under the home
    // screen.
    if (variant != 0 && variant != 1)
        return;
    auto& reasons = variant == 0 ? disallowRasterizationReasonsLockVariant_ : disallowRasterizationReasonsHomeVariant_;
    const bool changed = flag ? reasons.insert(reason).second : reasons.erase(reason) > 0;
    if (changed)
        _updateRasterizationState();
}

void HTWallpaperController::_beginDisallowRasterizationBlock()
{
    // Blocks nest. Only the step from 0 to 1 here, and from 1 to 0 at the end, can change the
    // outcome, so the steps between skip the update.
    if (disallowRasterizationBlockCount_++ == 0)
        _updateRasterizationState();
}

void HTWallpaperController::_endDisallowRasterizationBlock()
{
    // A surplus end would take the count to -1. As _updateRasterizationState() tests for exactly
    // 0, rasterizing would then stay off.
    FN_ASSERT(disallowRasterizationBlockCount_ >= 1, "unpaired disallowRastrizationBlock decrement");
    if (--disallowRasterizationBlockCount_ == 0)
        _updateRasterizationState();
}

void HTWallpaperController::_updateRasterizationState()
{
    const auto& reasons = displayedVariant_ == 0 ? disallowRasterizationReasonsLockVariant_
                                                 : disallowRasterizationReasonsHomeVariant_;
    auto view = _activeWallpaperView();
    // All four conditions must hold: no open block, no reason against the displayed variant, an
    // active view, and that view's own wish. A single reason is enough to turn rasterizing off.
    const bool rasterize =
        disallowRasterizationBlockCount_ == 0 && reasons.empty() && view && view->wantsRasterization();
    const auto& layer = wallpaperContainerView_->layer();
    // The layer is touched only when the value differs, so callers can run this update as often as
    // they like.
    if (layer->shouldRasterize() != rasterize)
        layer->setShouldRasterize(rasterize);
}

bool HTWallpaperController::_isVariantHiddenForReasons(int variant) const
{
    const auto& reasons = variant == 0 ? hideLockscreenWallpaperReasons_ : hideHomescreenWallpaperReasons_;
    // One requiring reason outweighs the hide reasons of both variants. Those stay stored and
    // apply again when the requirement ends.
    return requireWallpaperReasons_.empty() && !reasons.empty();
}

void HTWallpaperController::_setWallpaperHiddenVariantReason(bool hidden, int variant, const std::string& reason)
{
    auto& reasons = variant == 0 ? hideLockscreenWallpaperReasons_ : hideHomescreenWallpaperReasons_;
    if (hidden)
        reasons.insert(reason);
    else
        reasons.erase(reason);
    // A reason for the variant that is not displayed is recorded but changes no view now, since
    // the update looks only at the displayed one.
    _updateWallpaperHidden();
}

void HTWallpaperController::_updateWallpaperHidden()
{
    // Before the first switch displayedVariant_ is -1, which is read as the home screen here.
    const bool toHide = _isVariantHiddenForReasons(displayedVariant_ == 0 ? 0 : 1);
    const bool hiddenNow = (sharedWallpaperView_ && sharedWallpaperView_->isHidden()) ||
                           (displayedVariant_ == 0 && lockscreenWallpaperView_ && lockscreenWallpaperView_->isHidden()) ||
                           (displayedVariant_ == 1 && homescreenWallpaperView_ && homescreenWallpaperView_->isHidden());
    auto lockEffect = effectViewForVariant(0);
    auto homeEffect = effectViewForVariant(1);
    // Acts only when the wanted state and the present one differ. Hiding covers the views and
    // effect views of both variants.
    if (toHide && !hiddenNow) {
        for (const auto& view : {sharedWallpaperView_, lockscreenWallpaperView_, homescreenWallpaperView_})
            if (view)
                view->setHidden(true);
        for (const auto& effect : {lockEffect, homeEffect})
            if (effect)
                effect->setHidden(true);
    } else if (!toHide && hiddenNow) {
        // Showing brings back only the displayed variant. The other variant's views stay hidden
        // until a switch to it makes them visible.
        if (sharedWallpaperView_)
            sharedWallpaperView_->setHidden(false);
        if (displayedVariant_ == 0) {
            if (lockscreenWallpaperView_)
                lockscreenWallpaperView_->setHidden(false);
            if (lockEffect)
                lockEffect->setHidden(false);
        }
        if (displayedVariant_ == 1) {
            if (homescreenWallpaperView_)
                homescreenWallpaperView_->setHidden(false);
            if (homeEffect)
                homeEffect->setHidden(false);
        }
    }
}

// Live wallpapers.

std::shared_ptr<HTFWallpaperView> HTWallpaperController::flickerWallpaperView() const
{
    // Looks at the lock screen's own view before the shared one; the two update methods below
    // prefer the shared view.
    if (std::dynamic_pointer_cast<HTFFlickerWallpaperView>(lockscreenWallpaperView_))
        return lockscreenWallpaperView_;
    if (std::dynamic_pointer_cast<HTFFlickerWallpaperView>(sharedWallpaperView_))
        return sharedWallpaperView_;
    return nullptr;
}

void HTWallpaperController::updateFlickerWallpaperForLockedState()
{
    // A shared view is chosen even when it is of another kind; the cast then gives null and
    // nothing is switched.
    auto view = std::dynamic_pointer_cast<HTFFlickerWallpaperView>(sharedWallpaperView_ ? sharedWallpaperView_
                                                                                        : lockscreenWallpaperView_);
    if (view)
        view->switchToFlickerMode(false);
}

bool HTWallpaperController::updateFlickerWallpaperForUnlockedState()
{
    auto view = std::dynamic_pointer_cast<HTFFlickerWallpaperView>(sharedWallpaperView_ ? sharedWallpaperView_
                                                                                        : lockscreenWallpaperView_);
    // A playback state other than 0 leaves the view's mode alone and returns false. Every other
    // case returns true, including the one where there is no flicker view to switch.
    if (view && view->flickerPlaybackState() != 0)
        return false;
    if (view)
        view->switchToFlickerMode(true);
    return true;
}

void HTWallpaperController::batterySaverModeChanged()
{
    auto shell = Hearth::sharedApplicationIfExists();
    // Without a running shell the mode counts as off.
    const bool active = shell && shell->isBatterySaverModeActive();
    // Makes begin and end alternate. Without this check, a repeated notification with the same
    // state could take PWView's suspension twice or end one that is not held.
    if (active == batterySaverActive_)
        return;
    batterySaverActive_ = active;
    if (active) {
        if (HTFWallpaperLoggingEnabled())
            FNLog("Disabling dynamic wallpapers and parallax for battery saver mode");
        suspendWallpaperAnimationForReason(kBatterySaverReason);
        PWView::_beginSuspendingMotionEffectsForReason(kBatterySaverReason);
    } else {
        if (HTFWallpaperLoggingEnabled())
            FNLog("Re-enabling dynamic wallpapers and parallax for battery saver mode");
        resumeWallpaperAnimationForReason(kBatterySaverReason);
        PWView::_endSuspendingMotionEffectsForReason(kBatterySaverReason);
    }
}

// Observers.

std::shared_ptr<FNWeakCollection<HTWallpaperObserver>> HTWallpaperController::observersForVariant(int variant) const
{
    // Every variant other than 0 gets the home screen's collection, which is why adding and
    // removing check the variant first.
    return variant == 0 ? lockscreenObservers_ : homescreenObservers_;
}

void HTWallpaperController::addObserverForVariant(const std::shared_ptr<HTWallpaperObserver>& observer, int variant)
{
    if (variant == 0 || variant == 1)
        observersForVariant(variant)->add(observer);
}

void HTWallpaperController::removeObserverForVariant(const std::shared_ptr<HTWallpaperObserver>& observer, int variant)
{
    if (variant == 0 || variant == 1)
        observersForVariant(variant)->remove(observer);
}

void HTWallpaperController::_handleWallpaperChangedForVariant(int variant)
{
    // The cached blur goes before the observers hear of the change, so one that asks for it from
    // within its callback cannot be handed the old wallpaper's picture.
    if (variant == 1) {
        homescreenLightForegroundBlurImage_.reset();
        homescreenLightForegroundBlur_.reset();
        homescreenLightForegroundBlurImageDisplayRect_.reset();
    }
    _dropKeptFakeBlurImagesForVariant(variant);
    // Taken once, so both rounds reach the same observers even if a callback adds or removes one.
    // Every observer gets the "will" call before the first "did" call.
    const auto observers = observersForVariant(variant)->allObjects();
    for (const auto& observer : observers)
        observer->wallpaperWillChangeForVariant(variant);
    for (const auto& observer : observers)
        observer->wallpaperDidChangeForVariant(variant);
    _reconfigureBlurViewsForVariant(variant);
    _updateBlurImagesForVariant(variant);
}

void HTWallpaperController::_handleWallpaperLegibilitySettingsChangedForVariant(
    const std::shared_ptr<_PWLegibilitySettings>& settings, int variant)
{
    // The picture itself is unchanged, so kept blur images stay and the blur views are only
    // reconfigured.
    for (const auto& observer : observersForVariant(variant)->allObjects())
        observer->wallpaperLegibilitySettingsDidChangeForVariant(settings, variant);
    _reconfigureBlurViewsForVariant(variant);
}

void HTWallpaperController::_handleWallpaperGeometryChangedForVariant(int variant)
{
    // While changes are being coalesced, the variant is only noted as a bit and no observer is
    // told. Two changes of the same variant leave one bit; one change of each leaves both.
    if (coalescingGeometryChanges_) {
        locationsWithCoalescedGeometryChanges_ |= HTFWallpaperLocationForVariant(variant);
        return;
    }
    // Only the cached rectangle depends on geometry here; the blurred image itself is kept.
    if (variant == 1)
        homescreenLightForegroundBlurImageDisplayRect_.reset();
    _dropKeptFakeBlurImagesForVariant(variant);
    for (const auto& observer : observersForVariant(variant)->allObjects())
        observer->wallpaperGeometryDidChangeForVariant(variant);
}

// Callbacks.

void HTWallpaperController::wallpaperViewDidInvalidateBlurs(const std::shared_ptr<HTFWallpaperView>& view)
{
    for (int variant : {0, 1})
        if (viewServesVariant(view.get(), variant)) {
            // Kept images are dropped before the update, so it cannot pick up a blur that is no
            // longer valid.
            _dropKeptFakeBlurImagesForVariant(variant);
            _updateBlurImagesForVariant(variant);
        }
    // New blurs are shown with the rest of the frame, never ahead of it.
    LYTransaction::setLowLatency(false);
}

void HTWallpaperController::wallpaperViewDidInvalidateGeometry(const std::shared_ptr<HTFWallpaperView>& view)
{
    for (int variant : {0, 1})
        if (viewServesVariant(view.get(), variant))
            _handleWallpaperGeometryChangedForVariant(variant);
}

void HTWallpaperController::wallpaperViewDidChangeZoomFactor(const std::shared_ptr<HTFWallpaperView>& view, double)
{
    // The factor passed in is not used; the blur views of each variant served by the view are
    // reconfigured.
    for (int variant : {0, 1})
        if (viewServesVariant(view.get(), variant))
            _reconfigureBlurViewsForVariant(variant);
}

void HTWallpaperController::wallpaperViewDidChangeWantsRasterization(const std::shared_ptr<HTFWallpaperView>&)
{
    // Computed from the active view, not from the view that reported, so a change in a view that
    // is not displayed leaves the container as it is.
    _updateRasterizationState();
}

void HTWallpaperController::providerLegibilitySettingsChanged(const std::shared_ptr<HTFLegibilitySettingsProvider>& provider)
{
    auto view = std::dynamic_pointer_cast<HTFWallpaperView>(provider);
    // Only wallpaper views are of interest; legibility changes from other kinds of provider end
    // here.
    if (!view)
        return;
    for (int variant : {0, 1})
        if (viewServesVariant(view.get(), variant))
            _handleWallpaperLegibilitySettingsChangedForVariant(view->legibilitySettings(), variant);
}

void HTWallpaperController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    // Neither the settings object nor the key is examined, so a change of one value updates the
    // blurs of both variants.
    _updateBlurImagesForVariant(0);
    _updateBlurImagesForVariant(1);
}

// Description.

std::shared_ptr<GWDescriptionBuilder> HTWallpaperController::succinctDescriptionBuilder() const
{
    return GWDescriptionBuilder::builderWithObject(this);
}

std::shared_ptr<GWDescriptionBuilder> HTWallpaperController::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->setActiveMultilinePrefix(prefix);
    builder->appendInt(orientation_, "interfaceOrientation");
    builder->appendBodySectionWithName("HomeScreen", prefix, [&] {
        builder->appendString(homescreenStyleInfo_ ? homescreenStyleInfo_->descriptionWithMultilinePrefix(prefix + "\t")
                                                   : "(null)",
                              "StyleInfo");
        // Only the home screen section lists delay reasons, since style changes are delayed for
        // that variant alone.
        FNValue::Array reasons;
        for (const std::string& reason : homescreenStyleChangeDelayReasons_)
            reasons.emplace_back(reason);
        builder->appendArraySection(reasons, "homescreenStyleChangeDelayReasons", true);
    });
    builder->appendBodySectionWithName("LockScreen", prefix, [&] {
        builder->appendString(lockscreenStyleInfo_ ? lockscreenStyleInfo_->descriptionWithMultilinePrefix(prefix + "\t")
                                                   : "(null)",
                              "StyleInfo");
    });
    builder->appendObject(coordinator_, "mosaicCoordinator");
    // Reads the field and not the accessor, so that describing the controller does not create the
    // manager.
    builder->appendObject(wallpaperConfigurationManager_, "wallpaperConfigurationManager");
    return builder;
}

void HTWallpaperController::_reportHolds(FNHoldReport& report) const
{
    // Called through the source registered in holdSource_. It only reads, and lists each open
    // reason under the label of its collection, so a reason that was never ended can be traced to
    // its name.
    report.addEach("wallpaper required", requireWallpaperReasons_);
    report.addEach("wallpaper color sampling suspended", suspendColorSamplingReasons_);
    report.addEach("wallpaper animation suspended", suspendWallpaperAnimationReasons_);
    report.addEach("home screen wallpaper hidden", hideHomescreenWallpaperReasons_);
    report.addEach("lock screen wallpaper hidden", hideLockscreenWallpaperReasons_);
    report.addEach("home screen wallpaper rasterization disallowed", disallowRasterizationReasonsHomeVariant_);
    report.addEach("lock screen wallpaper rasterization disallowed", disallowRasterizationReasonsLockVariant_);
    report.addEach("home screen style changes delayed", homescreenStyleChangeDelayReasons_);
    // The default style is the resting one; every other priority is a request someone must take back.
    for (const int variant : {HTFWallpaperVariantLockScreen, HTFWallpaperVariantHomeScreen}) {
        const auto& info = variant == HTFWallpaperVariantHomeScreen ? homescreenStyleInfo_ : lockscreenStyleInfo_;
        if (!info)
            continue;
        // The bool pointer is left unnamed because the loop does not ask to stop early.
        info->enumerateValidPrioritiesUsingBlock([&](int priority, bool*) {
            if (priority != HTWallpaperStylePriorityDefault)
                report.add(HTFStringForWallpaperVariant(variant) + " screen style priority",
                           HTStringFromWallpaperStylePriority(priority));
        });
    }
}
