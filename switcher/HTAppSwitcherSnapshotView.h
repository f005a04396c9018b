#pragma once

#include "foundation/FNValue.h"
#include "switcher/HTSwitcherWallpaperPageContentView.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class FKApplicationSnapshot;
class FNQueue;
class HTAppSwitcherSettings;
class HTApplication;
class HTDisplayItem;
class HTFakeStatusBarView;
class HTLayoutState;
class HTWorkspaceTransitionRequest;
class HTSwitcherSnapshotImageView;
class HTZoomableCrossfadeView;
class PWImage;
class TZBitmap;

// A stored snapshot picked for a card, the image view showing it once there is an image, and the
// screen frame its content frame is relative to.
class _HTAppSwitcherSnapshotContext : public FNObject {
public:
    std::shared_ptr<FKApplicationSnapshot> snapshot;
    std::shared_ptr<HTSwitcherSnapshotImageView> snapshotImageView;
    FNRect snapshotReferenceFrame;
};

// The card content of an application that is not live: its best stored snapshot, decoded off the
// main thread, turned and placed in the card, the wallpaper behind a translucent application and
// a solid backstop where no image shows, and a drawn status bar over it outside the switcher's
// presentation. Newer snapshots crossfade in as the application makes them; dismissed into its
// application, the card crossfades to the full picture (or that of the two applications).
class HTAppSwitcherSnapshotView : public HTSwitcherWallpaperPageContentView {
public:
    static constexpr const char* kSuspendSnapshotImageName = "HTSuspendSnapshot";
    static constexpr const char* kDownscaledVariant = "downscaled";
    static constexpr int kContentModeTop = 5;
    static constexpr int kContentModeBottom = 6;

    // Use the class operation; the view loads its first image there.
    HTAppSwitcherSnapshotView(std::shared_ptr<HTDisplayItem> item, std::shared_ptr<HTApplication> application,
                              bool preferDownscaled, std::shared_ptr<FNQueue> queue);
    ~HTAppSwitcherSnapshotView() override;
    static std::shared_ptr<HTAppSwitcherSnapshotView> appSwitcherSnapshotViewForDisplayItemOrientationPreferringDownscaledSnapshotLoadAsyncWithQueue(
        const std::shared_ptr<HTDisplayItem>& item, int orientation, bool preferDownscaled, bool loadAsync,
        std::shared_ptr<FNQueue> queue);

    // The application a card's item names: the installed one for "App", the web application of
    // the home screen's bookmark for "WebApp", none for other items.
    static std::shared_ptr<HTApplication> _applicationForDisplayItem(const HTDisplayItem& item);
    // A snapshot file's pixels, decoded now (any thread): none for data that is not a PNG or JPEG
    // picture, is cut short or is larger than a snapshot can be, with the reason in error.
    static std::shared_ptr<TZBitmap> _decodedSnapshotBitmapFromData(const FNData& data, std::string* error);

    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }
    const std::shared_ptr<HTApplication>& application() const { return application_; }
    const std::shared_ptr<_HTAppSwitcherSnapshotContext>& snapshotContext() const { return snapshotContext_; }
    const std::shared_ptr<PWView>& containerView() const { return containerView_; }
    // The solid colour under everything, while one is needed.
    const std::shared_ptr<PWView>& solidColorBackstopView() const { return solidColorBackstopView_; }
    bool isInvalidated() const { return invalidatedFlag_->load(); }
    bool needsZoomUpImage() const { return needsZoomUpImage_; }
    bool preferDownscaledSnapshot() const { return preferDownscaledSnapshot_; }
    bool isUpdateCrossfading() const { return updateCrossfadeView_ != nullptr; }
    const std::shared_ptr<HTFakeStatusBarView>& fakeStatusBar() const { return fakeStatusBar_; }
    const std::shared_ptr<_HTAppSwitcherSnapshotContext>& zoomUpSnapshotContext() const { return zoomUpSnapshotContext_; }
    const std::shared_ptr<HTZoomableCrossfadeView>& zoomUpCrossfadeView() const { return zoomUpCrossfadeView_; }
    bool needsTwoAppZoomUpBackground() const { return needsTwoAppZoomUpBackground_; }

    // Behaviour 1 reloads the image at once, 2 in the background, anything else only redraws.
    void setOrientationOrientationBehaviorPreferringDownscaledSnapshot(int orientation, int behavior, bool preferDownscaled);
    // Top or bottom: the picture keeps to that edge of a view taller than it.
    int contentMode() const { return contentMode_; }
    void setContentMode(int mode)
    {
        contentMode_ = mode;
        setNeedsLayout();
    }
    bool shouldTransitionToDefaultPng() const { return shouldTransitionToDefaultPng_; }
    void setShouldTransitionToDefaultPng(bool flag);
    int containerOrientation() const;
    int transformOrientation() const;

    // HTMainAppSwitcherPageContentView
    void invalidate() override;
    void setCornerRadius(double radius) override;
    double cornerRadius() const override { return cornerRadius_; }
    void prepareToBecomeVisibleIfNecessary() override { isVisible_ = true; }
    void respondToBecomingInvisibleIfNecessary() override { isVisible_ = false; }
    void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;
    std::string description() const override;

protected:
    // HTSwitcherWallpaperPageContentView
    std::shared_ptr<PWView> _drawnStatusBar() const override;

private:
    void _observe();
    std::shared_ptr<_HTAppSwitcherSnapshotContext>
    _contextForAvailableSnapshotWithLayoutStatePreferringDownscaledDefaultImageOnly(const std::shared_ptr<HTLayoutState>& layoutState,
                                                                                   bool preferDownscaled, bool defaultImageOnly);
    // A pinned side application beside this one: the snapshot of the two side by side.
    static bool _needsDifferentSnapshotForMosaicForLayoutState(const std::shared_ptr<HTLayoutState>& layoutState);
    void _loadZoomUpSnapshotSyncForTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void _crossfadeToZoomUpViewIfNecessaryForTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void _createStatusBarIfNeeded();
    void _layoutFakeStatusBar();
    void _prepareStatusBarIfNeededForTransitionRequestInitialProgress(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                     double progress);
    void _loadSnapshotSyncPreferringDownscaled(bool preferDownscaled);
    void _loadSnapshotAsyncPreferringDownscaled(bool preferDownscaled);
    void _snapshotImageLoadedForSnapshotContextDownscaled(const std::shared_ptr<TZBitmap>& bitmap,
                                                          const std::shared_ptr<_HTAppSwitcherSnapshotContext>& context,
                                                          bool downscaled);
    void _crossfadeToNewSnapshotImageWithSnapshotContext(const std::shared_ptr<PWImage>& image,
                                                         const std::shared_ptr<_HTAppSwitcherSnapshotContext>& context);
    void _configureImageView(const std::shared_ptr<HTSwitcherSnapshotImageView>& imageView);
    void _snapshotChanged(const FNValue& userInfo);
    void _layoutContainer();
    FNRect _snapshotImageFrameForContext(const std::shared_ptr<_HTAppSwitcherSnapshotContext>& context) const;
    void _updateTranslucency();
    bool _isClassic() const;
    std::shared_ptr<PWImage> _imageForSnapshot(const std::shared_ptr<FKApplicationSnapshot>& snapshot) const;

    const std::shared_ptr<HTDisplayItem> displayItem_;
    const std::shared_ptr<HTApplication> application_;
    std::shared_ptr<PWView> containerView_;
    std::shared_ptr<HTAppSwitcherSettings> settings_;
    std::shared_ptr<_HTAppSwitcherSnapshotContext> snapshotContext_;
    double cornerRadius_ = 0;
    std::shared_ptr<PWView> solidColorBackstopView_;
    std::shared_ptr<HTZoomableCrossfadeView> updateCrossfadeView_;
    std::shared_ptr<_HTAppSwitcherSnapshotContext> deferredUpdateSnapshotContext_;
    bool isVisible_ = false;
    // Shared with the decodes under way on the queue, which drop their result once it is set.
    std::shared_ptr<std::atomic<bool>> invalidatedFlag_ = std::make_shared<std::atomic<bool>>(false);
    bool needsZoomUpImage_ = true;
    const bool preferDownscaledSnapshot_;
    std::int64_t appSnapshotUpdatedSequenceID_ = -1;
    const std::shared_ptr<FNQueue> snapshotQueue_;
    bool shouldTransitionToDefaultPng_ = false;
    int contentMode_ = 0;
    std::shared_ptr<HTFakeStatusBarView> fakeStatusBar_;
    FNRect statusBarLayoutFrame_;
    std::shared_ptr<HTZoomableCrossfadeView> zoomUpCrossfadeView_;
    std::shared_ptr<_HTAppSwitcherSnapshotContext> zoomUpSnapshotContext_;
    bool needsTwoAppZoomUpBackground_ = false;
};
