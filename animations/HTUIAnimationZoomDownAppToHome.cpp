#include "animations/HTUIAnimationZoomDownAppToHome.h"

#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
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
    iconAnimator_->setFraction(1.0f);
}

std::shared_ptr<const GWAnimationSettings> HTUIAnimationZoomDownAppToHome::animateZoomWithCompletion(ZoomCompletion completion)
{
    iconAnimator_->animateToFractionAfterDelayWithCompletion(0.0f, animationSettings()->delay(), std::move(completion));
    auto factory = iconAnimator_->centralAnimationFactory();
    _animateWallpaperWithFactory(factory);
    if (factory)
        _animateFakeStatusBarWithDurationDelay(factory->duration(), factory->settings() ? factory->settings()->delay() : 0);
    return factory ? factory->effectiveSettings() : animationSettings();
}

void HTUIAnimationZoomDownAppToHome::cleanupZoom()
{
    if (iconAnimator_)
        iconAnimator_->cleanup();
    HTUIAnimationZoomDownApp::cleanupZoom();
}
