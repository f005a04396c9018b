/*
 * Zooms the application's picture back to the home screen by choosing an icon animator and driving
 * it from fraction 1, or less after a cut-short launch, to 0. Preparation restores the home
 * content, builds the animator and sets its start pose; the animate step runs it and gives its
 * timing to the wallpaper and the fake status bar; cleanup releases it before the base class
 * cleans up. A process-wide note, left when a launch zoom is cut short, carries the start pose to
 * the next zoom home.
 */
#include "animations/HTUIAnimationZoomDownAppToHome.h"

#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTIconAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "settings/HTCenterAppSuspendSettings.h"
#include "settings/HTCrossfadeAppSuspendSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A launch zoom cut short, waiting for the zoom home that follows it at once.
struct CutShortLaunch {
    // Compared with the bundle identifier of the application going home, so a note about another
    // application is not used.
    std::string bundleIdentifier;
    float fraction = 1;
    // Uptime in seconds at the cut.
    double when = 0;
};

// Longer than this after the cut, a zoom home is another matter and starts from the full screen.
constexpr double kCutShortLaunchValidSeconds = 1.0;

// The single pending note, empty when no launch was cut short. It is allocated once and not
// deleted, so no destructor runs on it at exit.
std::optional<CutShortLaunch>& cutShortLaunch()
{
    static auto* launch = new std::optional<CutShortLaunch>;
    return *launch;
}

const FNProcessStateReset kResetCutShortLaunch([] { cutShortLaunch().reset(); });

// Takes the note out whatever the outcome, so it serves one zoom at most. With 0.4 noted at uptime
// 100.0, a zoom of the same application at 100.6 starts from 0.4, while one at 101.5, or of
// another application, starts from 1.
float takeStartFraction(const std::shared_ptr<HTApplication>& application)
{
    auto cut = std::exchange(cutShortLaunch(), std::nullopt);
    if (!cut || !application || cut->bundleIdentifier != application->bundleIdentifier() ||
        FNClock::current().uptime() - cut->when > kCutShortLaunchValidSeconds)
        return 1.0f;
    return cut->fraction;
}

} // namespace

void HTUIAnimationZoomDownAppToHome::noteLaunchZoomCutShortAtFraction(const std::string& bundleIdentifier, float fraction)
{
    // A later cut replaces an earlier one, and a fraction outside 0 to 1 is clamped, so 1.2 is
    // kept as 1.
    cutShortLaunch() = CutShortLaunch{bundleIdentifier, std::clamp(fraction, 0.0f, 1.0f), FNClock::current().uptime()};
}

void HTUIAnimationZoomDownAppToHome::prepareZoom()
{
    // The home screen's content comes back under the picture; the icon animator places the picture.
    HTUIController::sharedInstance()->restoreContentUpdatingStatusBar(_shouldUpdateStatusBarOnContentRestore());
    auto application = _deactivatingApplication();
    auto icons = HTIconController::sharedInstance();
    auto icon = application && icons && icons->model()
                    ? icons->model()->leafIconForIdentifier(application->iconIdentifier())
                    : nullptr;
    auto folder = icons ? icons->_currentFolderController() : nullptr;
    auto animations = HTPrototypeController::sharedInstance()->rootSettings()->rootAnimationSettings();
    // Reduced motion is tested first, so it gets the fade even when the icon is on the page shown.
    if (HTReduceMotionEnabled()) {
        iconAnimator_ = std::make_shared<HTIconFadeAnimator>(folder, viewToAnimate());
        iconAnimator_->setSettings(animations->reducedMotionSettings());
    } else if (folder && icon && folder->isDisplayingIcon(icon)) {
        auto crossfade = std::make_shared<HTCrossfadeIconZoomAnimator>(folder, viewToAnimate(), icon);
        crossfade->setSettings(animations->crossfadeSuspendSettings());
        crossfade->setPerformsTrueCrossfade(application && application->isTranslucent());
        crossfade->setMasksCorners(true);
        iconAnimator_ = crossfade;
    } else {
        iconAnimator_ = std::make_shared<HTCenterAppIconZoomAnimator>(folder, viewToAnimate());
        iconAnimator_->setSettings(animations->centerSuspendSettings());
    }
    iconAnimator_->prepare();
    // The pose is set on a prepared animator, and the note is used up here for all three kinds of
    // animator.
    iconAnimator_->setFraction(takeStartFraction(application));
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomDownAppToHome::animateZoomWithCompletion(ZoomCompletion completion)
{
    iconAnimator_->animateToFractionAfterDelayWithCompletion(0.0f, animationSettings()->delay(), std::move(completion));
    // The wallpaper and status bar take their timing from the animator's central factory, so they
    // keep pace with the picture. Without a factory the status bar step is skipped and the
    // deactivation's own settings are returned.
    auto factory = iconAnimator_->centralAnimationFactory();
    _animateWallpaperWithFactory(factory);
    if (factory)
        _animateFakeStatusBarWithDurationDelay(factory->duration(), factory->settings() ? factory->settings()->delay() : 0);
    return factory ? factory->effectiveSettings() : animationSettings();
}

void HTUIAnimationZoomDownAppToHome::cleanupZoom()
{
    // There is no animator if the zoom was not prepared.
    if (iconAnimator_)
        iconAnimator_->cleanup();
    HTUIAnimationZoomDownApp::cleanupZoom();
}
