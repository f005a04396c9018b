#pragma once

#include "switcher/HTSwitcherWallpaperPageContentView.h"

#include <memory>
#include <string>

class HTAppSwitcherSettings;
class HTOrientationTransformWrapperView;
class HTWindowSelfHostWrapper;

// The deck's home card: the live home-screen and status-bar windows hosted inside the card over
// the switcher wallpaper, with a darkening and a wallpaper style that follow the switcher's
// presentation. While it is in a window the home screen keeps its content loaded.
class HTSwitcherMetahostingHomePageContentView : public HTSwitcherWallpaperPageContentView {
public:
    static constexpr const char* kRequiringContentReason = "HTSwitcherMetahostingHomePageContentViewHomePageContentRequiringReason";

    // Made shared first: the hosts go in as it is made.
    static std::shared_ptr<HTSwitcherMetahostingHomePageContentView> withFrame(const FNRect& frame);
    explicit HTSwitcherMetahostingHomePageContentView(const FNRect& frame);
    ~HTSwitcherMetahostingHomePageContentView() override;

    // A still copy stands in for the live hosts while the switcher rests, on the slowest devices.
    static bool _usesSnapshots();

    const std::shared_ptr<HTWindowSelfHostWrapper>& iconsWindowHostWrapper() const { return iconsWindowHostWrapper_; }
    const std::shared_ptr<HTWindowSelfHostWrapper>& statusBarWindowHostWrapper() const { return statusBarWindowHostWrapper_; }
    const std::shared_ptr<PWView>& fakeStatusBar() const { return fakeStatusBar_; }
    const std::shared_ptr<PWView>& darkeningView() const { return darkeningView_; }
    const std::shared_ptr<PWView>& snapshotView() const { return snapshotView_; }
    const std::shared_ptr<HTOrientationTransformWrapperView>& portraitContentWrapper() const { return portraitContentWrapper_; }

    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "cornerRadius"; }

    // HTMainAppSwitcherPageContentView
    void setOrientation(int orientation) override;
    void setCornerRadius(double radius) override;
    void viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    void updateTransitionProgress(double progress) override;
    void transitionDidEndForPresentation(bool finished, bool presentation) override;

    // PWView
    void layoutSubviews() override;
    void willMoveToWindow(const std::shared_ptr<PWWindow>& window) override;

protected:
    // HTSwitcherWallpaperPageContentView
    std::shared_ptr<PWView> _drawnStatusBar() const override;

private:
    int _targetWallpaperStyle() const;
    double _darkeningFactor() const;
    void _transitionWallpaperWithProgressPresenting(double progress, bool presenting);
    void _setDarkening(double alpha);
    void _prepareWallpaperFrom(double progress);
    void _substituteSnapshotIfNecessary();
    void _removeSnapshotIfNecessary();

    std::shared_ptr<HTOrientationTransformWrapperView> portraitContentWrapper_;
    std::shared_ptr<PWView> darkeningView_;
    std::shared_ptr<HTWindowSelfHostWrapper> iconsWindowHostWrapper_;
    // While the card is on screen it hides the home-screen window, which was hidden or not before.
    bool hidingHomeWindow_ = false;
    bool homeWindowWasHidden_ = false;
    void _showHomeWindowInItsOwnPlace();
    std::shared_ptr<HTWindowSelfHostWrapper> statusBarWindowHostWrapper_;
    std::shared_ptr<PWView> snapshotView_;
    std::shared_ptr<PWView> fakeStatusBar_;
    std::shared_ptr<HTAppSwitcherSettings> settings_;
    bool requiringContent_ = false;
};
