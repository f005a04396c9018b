#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class FNNotificationObservation;
class HTFLockScreenDateView;
class HTFadeAnimationSettings;
class HTLockScreenView;
class HTSecureWindow;
class HTStatusBarAlphaChangeAssertion;
class PWColor;
class PWView;
class _PWLegibilitySettings;

// The process-wide wake and sleep fade: on wake a black overlay over the whole screen fades away
// while a copy of the clock fades in above it, the lock-screen wallpaper settles from a slight
// zoom, the lock screen's small elements come in a moment later and the status bar rises to its
// alpha; before a lock the reverse fade to black runs and the lock follows its end. It draws in
// a window of its own above the lock screen, made per fade. Main thread.
class HTScreenFadeAnimationController : public FNObject {
public:
    static std::shared_ptr<HTScreenFadeAnimationController> sharedInstance();
    HTScreenFadeAnimationController();
    ~HTScreenFadeAnimationController() override;

    void prepareToFadeInWithTimeAlphaDateAlphaStatusBarAlphaLockScreenViewExistingDateViewCompletion(
        float timeAlpha, float dateAlpha, float statusBarAlpha, const std::shared_ptr<HTLockScreenView>& lockScreenView,
        const std::shared_ptr<HTFLockScreenDateView>& existingDateView, std::function<void()> completion);
    void fadeOutWithCompletion(std::function<void()> completion);
    bool isFadeInAnimationInProgress() const;
    bool isFadeOutAnimationInProgress() const;
    double fadeInAnimationDuration() const;
    double fadeOutAnimationDuration() const;

    void updateDateFrameHorizontalOffsetVerticalOffset(float horizontal, float vertical);
    void abortAnimatedDateFrameChange();
    void setDateViewAlpha(float alpha);
    void hideDate();
    void setTextColor(const std::shared_ptr<PWColor>& color);
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    const std::shared_ptr<HTSecureWindow>& fadeWindow() const { return fadeWindow_; }
    const std::shared_ptr<PWView>& overlayView() const { return overlayView_; }
    const std::shared_ptr<HTFLockScreenDateView>& dateView() const { return dateView_; }

private:
    void observe();
    void _createFadeWindowForFadeIn(bool fadeIn);
    void _setRelevantLockScreenViewsHidden(bool hidden);
    void _startFadeInIfNecessary();
    void _startFadeAnimationsForFadeIn(bool fadeIn);
    void _handleAnimationCompletionIfNecessaryForFadeIn(bool fadeIn);
    void _runCompletionHandlerForFadeIn(bool fadeIn);
    void _cleanupAnimationWhenInterruptingFadeIn(bool fadeIn);
    void _adjustViewsForCurrentOrientation();
    void _uiLockStateChanged();
    void _invertColorsChanged();
    void _assistantVisibilityChanged();
    void stopWaitingForBacklight();
    std::shared_ptr<HTFadeAnimationSettings> settings() const;

    std::shared_ptr<HTSecureWindow> fadeWindow_;
    std::shared_ptr<PWView> overlayView_;
    std::shared_ptr<HTFLockScreenDateView> dateView_;
    float originalDateLeftEdge_ = 0;
    float originalDateBottomEdge_ = 0;
    float finalTimeAlpha_ = 0;
    float finalDateAlpha_ = 0;
    float finalStatusBarAlpha_ = 0;
    std::shared_ptr<HTLockScreenView> lockScreenView_;
    bool preparingToAnimateFadeIn_ = false;
    bool animatingForFadeIn_ = false;
    bool animatingForFadeOut_ = false;
    bool insideFadeInCompletionBlock_ = false;
    bool insideFadeOutCompletionBlock_ = false;
    std::int32_t animationToken_ = 0;
    std::function<void()> fadeInCompletionBlock_;
    std::function<void()> fadeOutCompletionBlock_;
    bool animatingDateTime_ = false;
    bool animatingOverlay_ = false;
    bool animatingContent_ = false;
    bool animatingWallpaper_ = false;
    std::shared_ptr<HTStatusBarAlphaChangeAssertion> statusBarAssertion_;
    std::shared_ptr<FNNotificationObservation> lockStateObservation_;
    std::shared_ptr<FNNotificationObservation> invertColorsObservation_;
    std::shared_ptr<FNNotificationObservation> assistantObservation_;
    std::shared_ptr<FNNotificationObservation> backlightObservation_;
};
