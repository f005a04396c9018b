/*
 * Replaces the plain scaling of a launch with an icon animator that moves the home screen's icons
 * and the application's picture together. prepareZoom picks the animator and sets it to fraction
 * 0, and animateZoomWithCompletion drives it to 1, with the wallpaper and the fake status bar
 * following the animator's own factory. cleanupZoom, called before the crossfade to the live view,
 * hands the wallpaper style to a lasting priority. _cleanupAnimation notes how far a launch cut
 * short had come before it takes the animator down.
 */
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "toolkit/PWStatusBar.h"

#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "animations/HTIconZoomAnimator.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "core/HTUIController.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "settings/HTCenterAppLaunchSettings.h"
#include "settings/HTCrossfadeAppLaunchSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceApplication.h"

HTUIAnimationZoomUpAppFromHome::~HTUIAnimationZoomUpAppFromHome()
{
    // The animator is shared and may outlive this object; without a delegate it has nobody here
    // left to report to.
    if (iconAnimator_)
        iconAnimator_->setDelegate(nullptr);
}

void HTUIAnimationZoomUpAppFromHome::iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>&)
{
    // Without its animator the zoom cannot go on, so the launch ends as failed unless an end was
    // already reported.
    noteDependencyDidInvalidate();
}

void HTUIAnimationZoomUpAppFromHome::prepareZoom()
{
    auto entity = activatingApp();
    auto application = entity ? entity->application() : nullptr;
    auto icons = HTIconController::sharedInstance();
    std::optional<std::string> leaf;
    if (entity) {
        const FNValue fromIcon = entity->objectForActivationSetting(HTActivationSettingFromIconWithLeafIdentifier);
        // The activation may name the icon it came from; if that setting is not a string, the icon
        // is looked up by the bundle identifier.
        leaf = fromIcon.isString() ? fromIcon.stringValue() : entity->bundleIdentifier();
    }
    auto icon = icons && icons->model() ? icons->model()->leafIconForIdentifier(leaf) : nullptr;
    auto folder = icons ? icons->_currentFolderController() : nullptr;
    const int orientation = folder ? folder->orientation() : 1;

    FNSize size = containerView() ? containerView()->bounds().size : FNSize{};
    // Orientations 3 and 4 lie on their side, so a container of 768 by 1024 is passed on as 1024
    // by 768.
    if (orientation == 3 || orientation == 4)
        std::swap(size.width, size.height);
    const FNRect frame = PWWindowConvertRectFromOrientationToOrientation(viewToAnimate()->frame(), 1, orientation, size);
    auto wrapper = std::make_shared<HTOrientationTransformWrapperView>(frame);
    wrapper->setContainerOrientation(orientation);
    wrapper->addContentView(viewToAnimate());

    auto animations = HTPrototypeController::sharedInstance()->rootSettings()->rootAnimationSettings();
    // Reduced motion is tested first, so it applies even when the icon is on display. Otherwise
    // the picture grows out of the icon only if the current folder is displaying it and the frame
    // has a size; in the remaining cases it grows from the centre.
    if (animationTransition() == HTUIAnimationZoomUpTransitionReducedMotionFade) {
        iconAnimator_ = std::make_shared<HTIconFadeAnimator>(folder, wrapper);
        iconAnimator_->setSettings(animations->reducedMotionSettings());
    } else if (folder && icon && folder->isDisplayingIcon(icon) && frame.size.width > 0 && frame.size.height > 0) {
        // A picture without size cannot morph out of the icon: it grows from the centre instead.
        auto crossfade = std::make_shared<HTCrossfadeIconZoomAnimator>(folder, wrapper, icon);
        crossfade->setSettings(animations->crossfadeLaunchSettings());
        crossfade->setPerformsTrueCrossfade(application && application->isTranslucent());
        crossfade->setMasksCorners(true);
        iconAnimator_ = crossfade;
    } else {
        iconAnimator_ = std::make_shared<HTCenterAppIconZoomAnimator>(folder, wrapper);
        iconAnimator_->setSettings(animations->centerLaunchSettings());
    }
    // shared_from_this requires that a shared pointer already owns this object. The delegate is
    // set before prepare, so an invalidation during it is heard too.
    iconAnimator_->setDelegate(std::static_pointer_cast<HTUIAnimationZoomUpAppFromHome>(shared_from_this()));
    iconAnimator_->prepare();
    iconAnimator_->setFraction(0);
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomUpAppFromHome::animateZoomWithCompletion(ZoomCompletion completion)
{
    const double delay = animationDelay();
    // The animator's settings govern the length of the zoom here, and only the delay comes from
    // the activation. prepareZoom must have run, since the animator is used without a null check.
    iconAnimator_->animateToFractionAfterDelayWithCompletion(1.0f, delay, std::move(completion));
    auto factory = iconAnimator_->centralAnimationFactory();
    auto wallpaper = HTWallpaperController::sharedInstance();
    // A split layout takes the home screen's wallpaper to style 2 under the zoom.
    if (activatingApps().size() > 1)
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(2, 4, 1, factory);
    if (auto application = _activatingApplication())
        wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(application->wallpaperStyle(),
                                                                                     application->bundleIdentifier(), 2, factory);
    auto parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
    // An animator without a factory gives a duration of 0 here and settings of duration 0 at the
    // end.
    parameters->setDuration(factory ? factory->duration() : 0);
    parameters->setDelay(delay);
    parameters->setCurve(6);
    parameters->setAnimationFactory(factory);
    HTUIController::sharedInstance()->animateFakeStatusBarWithParametersTransition(parameters, appStatusBarTransitionInfo());
    _noteTargetInterfaceOrientation();
    return factory ? factory->effectiveSettings() : GWAnimationSettings::settingsWithDuration(0);
}

void HTUIAnimationZoomUpAppFromHome::cleanupZoom()
{
    if (auto zoom = std::dynamic_pointer_cast<HTIconZoomAnimator>(iconAnimator_))
        zoom->cleanupZoom();
    if (auto application = _activatingApplication()) {
        auto wallpaper = HTWallpaperController::sharedInstance();
        // The style is set at priority 1 before it is removed at priority 2, so the application
        // keeps a style throughout and the wallpaper does not fall back in between.
        wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(application->wallpaperStyle(),
                                                                                     application->bundleIdentifier(), 1, nullptr);
        wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(application->bundleIdentifier(), 2,
                                                                                        crossfadeAnimationFactory());
    }
}

// The fraction has to be read before the animator is cleaned up; without an animator the launch
// counts as cut short at 0. A zoom that ran to its end leaves no note.
void HTUIAnimationZoomUpAppFromHome::_cleanupAnimation()
{
    // Cut short on its way (home pressed, above all): the way back starts where the picture stands.
    if (auto application = _activatingApplication(); application && !finishedZooming())
        HTUIAnimationZoomDownAppToHome::noteLaunchZoomCutShortAtFraction(application->bundleIdentifier(),
                                                                         iconAnimator_ ? iconAnimator_->presentationFraction() : 0);
    if (iconAnimator_)
        iconAnimator_->cleanup();
    // Undoes the style a split layout set at priority 4. It runs for single applications as well,
    // without asking whether one was set.
    HTWallpaperController::sharedInstance()->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(4, 1, nullptr);
    HTUIAnimationZoomUpApp::_cleanupAnimation();
}
