#include "lockscreen/HTScreenFadeAnimationController.h"
#include "assistant/HTAssistantController.h"

#include "core/HTDeviceClass.h"
#include "core/HTNotifications.h"
#include "core/HTSecureWindow.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTDateTimeController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTStatusBarAlphaChangeAssertion.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kRequester = "ScreenFadeAnimation";
constexpr unsigned kStatusBarLevel = 6;

std::shared_ptr<GWUIAnimationFactory> factoryFor(const std::shared_ptr<HTAnimationSettings>& settings)
{
    return GWUIAnimationFactory::factoryWithSettings(settings->GWAnimationSettings());
}

FNRect screenBounds()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->bounds() : FNRect::make(0, 0, 0, 0);
}

void setWallpaperContentsRect(const FNRect& rect)
{
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        wallpaper->setLockscreenWallpaperContentsRect(rect);
}

// The spring's own settling time (the stored calculated one is refreshed later, after a change).
double durationOf(const std::shared_ptr<HTAnimationSettings>& settings)
{
    auto gw = settings->GWAnimationSettings();
    return gw ? gw->duration() : settings->calculatedDuration();
}

bool dateVisibleFor(float alpha) { return std::fabs(alpha) >= FLT_EPSILON; }

} // namespace

std::shared_ptr<HTScreenFadeAnimationController> HTScreenFadeAnimationController::sharedInstance()
{
    static FNProcessWide<HTScreenFadeAnimationController> shared([] {
        auto controller = std::make_shared<HTScreenFadeAnimationController>();
        controller->observe();
        return controller;
    });
    return shared.get();
}

HTScreenFadeAnimationController::HTScreenFadeAnimationController()
{
    overlayView_ = std::make_shared<PWView>(screenBounds());
    overlayView_->setUserInteractionEnabled(false);
    _invertColorsChanged();
}

HTScreenFadeAnimationController::~HTScreenFadeAnimationController()
{
    for (const auto& observation : {lockStateObservation_, invertColorsObservation_, assistantObservation_})
        if (observation)
            observation->cancel();
    stopWaitingForBacklight();
}

void HTScreenFadeAnimationController::observe()
{
    std::weak_ptr<HTScreenFadeAnimationController> weak =
        std::static_pointer_cast<HTScreenFadeAnimationController>(shared_from_this());
    lockStateObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTDeviceLockStateChangedNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_uiLockStateChanged();
        });
    invertColorsObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWAccessibilityInvertColorsStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_invertColorsChanged();
        });
    assistantObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAssistantVisibilityDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_assistantVisibilityChanged();
        });
}

// Inverted, a white overlay is what shows as black.
void HTScreenFadeAnimationController::_invertColorsChanged()
{
    overlayView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(PWAccessibilityIsInvertColorsEnabled() ? 1 : 0, 1));
}

// The fading date gives way to the assistant on the main screen.
void HTScreenFadeAnimationController::_assistantVisibilityChanged()
{
    if (!HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen))
        return;
    std::weak_ptr<HTScreenFadeAnimationController> weak =
        std::static_pointer_cast<HTScreenFadeAnimationController>(shared_from_this());
    PWView::animateWithDurationAnimations(0.3, [weak] {
        if (auto self = weak.lock())
            self->setDateViewAlpha(0);
    });
}

std::shared_ptr<HTFadeAnimationSettings> HTScreenFadeAnimationController::settings() const
{
    return HTPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings();
}

void HTScreenFadeAnimationController::_uiLockStateChanged()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    if (manager && manager->isUILocked())
        dateView_ = HTFLockScreenDateView::withFrame(FNRect::make(0, 0, 0, 0));
    else
        dateView_ = nullptr;
}

bool HTScreenFadeAnimationController::isFadeInAnimationInProgress() const
{
    return fadeWindow_ && (preparingToAnimateFadeIn_ || animatingForFadeIn_);
}

bool HTScreenFadeAnimationController::isFadeOutAnimationInProgress() const { return fadeWindow_ && animatingForFadeOut_; }

double HTScreenFadeAnimationController::fadeInAnimationDuration() const
{
    auto s = settings();
    const double backlight = HTBacklightController::deviceSupportsBacklightRamping() ? s->backlightFadeDuration() : 0;
    return std::max({backlight, durationOf(s->dateInSettings()), durationOf(s->overlayInSettings()),
                     durationOf(s->wallpaperInSettings()), durationOf(s->contentInSettings())});
}

double HTScreenFadeAnimationController::fadeOutAnimationDuration() const
{
    auto s = settings();
    const double backlight = HTBacklightController::deviceSupportsBacklightRamping() ? s->backlightFadeDuration() : 0;
    return std::max({backlight, durationOf(s->overlayOutSettings()), durationOf(s->wallpaperOutSettings())});
}

// MARK: - Window and elements

void HTScreenFadeAnimationController::_createFadeWindowForFadeIn(bool fadeIn)
{
    if (fadeWindow_)
        return;
    fadeWindow_ = std::make_shared<HTSecureWindow>(PWScreen::mainScreen(), "FadeWindow");
    fadeWindow_->setFrame(screenBounds());
    fadeWindow_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    fadeWindow_->setOpaque(false);
    fadeWindow_->setUserInteractionEnabled(false);
    fadeWindow_->setWindowLevel(fadeIn ? PWHearthLockScreenWindowLevel + 4 : PWHUDWindowLevel + 2);
    fadeWindow_->setHidden(false);
}

void HTScreenFadeAnimationController::_setRelevantLockScreenViewsHidden(bool hidden)
{
    auto view = lockScreenView_;
    if (!view)
        return;
    view->setCameraGrabberHiddenForRequester(hidden, kRequester);
    view->setStatusTextHiddenForRequester(hidden, kRequester);
    view->setLogoutButtonHiddenForRequester(hidden, kRequester);
    view->setDeviceInformationTextHiddenForRequester(hidden, kRequester);
    view->setTopBottomGrabbersHiddenForRequester(hidden, kRequester);
}

// MARK: - Fading in

void HTScreenFadeAnimationController::prepareToFadeInWithTimeAlphaDateAlphaStatusBarAlphaLockScreenViewExistingDateViewCompletion(
    float timeAlpha, float dateAlpha, float statusBarAlpha, const std::shared_ptr<HTLockScreenView>& lockScreenView,
    const std::shared_ptr<HTFLockScreenDateView>& existingDateView, std::function<void()> completion)
{
    auto keep = shared_from_this();
    preparingToAnimateFadeIn_ = true;
    const bool cutOut = isFadeOutAnimationInProgress();
    if (cutOut)
        _cleanupAnimationWhenInterruptingFadeIn(false);
    _runCompletionHandlerForFadeIn(true);
    fadeInCompletionBlock_ = std::move(completion);
    _createFadeWindowForFadeIn(true);
    fadeWindow_->addSubview(overlayView_);
    if (!cutOut && dateView_) {
        fadeWindow_->addSubview(dateView_);
        dateView_->updateFormat();
        if (existingDateView) {
            dateView_->setFrame(existingDateView->frame());
            if (existingDateView->legibilitySettings())
                dateView_->setLegibilitySettings(existingDateView->legibilitySettings());
            else
                dateView_->setTextColor(existingDateView->textColor());
        }
        if (auto clock = HTDateTimeController::sharedInstanceIfExists())
            dateView_->setDate(clock->currentDate());
        dateView_->setContentAlphaWithDateVisible(0, false);
        originalDateLeftEdge_ = static_cast<float>(dateView_->frame().origin.x);
        originalDateBottomEdge_ = static_cast<float>(dateView_->frame().origin.y);
    }
    finalTimeAlpha_ = timeAlpha;
    finalDateAlpha_ = dateAlpha;
    finalStatusBarAlpha_ = statusBarAlpha;
    lockScreenView_ = lockScreenView;
    if (existingDateView && lockScreenView && lockScreenView->dateView())
        lockScreenView->dateView()->setHidden(true);
    if (!cutOut) {
        overlayView_->setAlpha(1);
        _setRelevantLockScreenViewsHidden(true);
        statusBarAssertion_ = HTStatusBarAlphaChangeAssertion::assertionWithLevelAlpha(kStatusBarLevel, 0);
        setWallpaperContentsRect(settings()->wallpaperInContentsRect());
    }
    if (HTDeviceIsTablet())
        _adjustViewsForCurrentOrientation();
    animatingForFadeIn_ = false;
    animatingForFadeOut_ = false;
    if (HTIsScreenBlanked()) {
        std::weak_ptr<HTScreenFadeAnimationController> weak =
            std::static_pointer_cast<HTScreenFadeAnimationController>(shared_from_this());
        backlightObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTBacklightPreFadeBacklightActivationCompleteNotification, nullptr, nullptr, [weak](const auto&) {
                if (auto self = weak.lock())
                    self->_startFadeInIfNecessary();
            });
        return;
    }
    _startFadeInIfNecessary();
}

void HTScreenFadeAnimationController::stopWaitingForBacklight()
{
    if (backlightObservation_) {
        backlightObservation_->cancel();
        backlightObservation_ = nullptr;
    }
}

void HTScreenFadeAnimationController::_startFadeInIfNecessary()
{
    stopWaitingForBacklight();
    if (preparingToAnimateFadeIn_) {
        preparingToAnimateFadeIn_ = false;
        animatingForFadeIn_ = true;
        _startFadeAnimationsForFadeIn(true);
    } else {
        _runCompletionHandlerForFadeIn(true);
    }
}

// MARK: - Fading out

void HTScreenFadeAnimationController::fadeOutWithCompletion(std::function<void()> completion)
{
    auto keep = shared_from_this();
    const bool cutIn = isFadeInAnimationInProgress();
    if (cutIn) {
        stopWaitingForBacklight();
        preparingToAnimateFadeIn_ = false;
        _cleanupAnimationWhenInterruptingFadeIn(true);
    }
    _runCompletionHandlerForFadeIn(false);
    fadeOutCompletionBlock_ = std::move(completion);
    _createFadeWindowForFadeIn(false);
    fadeWindow_->addSubview(overlayView_);
    finalTimeAlpha_ = 0;
    if (!cutIn)
        overlayView_->setAlpha(0);
    if (HTDeviceIsTablet())
        _adjustViewsForCurrentOrientation();
    preparingToAnimateFadeIn_ = false;
    animatingForFadeIn_ = false;
    animatingForFadeOut_ = true;
    _startFadeAnimationsForFadeIn(false);
}

// MARK: - The animations

void HTScreenFadeAnimationController::_startFadeAnimationsForFadeIn(bool fadeIn)
{
    const std::int32_t token = ++animationToken_;
    auto s = settings();
    std::weak_ptr<HTScreenFadeAnimationController> weak =
        std::static_pointer_cast<HTScreenFadeAnimationController>(shared_from_this());
    // Each completion first checks that no newer fade has started since.
    const auto finish = [weak, token, fadeIn](bool HTScreenFadeAnimationController::*flag) {
        return [weak, token, fadeIn, flag](bool) {
            auto self = weak.lock();
            if (!self || self->animationToken_ != token)
                return;
            (*self).*flag = false;
            self->_handleAnimationCompletionIfNecessaryForFadeIn(fadeIn);
        };
    };
    animatingDateTime_ = animatingOverlay_ = animatingWallpaper_ = true;
    animatingContent_ = fadeIn;

    if (HTBacklightController::deviceSupportsBacklightRamping())
        if (auto backlight = HTBacklightController::sharedInstance())
            backlight->animateBacklightToFactorDurationSourceCompletion(
                fadeIn ? 1 : 0, s->backlightFadeDuration(), 0, [weak, token, fadeIn] {
                    auto self = weak.lock();
                    if (!self || self->animationToken_ != token || fadeIn)
                        return;
                    auto light = HTBacklightController::sharedInstanceIfExists();
                    if (light && !light->screenIsOn())
                        self->_cleanupAnimationWhenInterruptingFadeIn(false);
                });

    if (dateView_) {
        auto date = dateView_;
        const float alpha = finalTimeAlpha_;
        const bool visible = dateVisibleFor(finalDateAlpha_);
        GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
            factoryFor(fadeIn ? s->dateInSettings() : s->dateOutSettings()), PWViewAnimationOptionBeginFromCurrentState,
            [date, alpha, visible] { date->setContentAlphaWithDateVisible(alpha, visible); },
            finish(&HTScreenFadeAnimationController::animatingDateTime_));
    } else {
        animatingDateTime_ = false;
    }

    auto overlay = overlayView_;
    GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
        factoryFor(fadeIn ? s->overlayInSettings() : s->overlayOutSettings()), PWViewAnimationOptionBeginFromCurrentState,
        [overlay, fadeIn] { overlay->setAlpha(fadeIn ? 0 : 1); }, finish(&HTScreenFadeAnimationController::animatingOverlay_));

    if (fadeIn) {
        auto contentDone = finish(&HTScreenFadeAnimationController::animatingContent_);
        GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
            factoryFor(s->contentInSettings()),
            PWViewAnimationOptionAllowUserInteraction | PWViewAnimationOptionBeginFromCurrentState,
            [weak] {
                auto self = weak.lock();
                if (!self)
                    return;
                self->_setRelevantLockScreenViewsHidden(false);
                if (self->statusBarAssertion_)
                    self->statusBarAssertion_->setAlpha(self->finalStatusBarAlpha_);
            },
            [weak, token, contentDone](bool finished) {
                if (auto self = weak.lock(); self && self->animationToken_ == token && self->statusBarAssertion_) {
                    self->statusBarAssertion_->invalidate();
                    self->statusBarAssertion_ = nullptr;
                }
                contentDone(finished);
            });
    }

    const FNRect target = fadeIn ? FNRect::make(0, 0, 1, 1) : s->wallpaperOutContentsRect();
    GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
        factoryFor(fadeIn ? s->wallpaperInSettings() : s->wallpaperOutSettings()), PWViewAnimationOptionBeginFromCurrentState,
        [target] { setWallpaperContentsRect(target); }, finish(&HTScreenFadeAnimationController::animatingWallpaper_));
}

void HTScreenFadeAnimationController::_handleAnimationCompletionIfNecessaryForFadeIn(bool fadeIn)
{
    auto keep = shared_from_this();
    if (!animatingDateTime_ && !animatingOverlay_) {
        overlayView_->removeFromSuperview();
        if (dateView_)
            dateView_->removeFromSuperview();
        if (lockScreenView_ && lockScreenView_->dateView())
            lockScreenView_->dateView()->setHidden(false);
        PWWindow::_synchronizeDrawing();
    }
    if (animatingDateTime_ || animatingOverlay_ || animatingContent_ || animatingWallpaper_)
        return;
    const bool wasFadeIn = animatingForFadeIn_ || fadeIn;
    animatingForFadeIn_ = false;
    animatingForFadeOut_ = false;
    _setRelevantLockScreenViewsHidden(false);
    lockScreenView_ = nullptr;
    if (fadeWindow_) {
        fadeWindow_->setHidden(true);
        fadeWindow_ = nullptr;
    }
    // A device that does not ramp its backlight goes dark at the end of a fade-out.
    if (!wasFadeIn && !HTBacklightController::deviceSupportsBacklightRamping())
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->setBacklightFactorSource(0, 0);
    _runCompletionHandlerForFadeIn(wasFadeIn);
}

void HTScreenFadeAnimationController::_runCompletionHandlerForFadeIn(bool fadeIn)
{
    auto& block = fadeIn ? fadeInCompletionBlock_ : fadeOutCompletionBlock_;
    if (!block)
        return;
    bool& inside = fadeIn ? insideFadeInCompletionBlock_ : insideFadeOutCompletionBlock_;
    FN_ASSERT(!inside, fadeIn ? "really shouldn't invoke the fade in block from inside the fade in block"
                              : "really shouldn't invoke the fade out block from inside the fade out block");
    auto run = std::move(block);
    block = nullptr;
    inside = true;
    run();
    inside = false;
    if (fadeIn && statusBarAssertion_) {
        statusBarAssertion_->invalidate();
        statusBarAssertion_ = nullptr;
    }
}

void HTScreenFadeAnimationController::_cleanupAnimationWhenInterruptingFadeIn(bool fadeIn)
{
    if (dateView_)
        dateView_->removeAllAnimations();
    overlayView_->removeAllAnimations();
    ++animationToken_;
    animatingDateTime_ = animatingOverlay_ = animatingContent_ = animatingWallpaper_ = false;
    _handleAnimationCompletionIfNecessaryForFadeIn(fadeIn);
}

// MARK: - The date

void HTScreenFadeAnimationController::_adjustViewsForCurrentOrientation()
{
    if (!dateView_)
        return;
    auto device = PWDevice::currentDevice();
    const int orientation = device ? device->orientation() : 1;
    double angle = 0;
    if (orientation == 2)
        angle = std::numbers::pi;
    else if (orientation == 3)
        angle = std::numbers::pi / 2;
    else if (orientation == 4)
        angle = -std::numbers::pi / 2;
    const FNRect screen = screenBounds();
    const bool landscape = orientation == 3 || orientation == 4;
    dateView_->setTransform(FNAffineTransform::identity());
    const FNRect frame = dateView_->frame();
    dateView_->setBounds(FNRect::make(0, 0, landscape ? screen.size.height : screen.size.width, frame.size.height));
    dateView_->setCenter({screen.size.width / 2, frame.origin.y + frame.size.height / 2});
    dateView_->setTransform(FNAffineTransform::rotation(angle));
}

void HTScreenFadeAnimationController::updateDateFrameHorizontalOffsetVerticalOffset(float h, float v)
{
    if (!dateView_)
        return;
    const double L = originalDateLeftEdge_, B = originalDateBottomEdge_;
    const FNRect screen = screenBounds();
    const double W = screen.size.width, H = screen.size.height;
    FNRect frame = dateView_->frame();
    const double w = frame.size.width, d = frame.size.height;
    FNPoint origin{L + h, B + v};
    if (HTDeviceIsTablet()) {
        auto application = Hearth::sharedApplicationIfExists();
        const int orientation = application ? application->interfaceOrientationForCurrentDeviceOrientation() : 1;
        if (orientation == 2)
            origin = {L - h, H - B - v - d};
        else if (orientation == 3)
            origin = {W - B - v - w, L + h};
        else if (orientation == 4)
            origin = {B + v, L - h};
        else if (orientation != 1)
            origin = frame.origin;
    }
    frame.origin = origin;
    dateView_->setFrame(frame);
}

void HTScreenFadeAnimationController::abortAnimatedDateFrameChange()
{
    if (!dateView_)
        return;
    const FNRect shown = dateView_->presentationFrame();
    if (!dateView_->removeAnimationsForKeys({"position", "bounds"}).empty())
        dateView_->setFrame(shown);
}

void HTScreenFadeAnimationController::setDateViewAlpha(float alpha)
{
    if (!dateView_)
        return;
    dateView_->setAlpha(alpha);
    finalTimeAlpha_ = alpha;
    dateView_->setContentAlphaWithDateVisible(alpha, dateVisibleFor(finalDateAlpha_));
}

void HTScreenFadeAnimationController::hideDate()
{
    finalDateAlpha_ = 0;
    if (dateView_)
        dateView_->setDateHidden(true);
}

void HTScreenFadeAnimationController::setTextColor(const std::shared_ptr<PWColor>& color)
{
    if (dateView_)
        dateView_->setTextColor(color);
}

void HTScreenFadeAnimationController::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (dateView_)
        dateView_->setLegibilitySettings(settings);
}
