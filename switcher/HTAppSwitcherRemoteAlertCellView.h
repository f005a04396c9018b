#pragma once

#include "switcher/HTSwitcherWallpaperPageContentView.h"

#include <cstdint>
#include <memory>
#include <string>

class FNNotificationObservation;
class HTDisplayItem;
class HTFakeStatusBarView;
class HTWindowSelfHostWrapper;
class HTOrientationTransformWrapperView;
class HTRemoteAlertAdapter;
class PWViewController;
class SHSceneContextHostManager;

// A switcher card that shows a remote alert over the switcher wallpaper: either hosting the
// alert's live scene while the card is in a window (the alert's window leaves its own place over
// the switcher, and its own background and wallpaper tunnel are suspended meanwhile), or adopting
// the view controller of an alert that is not up until the switcher leaves for another item.
class HTAppSwitcherRemoteAlertCellView : public HTSwitcherWallpaperPageContentView {
public:
    static constexpr const char* kHostRequester = "HTAppSwitcherAlertRequester";

    // Made shared first: the card's wrappers go in as it is made.
    static std::shared_ptr<HTAppSwitcherRemoteAlertCellView> withFrameRemoteAlertDisplayItem(
        const FNRect& frame, const std::shared_ptr<HTRemoteAlertAdapter>& alert, const std::shared_ptr<HTDisplayItem>& item);
    HTAppSwitcherRemoteAlertCellView(const FNRect& frame, const std::shared_ptr<HTDisplayItem>& item);

    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }
    const std::shared_ptr<HTRemoteAlertAdapter>& remoteAlert() const { return remoteAlert_; }
    void setAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert);
    void hostAlertWithManager(const std::shared_ptr<SHSceneContextHostManager>& manager);
    void installAlertInViewController(const std::shared_ptr<PWViewController>& parent);

    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    const std::shared_ptr<HTFakeStatusBarView>& fakeStatusBar() const { return fakeStatusBar_; }
    const std::shared_ptr<HTOrientationTransformWrapperView>& rotatingContentWrapper() const { return rotatingContentWrapper_; }
    const std::shared_ptr<HTOrientationTransformWrapperView>& portraitContentWrapper() const { return portraitContentWrapper_; }
    bool remoteAlertHasCustomWallpaperStyle() const { return remoteAlertHasCustomWallpaperStyle_; }
    std::int32_t remoteAlertWallpaperStyle() const { return remoteAlertWallpaperStyle_; }
    bool remoteAlertRemoteTunnelingWasActive() const { return remoteAlertRemoteTunnelingWasActive_; }

    static bool _shouldAnimatePropertyWithKey(const std::string& key) { return key == "cornerRadius"; }

    // HTMainAppSwitcherPageContentView
    void setOrientation(int orientation) override;
    void prepareToBecomeVisibleIfNecessary() override;
    void viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;
    void didMoveToSuperview() override;
    void didMoveToWindow() override;

private:
    void _updateBackgroundStyle();
    void _updateHosting();
    void _addStatusBar();
    void _uninstallAdoptedAlert();
    void _observeAlert();

    std::shared_ptr<HTDisplayItem> displayItem_;
    std::shared_ptr<HTRemoteAlertAdapter> remoteAlert_;
    std::shared_ptr<HTOrientationTransformWrapperView> rotatingContentWrapper_;
    std::shared_ptr<HTOrientationTransformWrapperView> portraitContentWrapper_;
    std::shared_ptr<PWView> alertContentViewWrapper_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<SHSceneContextHostManager> contextHostManager_;
    // The alert's window shown in the card while it is hosted there.
    std::shared_ptr<HTWindowSelfHostWrapper> alertWindowHostWrapper_;
    std::shared_ptr<HTFakeStatusBarView> fakeStatusBar_;
    std::shared_ptr<FNNotificationObservation> backgroundStyleObservation_;
    bool remoteAlertHasCustomWallpaperStyle_ = false;
    std::int32_t remoteAlertWallpaperStyle_ = 0;
    bool remoteAlertRemoteTunnelingWasActive_ = false;
};
