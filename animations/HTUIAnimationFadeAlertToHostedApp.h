#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlert;
class HTAppStatusBarSettingsAssertion;
class HTApplication;
class HTDisableAppStatusBarAlphaChangesAssertion;
class HTSecureWindow;
class PWView;
class SHSceneContextHostManager;

// Cross-fades from an alert (normally the lock screen, for an application a lock-screen plug-in
// unlocks into) to the application's live scene, hosted in a secure window just above the lock
// screen with a fake status bar in the application's orientation. It ends once the fades are
// over and every activating application has launched, then turns the wallpaper to the home
// screen's variant.
class HTUIAnimationFadeAlertToHostedApp : public HTUIMainScreenAnimationController {
public:
    explicit HTUIAnimationFadeAlertToHostedApp(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationFadeAlertToHostedApp() override;

    const std::shared_ptr<HTAlert>& _deactivatingAlert() const { return deactivatingAlert_; }
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }
    const std::shared_ptr<PWView>& fakeStatusBarViewContainer() const { return fakeStatusBarViewContainer_; }
    int launchingOrientation() const { return launchingOrientation_; }
    bool appIsTranslucent() const { return appIsTranslucent_; }
    bool _shouldAnimateWallpaper() const { return true; }

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _setHidden(bool hidden) override;
    bool _waitsForApplicationActivationIfNecessary() override { return true; }
    Apps _animationProgressDependencies() override { return activatingApps(); }
    void _applicationDependencyStateChanged() override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    void _noteAnimationDidFinish() override;

private:
    std::shared_ptr<HTApplication> _application() const;
    void _reallyFinishedAnimating();
    bool _areApplicationLaunchesFinished() const;
    void _maybeReportAnimationFinished();
    void _setupFakeStatusBarIfNecessary();
    void _showFakeStatusBarIfNecessary();
    void _removeFakeStatusBarIfNecessary();
    void _finishWithWallpaperOnHomeVariant();

    std::shared_ptr<HTSecureWindow> transitionWindow_;
    std::shared_ptr<HTAlert> deactivatingAlert_;
    std::shared_ptr<PWView> viewToAnimate_;
    bool reallyFinishedAnimating_ = false;
    std::shared_ptr<HTDisableAppStatusBarAlphaChangesAssertion> disableStatusBarAlphaChangeAssertion_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    int launchingOrientation_ = 1;
    std::shared_ptr<PWView> fakeStatusBarViewContainer_;
    bool appIsTranslucent_ = false;
    // Where hosting was asked, so the clean-up and the destructor give it back.
    std::shared_ptr<SHSceneContextHostManager> hostManager_;
    // The end is reported (and the wallpaper switched) once, whichever condition comes last.
    bool reportedFinish_ = false;
};
