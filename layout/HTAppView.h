#pragma once

#include "stagehand/SHSceneMonitorDelegate.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FNQueue;
class GWUIAnimationFactory;
class HTAppView;
class HTAppViewStatusBarDescriptor;
class HTApplication;
class HTZoomableCrossfadeView;
class SHSDisplay;
class SHSceneMonitor;
class SHSceneSnapshotContext;

// How an app view shows its application.
enum HTAppViewDisplayMode : int {
    HTAppViewDisplayModePlaceholder = 0,
    HTAppViewDisplayModeStaticContent = 1,
    HTAppViewDisplayModeLiveSnapshot = 2,
    HTAppViewDisplayModeLiveContent = 3,
    // Requested only: live content while the application has it, else the best lesser mode.
    HTAppViewDisplayModeAutomatic = 4,
};
std::string HTAppViewDisplayModeDescription(int mode);

enum HTAppViewDisplayModeOptions : std::uint32_t {
    HTAppViewDisplayModeOptionAllowFallback = 0x01,
    HTAppViewDisplayModeOptionNoGroupOpacity = 0x02,
    HTAppViewDisplayModeOptionForceTranslucentCrossfade = 0x04,
    HTAppViewDisplayModeOptionForceOpaqueCrossfade = 0x08,
    HTAppViewDisplayModeOptionFixedTimingFunction = 0x10,
    HTAppViewDisplayModeOptionBestStaticSnapshot = 0x20,
    HTAppViewDisplayModeOptionBestAnySnapshot = 0x40,
    HTAppViewDisplayModeOptionFallBackToPlaceholder = 0x80,
};

// Who asks to host a scene live through an app view, under which name and priority.
class HTAppViewHostRequester {
public:
    virtual ~HTAppViewHostRequester() = default;
    virtual std::string appViewRequesterIdentifier(const HTAppView& appView) const = 0;
    virtual std::int64_t appViewRequesterPriority(const HTAppView& appView) const = 0;
};

// The one view that shows an application's scene on a display: its owner's placeholder, a
// static snapshot, a live snapshot or the live layers, as its owner asks (Automatic follows the
// application's activation state). It registers as a requester of live hosting at the scene's
// context host manager, so several views may ask to host one scene and the scene server picks.
// Main thread only.
class HTAppView : public PWView, public SHSceneMonitorDelegate, public HTAppViewHostRequester {
public:
    using Completion = std::function<void()>;

    // Call through make; the view registers once it is shared. Without a requester the view
    // itself requests ("HTAppView", priority 3).
    static std::shared_ptr<HTAppView> make(std::shared_ptr<HTApplication> application, FNSize referenceSize, int orientation,
                                           std::shared_ptr<SHSDisplay> display,
                                           std::shared_ptr<HTAppViewHostRequester> hostRequester = nullptr);
    HTAppView(std::shared_ptr<HTApplication> application, FNSize referenceSize, int orientation,
              std::shared_ptr<SHSDisplay> display);
    ~HTAppView() override;

    static std::shared_ptr<GWUIAnimationFactory> defaultDisplayModeAnimationFactory();

    const std::shared_ptr<HTApplication>& application() const { return application_; }
    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    FNSize referenceSize() const { return referenceSize_; }
    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { updateReferenceSizeAndOrientation(referenceSize_, orientation); }
    void updateReferenceSizeAndOrientation(FNSize size, int orientation);
    const std::string& contextHostingRequester() const { return contextHostingRequester_; }
    std::int64_t contextHostingPriority() const { return contextHostingPriority_; }

    int displayMode() const { return displayMode_; }
    int effectiveDisplayMode() const { return effectiveDisplayMode_; }
    std::uint32_t displayModeOptions() const { return options_; }
    void setDisplayModeOptionsWithAnimationFactoryCompletion(int mode, std::uint32_t options,
                                                              const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                              Completion completion);
    void setDisplayModeWithAnimationFactoryCompletion(int mode, const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                      Completion completion)
    {
        setDisplayModeOptionsWithAnimationFactoryCompletion(mode, 0, factory, std::move(completion));
    }

    const std::shared_ptr<PWView>& placeholderView() const { return placeholderView_; }
    void setPlaceholderView(const std::shared_ptr<PWView>& view) { setPlaceholderViewWithAnimationFactory(view, nullptr); }
    void setPlaceholderViewWithAnimationFactory(const std::shared_ptr<PWView>& view,
                                                const std::shared_ptr<GWUIAnimationFactory>& factory);
    // The live view of the scene while this view shows live content; nil otherwise.
    const std::shared_ptr<PWView>& contextHostView() const { return contextHostView_; }
    // The saved snapshot or launch picture shown as static content; nil when there is none.
    const std::shared_ptr<PWView>& staticContentView() const { return staticContentView_; }
    // Always present and always at the back; nil installs a fresh default one.
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& sceneSnapshotView() const { return sceneSnapshotView_; }
    void setSceneSnapshotView(const std::shared_ptr<PWView>& view);
    // A new picture of the scene's layers as they are now; nil while there is no valid scene.
    std::shared_ptr<PWView> liveSnapshotView() const { return _sceneContentSnapshotView(); }
    // The same picture, its layers taken now and its pixels put together on the queue; the view
    // reaches the handler on the main queue (nil while there is no valid scene).
    void makeLiveSnapshotViewOnBackgroundQueueCompletionHandler(const std::shared_ptr<FNQueue>& queue,
                                                                std::function<void(std::shared_ptr<PWView>)> handler) const;
    // Such a picture, made on the queue, installed as the scene snapshot view; then the completion
    // runs, on the main queue.
    void updateSceneSnapshotViewOnQueueCompletionHandler(const std::shared_ptr<FNQueue>& queue, Completion completion);
    // The icon view the resize placeholders show for this application; kept here only.
    const std::shared_ptr<PWView>& cachedResizeIconView() const { return cachedResizeIconView_; }
    void setCachedResizeIconView(const std::shared_ptr<PWView>& view) { cachedResizeIconView_ = view; }
    const std::shared_ptr<HTAppViewStatusBarDescriptor>& statusBarDescriptor() const { return statusBarDescriptor_; }
    void setStatusBarDescriptor(const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor);
    bool forcesStatusBarHidden() const;
    void setForcesStatusBarHidden(bool hidden);
    bool isInvalidated() const { return invalidated_; }
    void invalidate();

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

    // HTAppViewHostRequester
    std::string appViewRequesterIdentifier(const HTAppView&) const override { return "HTAppView"; }
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 3; }

    // SHSceneMonitorDelegate
    void sceneMonitorSceneWasCreated(SHSceneMonitor& monitor, const std::shared_ptr<SHScene>& scene) override;
    void sceneMonitorSceneWasDestroyed(SHSceneMonitor& monitor, const std::shared_ptr<SHScene>& scene) override;

    std::string description() const override;

private:
    std::shared_ptr<HTAppView> self() { return std::static_pointer_cast<HTAppView>(shared_from_this()); }
    void _registerWithRequester(const std::shared_ptr<HTAppViewHostRequester>& requester);
    std::shared_ptr<SHScene> _scene() const;
    bool _hasLiveContent() const;
    void _setEffectiveDisplayModeOptionsWithAnimationFactoryCompletion(int mode, std::uint32_t options,
                                                                       const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                       Completion completion);
    void _configureViewForEffectiveDisplayMode(int mode);
    std::shared_ptr<PWView> _viewForDisplayMode(int mode) const;
    std::shared_ptr<PWView> _snapshotOrDefaultImageView() const;
    std::shared_ptr<PWView> _sceneContentSnapshotView() const;
    std::shared_ptr<SHSceneSnapshotContext> _sceneContentSnapshotContext() const;
    void _dropSnapshotViews();
    void _hotSwapStaticContentView();
    void _hotSwapLiveSnapshotView();
    void _crossfadeFromViewToView(const std::shared_ptr<PWView>& from, const std::shared_ptr<PWView>& to,
                                  std::uint32_t options, const std::shared_ptr<GWUIAnimationFactory>& factory,
                                  Completion completion);
    void _fadeOneView(const std::shared_ptr<PWView>& view, bool in, const std::shared_ptr<GWUIAnimationFactory>& factory,
                      Completion completion);
    std::shared_ptr<PWView> _newDefaultBackgroundView() const;
    void _observeActivationState(bool observe);
    void _recheckLiveContentDependencies();
    void _showLiveContentNow();
    void _enableContextHosting();
    void _disableContextHosting();
    void _updateStatusBar();

    const std::shared_ptr<HTApplication> application_;
    const std::shared_ptr<SHSDisplay> display_;
    FNSize referenceSize_;
    int orientation_ = 1;
    int displayMode_ = HTAppViewDisplayModePlaceholder;
    int effectiveDisplayMode_ = HTAppViewDisplayModePlaceholder;
    std::uint32_t options_ = 0;
    std::shared_ptr<SHSceneMonitor> sceneMonitor_;
    bool invalidated_ = false;
    bool observingActivationState_ = false;
    std::int64_t contextHostingPriority_ = 2;
    std::string contextHostingRequester_;
    std::shared_ptr<HTAppViewStatusBarDescriptor> statusBarDescriptor_;
    std::shared_ptr<PWView> placeholderView_;
    std::shared_ptr<PWView> staticContentView_;
    std::shared_ptr<PWView> sceneSnapshotView_;
    std::shared_ptr<PWView> cachedResizeIconView_;
    std::shared_ptr<PWView> contextHostView_;
    std::shared_ptr<HTZoomableCrossfadeView> crossfadeView_;
    std::shared_ptr<PWView> backgroundView_;
};
