#pragma once

#include "switcher/HTAppSwitcherPageContentView.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <memory>

class GXImage;
class _PWLegibilitySettings;

// The classic switcher's home card: the live home screen the switcher lends it, or once the
// switcher has been shown on the devices that prefer snapshots a picture of it, over a picture or
// a live view of the home-screen wallpaper. The part holding the wallpaper and the picture turns,
// so a card of one orientation can show content captured in the other. It follows the classic
// switcher's presentation and dismissal notices.
class HTAppSwitcherHomePageCellView : public PWView, public HTWallpaperObserver, public HTMainAppSwitcherPageContentView {
public:
    // The cell observes the wallpaper and the switcher's notices as it is made. The status-bar
    // cache is never given by the classic switcher, so the cell has no fake status bar.
    static std::shared_ptr<HTAppSwitcherHomePageCellView> withFrameStatusBarCache(const FNRect& frame,
                                                                                 const std::shared_ptr<FNObject>& statusBarCache);
    explicit HTAppSwitcherHomePageCellView(const FNRect& frame);
    ~HTAppSwitcherHomePageCellView() override;

    // The wallpaper picture of the home card for a zoom and an orientation, from the shared cache.
    static std::shared_ptr<GXImage> wallpaperSnapshotForZoomFactorOrientation(double zoom, int orientation);

    const std::shared_ptr<PWView>& homeScreenView() const { return homeScreenView_; }
    void setHomeScreenView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& homeSnapshot() const { return homeSnapshot_; }
    void setHomeSnapshotInOrientation(const std::shared_ptr<PWView>& snapshot, int orientation);
    int snapshotOrientation() const { return snapshotOrientation_; }
    bool usesSnapshots() const { return usesSnapshots_; }
    const std::shared_ptr<PWView>& wallpaperView() const { return wallpaperView_; }
    const std::shared_ptr<PWView>& possiblyRotatedContainer() const { return possiblyRotatedContainer_; }
    const std::shared_ptr<PWView>& nonRotatedContainer() const { return nonRotatedContainer_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) { legibilitySettings_ = settings; }

    // HTMainAppSwitcherPageContentView
    void setOrientation(int orientation) override;
    int orientation() const override { return orientation_; }
    void setCornerRadius(double radius) override;
    double cornerRadius() const override;
    void invalidate() override {}

    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    void _addHomeScreenViewAsSubview(const std::shared_ptr<PWView>& view);
    void _updateWallpaperView();
    void _viewPresenting();
    void _viewDismissing();
    void _viewDidAnimatePresentation();
    void _statusBarStyleOverridesDidChange();

    std::shared_ptr<PWView> possiblyRotatedContainer_;
    std::shared_ptr<PWView> nonRotatedContainer_;
    std::shared_ptr<PWView> homeScreenView_;
    std::shared_ptr<PWView> homeSnapshot_;
    std::shared_ptr<PWView> wallpaperView_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    bool usesSnapshots_ = false;
    bool observesWallpaper_ = false;
    int snapshotOrientation_ = 1;
    int orientation_ = 1;
};
