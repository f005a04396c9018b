#include "core/HTUIController.h"

#include "core/HTCommon.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "statusbar/HTAppStatusBarTransitionInfo.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

// The folders are handed the home wallpaper's legibility; until one has been, it is the wallpaper's.
std::shared_ptr<_PWLegibilitySettings> currentFolderLegibilitySettings()
{
    auto icons = HTIconController::sharedInstance();
    auto folder = icons ? icons->_currentFolderController() : nullptr;
    if (folder && folder->legibilitySettings())
        return folder->legibilitySettings();
    return HTWallpaperController::sharedInstance()->legibilitySettingsForVariant(1);
}

} // namespace

std::shared_ptr<PWStatusBarStyleRequest> HTUIController::fakeStatusBarStyleRequestForStyle(long style) const
{
    // Missing legibility gives style 0 and no colour. Each call makes a new request, so two calls
    // with the same style still count as different in the pointer comparisons below.
    auto legibility = currentFolderLegibilitySettings();
    return std::make_shared<PWStatusBarStyleRequest>(style, false, legibility ? legibility->style() : 0,
                                                     legibility ? legibility->primaryColor() : nullptr);
}

void HTUIController::configureFakeHearthStatusBarWithDefaultStyleRequestForStyle(long style)
{
    configureFakeHearthStatusBarWithStyleRequest(fakeStatusBarStyleRequestForStyle(style));
}

void HTUIController::configureFakeHearthStatusBarWithStyleRequest(const std::shared_ptr<PWStatusBarStyleRequest>& request)
{
    auto application = HTGlobalApplication();
    if (!application)
        return;
    const auto& window = application->statusBarWindow();
    // The bar draws once, set up and back in its window.
    PWStatusBar::RedrawBatch batch;
    // Detached while it is changed, then added again once it is ready. The same view serves again,
    // so leftovers such as an alpha of 0 from a fade must be reset below.
    if (fakeHearthStatusBar_)
        fakeHearthStatusBar_->removeFromSuperview();
    // Without a request, style 0 decides the height.
    const long style = request ? request->style() : 0;
    const double height = isFakeStatusBarStyleEffectivelyDoubleHeight(style) ? PWStatusBar::kDoubleHeight : PWStatusBar::kHeight;
    const FNRect frame = FNRect::make(0, 0, window->bounds().size.width, height);
    if (!fakeHearthStatusBar_)
        fakeHearthStatusBar_ = std::make_shared<HTFakeStatusBarView>(frame);
    fakeHearthStatusBar_->setTransform(FNAffineTransform::identity());
    fakeHearthStatusBar_->setLocalDataOverrides(nullptr);
    fakeHearthStatusBar_->setOrientation(application->statusBarOrientation());
    if (fakeHearthStatusBar_->frame() != frame)
        fakeHearthStatusBar_->setFrame(frame);
    if (fakeHearthStatusBar_->styleRequest() != request)
        fakeHearthStatusBar_->setStyleRequest(request);
    fakeHearthStatusBar_->setAlpha(1);
    window->addSubview(fakeHearthStatusBar_);
    fakeHearthStatusBar_->setHidden(false);
}

void HTUIController::setFakeHearthStatusBarVisible(bool visible)
{
    // Works through alpha rather than the hidden flag so that the change can run inside an
    // animation, as the transition below does.
    if (fakeHearthStatusBar_)
        fakeHearthStatusBar_->setAlpha(visible ? 1 : 0);
}

void HTUIController::removeFakeHearthStatusBar()
{
    // The view is only detached; the member keeps it for the next configuration.
    if (fakeHearthStatusBar_)
        fakeHearthStatusBar_->removeFromSuperview();
}

void HTUIController::animateFakeStatusBarToStyleRequestWithParameters(
    const std::shared_ptr<PWStatusBarStyleRequest>& request, const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters)
{
    // The same request draws the same bar: nothing to animate.
    if (fakeHearthStatusBar_ && fakeHearthStatusBar_->styleRequest() != request)
        fakeHearthStatusBar_->setStyleRequestAnimationParameters(request, parameters);
}

void HTUIController::animateFakeStatusBarWithParametersTransition(const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters,
                                                                  const std::shared_ptr<HTAppStatusBarTransitionInfo>& transition)
{
    if (!parameters || !transition)
        return;
    // The animation block holds the controller weakly, so it does not prolong its life and does
    // nothing once it is gone. shared_from_this needs the controller to be owned by a shared_ptr
    // already.
    std::weak_ptr<HTUIController> weakSelf = std::static_pointer_cast<HTUIController>(shared_from_this());
    const int kind = transition->transition();
    auto visibility = [weakSelf, kind] {
        // Kind 1 shows the bar and kind 2 hides it; other kinds leave its alpha alone.
        if (auto self = weakSelf.lock(); self && (kind == 1 || kind == 2))
            self->setFakeHearthStatusBarVisible(kind == 1);
    };
    // A factory, when given, runs the animation; otherwise the plain timing values do. The options
    // carry the curve from bit 16 upwards, so curve 3 becomes 0x30000.
    if (parameters->animationFactory())
        GWUIAnimationFactory::animateWithFactoryActions(parameters->animationFactory(), visibility);
    else
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(parameters->duration(), parameters->delay(),
                                                                   std::uint64_t(parameters->curve()) << 16, visibility, nullptr);
    // The style moves to the end request for each kind of transition, including those that leave
    // visibility alone.
    animateFakeStatusBarToStyleRequestWithParameters(transition->endStyleRequest(), parameters);
}

void HTUIController::updateStatusBarLegibility()
{
    // A lock state other than 0 leaves the real bar as it is; having no aggregator counts as
    // unlocked.
    if (auto locks = HTLockStateAggregator::sharedInstance(); locks && locks->lockState() != 0)
        return;
    auto application = HTGlobalApplication();
    auto legibility = currentFolderLegibilitySettings();
    if (!application || !legibility)
        return;
    const long legibilityStyle = legibility->style();
    // Black replaces the primary colour only when enhanced contrast is on and the legibility style
    // is 2.
    auto color = PWAccessibilityIsEnhanceBackgroundContrastEnabled() && legibilityStyle == 2 ? PWColor::blackColor()
                                                                                             : legibility->primaryColor();
    auto bar = application->statusBar();
    const auto& current = bar->styleRequest();
    // Only the legibility style and colour are new. The bar's style and legacy flag carry over
    // from its current request, or come from the application's style and false when it has none.
    bar->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(current ? current->style() : application->statusBarStyle(),
                                                                   current && current->isLegacy(), legibilityStyle, color));
}
