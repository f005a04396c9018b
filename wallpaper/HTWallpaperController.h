/*
 * Declares the interface and all the state of the wallpaper controller, whose methods are spread
 * over several source files working on the same private fields. Variants are plain integers: 0 for
 * the lock screen, 1 for the home screen, and -1 while none is displayed. Paired calls open and
 * close requests by name, and the reason fields hold those still open. The inherited delegate
 * interfaces bring in changes from views, settings, the configuration manager and the server; the
 * fan-out methods pass wallpaper changes on to observers and blur views. The controller hands
 * itself out as a shared pointer, so it must be owned by one.
 */
#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "groundwork/GWDescriptionProviding.h"
#include "hearthwallpaper/HTFLegibilitySettingsProvider.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "hearthwallpaper/HTFWallpaperViewInternalObserver.h"
#include "services/HTWallpaperServer.h"
#include "toolkit/_PWSettings.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Only pointers and references to these types appear below, so declarations are enough. A source
// file that calls into one of them has to include its header itself.
template <typename T> class FNWeakCollection;
class FNNotificationObservation;
class GWUIAnimationFactory;
class GXImage;
class HTComposedWallpaperSpecification;
class HTFFileCache;
class HTFTintedBackdropImage;
class HTFWallpaperConfiguration;
class HTFWallpaperView;
class HTSecureWindow;
class HTWallpaperControllerCoordinator;
class HTWallpaperEffectView;
class HTWallpaperObserver;
class HTWallpaperPreviewSnapshotCache;
class HTWallpaperStyleInfo;
class HTWallpaperTallyLogger;
class PWColor;
class PWImage;
class PWView;
class PWWindow;
class _HTFakeBlur;
class _PWLegibilitySettings;

// The one owner of what the shell shows as wallpaper: a window below the applications with a
// container of wallpaper views (one per variant, or one shared), the variant displayed, styles
// requested by priority and shown through effect views, hiding and rasterization, blurred
// pictures and colours for the rest of the shell, and the container's orientation. It is the
// delegate of its wallpaper views and of the configuration manager. Main thread only.
class HTWallpaperController : public FNObject,
                              public GWDescriptionProviding,
                              public HTFLegibilitySettingsProviderDelegate,
                              public HTFWallpaperViewInternalObserver,
                              public HTFWallpaperConfigurationManagerDelegate,
                              public _PWSettingsKeyObserver,
                              public HTWallpaperServerDelegate {
public:
    // Use sharedInstance (or makeForTesting); the constructor only sets fields, initialise() runs
    // the start-up.
    HTWallpaperController(int orientation, int variant);
    // Detaches the remaining wallpaper views and gives back motion effect suspensions, which are
    // held outside this object.
    ~HTWallpaperController() override;

    // The first call builds the controller and runs the whole start-up; later calls return the
    // same object.
    static std::shared_ptr<HTWallpaperController> sharedInstance();
    // Null until the shared controller has been created. Suits callers that must not set off the
    // start-up.
    static std::shared_ptr<HTWallpaperController> sharedInstanceIfExists();
    // Drops the shared controller so a test starts from nothing.
    static void _resetSharedInstanceForTesting();

    // Window and views.
    std::shared_ptr<PWWindow> _window() const;
    // Both window level methods use the window without a null check, so they need initialise() to
    // have run.
    double windowLevel() const;
    void setWindowLevel(double level);
    const std::shared_ptr<PWView>& wallpaperContainerView() const { return wallpaperContainerView_; }
    const std::shared_ptr<HTFWallpaperView>& lockscreenWallpaperView() const { return lockscreenWallpaperView_; }
    const std::shared_ptr<HTFWallpaperView>& homescreenWallpaperView() const { return homescreenWallpaperView_; }
    const std::shared_ptr<HTFWallpaperView>& sharedWallpaperView() const { return sharedWallpaperView_; }
    // Only replaces the pointer. It does not set the view's delegate, place it in the container,
    // apply open suspensions or update hiding and rasterization.
    void setSharedWallpaperView(std::shared_ptr<HTFWallpaperView> view) { sharedWallpaperView_ = std::move(view); }
    const std::shared_ptr<HTWallpaperPreviewSnapshotCache>& previewCache() const { return previewCache_; }
    // Not const, because the first call creates the manager and makes this controller its
    // delegate.
    std::shared_ptr<HTFWallpaperConfigurationManager> wallpaperConfigurationManager();
    // The variant's wallpaper thumbnail, stretched as a whole when drawn larger, for previews that
    // show the wallpaper small; none while the variant has no picture.
    std::shared_ptr<PWImage> wallpaperThumbnailImageForVariant(int variant);
    // The shared view when there is one, else the variant's own; none for other variants.
    std::shared_ptr<HTFWallpaperView> _wallpaperViewForVariant(int variant) const;
    // Until the first switch displayedVariant_ is -1, so this is null unless there is a shared
    // view.
    std::shared_ptr<HTFWallpaperView> _activeWallpaperView() const { return _wallpaperViewForVariant(displayedVariant_); }

    // Variants.
    int variant() const { return displayedVariant_; }
    // Takes the same path as an animated switch, with null factories and no completion, so a call
    // for the variant already displayed does nothing.
    void setVariant(int variant) { setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(variant, nullptr, nullptr, nullptr); }
    // The out factory drives the fade of the old variant, the in factory that of the new one. The
    // completion may be empty. It runs at once if the variant is already displayed, otherwise
    // after both animations have ended, and is dropped if the controller is destroyed first.
    void setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(int variant,
                                                                       const std::shared_ptr<GWUIAnimationFactory>& out,
                                                                       const std::shared_ptr<GWUIAnimationFactory>& in,
                                                                       std::function<void()> completion);

    // Appearance.
    double homescreenWallpaperScale() const { return homescreenWallpaperScale_; }
    // Reads 1 after a scale was set with reduced motion on, whatever value was asked for.
    double lockscreenWallpaperScale() const { return lockscreenWallpaperScale_; }
    // Also reaches a shared view, but only while the home screen is displayed; the lock screen
    // setter below does the same for its own variant.
    void setHomescreenWallpaperScale(double scale);
    void setLockscreenWallpaperScale(double scale);
    void setLockscreenWallpaperContentsRect(const FNRect& rect);
    // Between 0 and 1. Applies to a separate lock screen view only; a shared view is not faded by
    // it.
    double lockscreenOnlyWallpaperAlpha() const { return lockscreenOnlyWallpaperAlpha_; }
    void setLockscreenOnlyWallpaperAlpha(double alpha);

    // Reasons.
    void beginRequiringWithReason(const std::string& reason);
    // Must be given the string used at the begin. Reasons are not counted, so one end closes a
    // reason that was begun twice.
    void endRequiringWithReason(const std::string& reason);
    bool isRequired() const { return !requireWallpaperReasons_.empty(); }
    // A reference to the live list, which later begin and end calls change. Copy it before looping
    // over it if the loop body might make such calls.
    const std::vector<std::string>& requiringReasons() const { return requireWallpaperReasons_; }
    // Sampling stays off until the last reason is resumed. Variant switches take a reason of their
    // own here for as long as they run.
    void suspendColorSamplingForReason(const std::string& reason);
    void resumeColorSamplingForReason(const std::string& reason);
    bool isColorSamplingSuspended() const { return !suspendColorSamplingReasons_.empty(); }
    const std::vector<std::string>& colorSamplingSuspensionReasons() const { return suspendColorSamplingReasons_; }
    // Independent of colour sampling: each has its own reasons, and suspending one leaves the
    // other running. Battery saver mode holds a reason here while it is on.
    void suspendWallpaperAnimationForReason(const std::string& reason);
    void resumeWallpaperAnimationForReason(const std::string& reason);
    // True adds the reason and false removes it, for variant 0 or 1; other variants are ignored.
    // The reason counts only while its variant is displayed.
    void setDisallowsRasterizationForVariantWithReason(bool flag, int variant, const std::string& reason);
    // An unnamed, counted alternative to the reasons above that applies whichever variant is
    // displayed. Every begin needs exactly one end, even when calls overlap.
    void _beginDisallowRasterizationBlock();
    void _endDisallowRasterizationBlock();
    void _setWallpaperHiddenVariantReason(bool hidden, int variant, const std::string& reason);
    // Brings the views in line with the hide and require reasons. It compares first and changes
    // only what differs, so it can follow any change of reasons or of the displayed variant.
    void _updateWallpaperHidden();
    // To be called after a change to anything it reads: the displayed variant, the active view,
    // the open blocks or the reasons.
    void _updateRasterizationState();
    // False while any requiring reason is held, even if hide reasons exist. It reports what the
    // reasons ask for, not whether a view is hidden now.
    bool _isVariantHiddenForReasons(int variant) const;
    // What the reasons and style requests below hold, for the holds registry.
    void _reportHolds(FNHoldReport& report) const;

    // Live wallpapers.
    std::shared_ptr<HTFWallpaperView> flickerWallpaperView() const;
    void updateFlickerWallpaperForLockedState();
    // False only when the flicker view reports a playback state other than 0, in which case its
    // mode was not switched. True does not mean that a flicker view exists.
    bool updateFlickerWallpaperForUnlockedState();

    // Observers.
    void addObserverForVariant(const std::shared_ptr<HTWallpaperObserver>& observer, int variant);
    void removeObserverForVariant(const std::shared_ptr<HTWallpaperObserver>& observer, int variant);

    // Fan-outs.
    void _handleWallpaperChangedForVariant(int variant);
    // Tells the observers first, then reconfigures the variant's blur views.
    void _handleWallpaperLegibilitySettingsChangedForVariant(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                             int variant);
    // Observers may not hear of the change at once: while geometry changes are coalesced, the call
    // only records the variant.
    void _handleWallpaperGeometryChangedForVariant(int variant);

    // HTFWallpaperViewInternalObserver
    void wallpaperViewDidInvalidateBlurs(const std::shared_ptr<HTFWallpaperView>& view) override;
    void wallpaperViewDidInvalidateGeometry(const std::shared_ptr<HTFWallpaperView>& view) override;
    void wallpaperViewDidChangeZoomFactor(const std::shared_ptr<HTFWallpaperView>& view, double factor) override;
    void wallpaperViewDidChangeWantsRasterization(const std::shared_ptr<HTFWallpaperView>& view) override;
    // HTFLegibilitySettingsProviderDelegate
    void providerLegibilitySettingsChanged(const std::shared_ptr<HTFLegibilitySettingsProvider>& provider) override;
    // _PWSettingsKeyObserver: the wallpaper's tunables changed; the blurs are drawn again.
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

    // Styles (HTWallpaperController+Styles.cpp).
    std::shared_ptr<HTWallpaperStyleInfo> wallpaperStyleInfoForVariant(int variant) const;
    // Null before initialise() has created the style infos; code that may run earlier has to
    // check.
    const std::shared_ptr<HTWallpaperStyleInfo>& homescreenStyleInfo() const { return homescreenStyleInfo_; }
    const std::shared_ptr<HTWallpaperStyleInfo>& lockscreenStyleInfo() const { return lockscreenStyleInfo_; }
    HTWallpaperStyleTransitionState currentHomescreenStyleTransitionState() const;
    bool setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        HTWallpaperStyleTransitionState state, int priority, int variant,
        const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool setWallpaperStyleForPriorityForVariantWithAnimationFactory(HTWallpaperStyle style, int priority, int variant,
                                                                     const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool removeWallpaperStyleForPriorityForVariantWithAnimationFactory(int priority, int variant,
                                                                        const std::shared_ptr<GWUIAnimationFactory>& factory);
    void beginDelayingHomescreenStyleChangesForReason(const std::optional<std::string>& reason);
    void endDelayingHomescreenStyleChangesForReasonAnimationFactory(const std::optional<std::string>& reason,
                                                                     const std::shared_ptr<GWUIAnimationFactory>& factory);
    // One open reason is enough; the changes are free to go ahead only when the set is empty.
    bool shouldDelayHomescreenStyleUpdates() const { return !homescreenStyleChangeDelayReasons_.empty(); }
    bool setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        HTWallpaperStyle style, const std::optional<std::string>& bundleIdentifier, int priority,
        const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool setHomescreenStyleTransitionStateForBundleIdentifierWithPriorityAnimationFactory(
        HTWallpaperStyleTransitionState state, const std::optional<std::string>& bundleIdentifier, int priority,
        const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        const std::optional<std::string>& bundleIdentifier, int priority,
        const std::shared_ptr<GWUIAnimationFactory>& factory);
    const std::shared_ptr<HTWallpaperControllerCoordinator>& coordinator() const { return coordinator_; }
    bool _updateEffectViewForVariantWithFactory(int variant, const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool isSuspendingMotionEffectsForBlur() const { return isSuspendingMotionEffectsForBlur_; }
    // Called at the end of a variant switch with the style state read at its start.
    void _updateBlurMotionEffectSuspensionForState(const HTWallpaperStyleTransitionState& state);
    // Also called from the destructor, so it must not use self(), which throws once no shared
    // pointer owns the controller. It is called there without first checking whether a suspension
    // is held.
    void _endBlurMotionEffectSuspension();

    // Blur (HTWallpaperController+Blur.cpp).
    std::shared_ptr<_HTFakeBlur> _newFakeBlurViewForVariantStyle(int variant, int style);
    void _registerFakeBlurView(const std::shared_ptr<_HTFakeBlur>& view);
    void _unregisterFakeBlurView(const _HTFakeBlur* view);
    // A blur view leaving shows this image: kept for the next view of its variant while the
    // picture and geometry stay.
    void _keepImageOfLeavingFakeBlurView(int variant, const std::shared_ptr<PWImage>& image);
    // Needed when the picture, its blurs or its geometry change. Legibility and zoom changes leave
    // the kept images in place.
    void _dropKeptFakeBlurImagesForVariant(int variant);
    std::shared_ptr<HTFWallpaperView> _sourceForFakeBlurView(const _HTFakeBlur& view) const;
    void _updateBlurGeneration();
    void _updateBlurImagesForVariant(int variant);
    // Used alone when only legibility or zoom changed. A new wallpaper calls this first and
    // _updateBlurImagesForVariant() after it.
    void _reconfigureBlurViewsForVariant(int variant);
    std::shared_ptr<PWImage> homescreenLightForegroundBlurImage();
    std::optional<FNRect> homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(const FNRect& rect);
    std::shared_ptr<GXImage> _getImageInRectWithZoomFactorForVariantStyle(const FNRect& rect, double zoom, int variant,
                                                                         int* style);
    std::vector<std::shared_ptr<_HTFakeBlur>> blurViewsForVariant(int variant) const;

    // Colours (HTWallpaperController+Colors.cpp).
    std::shared_ptr<_PWLegibilitySettings> legibilitySettingsForVariant(int variant) const;
    std::shared_ptr<PWColor> averageColorForVariant(int variant) const;
    std::shared_ptr<PWColor> averageColorInRectForVariant(const std::optional<FNRect>& rect, int variant) const;
    std::shared_ptr<PWColor> averageColorInRectForVariantWithSmudgeRadius(const std::optional<FNRect>& rect,
                                                                           int variant, double radius) const;
    float contrastForVariant(int variant) const;
    float contrastInRectForVariant(const FNRect& rect, int variant) const;
    float contrastInRectContrastWithinBoxesContrastBetweenBoxesForVariant(const std::optional<FNRect>& rect,
                                                                          float* within, float* between,
                                                                          int variant) const;

    // Orientation (HTWallpaperController+Orientation.cpp).
    int orientation() const { return orientation_; }
    int activeOrientationSource() const { return activeOrientationSource_; }
    void setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(int source, int orientation,
                                                                               bool crossfade);
    void orientationSourceWillRotateToInterfaceOrientationDuration(int source, int orientation, double duration);
    void orientationSourceWillAnimateRotationToInterfaceOrientationDuration(int source, int orientation,
                                                                            double duration);
    void orientationSourceDidRotateFromInterfaceOrientation(int source, int fromOrientation);
    void willAnimateRotationToInterfaceOrientationDuration(int orientation, double duration);
    void _forceUpdateToHearthInterfaceOrientationWithAnimationDuration(double duration);
    bool _isAcceptingOrientationChangesFromSource(int source) const;
    // The empty body means that the notice before an orientation change has no effect on the
    // controller.
    void activeInterfaceOrientationWillChangeToOrientation(int) {}
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(int orientation,
                                                                                               double duration,
                                                                                               int fromOrientation);
    // What the shell's neighbours answer here: the home-screen rotation style, the shell's active
    // interface orientation, and the translucency of each application in front of the main display.
    struct Environment {
        // These members start out empty in a default-constructed Environment, and calling an empty
        // std::function throws std::bad_function_call.
        std::function<int()> homeScreenRotationStyle;
        std::function<int()> activeInterfaceOrientation;
        std::function<std::vector<bool>()> foregroundApplicationsTranslucency;
    };
    // Returns a reference that can be written to, so its functions can be replaced. Being static,
    // it is not tied to a single controller.
    static Environment& environment();

    // Views from configurations (HTWallpaperController+Views.cpp).
    bool variantsShareWallpaper();
    bool variantsShareWallpaperIgnoringVideo();
    std::shared_ptr<HTFWallpaperView> vendWallpaperViewForVariant(int variant);
    std::shared_ptr<HTFWallpaperView> vendWallpaperViewForConfigurationForVariantShared(
        const std::shared_ptr<HTFWallpaperConfiguration>& configuration, int variant, bool shared);
    void _updateWallpaperForLocationsWithCompletion(int locations, std::function<void()> completion);
    void _updateWallpaperParallax();
    // HTFWallpaperConfigurationManagerDelegate
    void wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
        const std::shared_ptr<HTFWallpaperConfigurationManager>& manager, int locations) override;
    void wallpaperCacheWasResetExternally();
    // Shares its name with the server delegate's override below; the overloads are told apart by
    // the leading server argument.
    void wallpaperServerFetchThumbnailDataForVariantCompletionHandler(int variant,
                                                                      std::function<void(std::optional<FNData>)> completion);
    // HTWallpaperServerDelegate
    void wallpaperServerFetchThumbnailDataForVariantCompletionHandler(
        const std::shared_ptr<HTWallpaperServer>& server, std::int32_t variant,
        std::function<void(std::optional<FNData>)> completion) override;

    // Composed wallpapers and usage statistics (HTWallpaperController+Composed.cpp).
    const std::shared_ptr<HTComposedWallpaperSpecification>& overriddenComposedWallpaperSpecification() const
    {
        return overriddenComposedWallpaperSpecification_;
    }
    void setOverriddenComposedWallpaperSpecification(const std::shared_ptr<HTComposedWallpaperSpecification>& specification);
    void _checkForComposedWallpapersAtLaunch();
    void _rebuildComposedWallpapers();
    void _backgroundSetWallpaperForLocationsFromImageName(int locations, const std::shared_ptr<GXImage>& image,
                                                          const std::string& name);
    std::shared_ptr<HTFFileCache> downloadedWallpaperCache();
    std::shared_ptr<HTWallpaperTallyLogger> wallpaperTallyLogger();
    void setWallpaperTallyLogger(std::shared_ptr<HTWallpaperTallyLogger> logger) { wallpaperTallyLogger_ = std::move(logger); }
    void _saveWallpaperTallyKeysForLocationsWithConfiguration(int locations,
                                                              const std::shared_ptr<HTFWallpaperConfiguration>& configuration);
    // Receives the user info of the time change notification that initialise() subscribes to.
    void _noteSignificantTimeChanged(const FNValue& userInfo);
    unsigned composedWallpaperBuildCountForTesting() const { return composedBuilds_; }

    // Description.
    std::string description() const override { return descriptionWithMultilinePrefix(""); }
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

    // The start-up (runs once, from sharedInstance or makeForTesting).
    void initialise();
    static std::shared_ptr<HTWallpaperController> makeForTesting(int orientation, int variant);

private:
    friend class HTWallpaperControllerTestAccess;
    std::shared_ptr<HTWallpaperController> self();
    bool viewServesVariant(const HTFWallpaperView* view, int variant) const;
    std::shared_ptr<FNWeakCollection<HTWallpaperObserver>> observersForVariant(int variant) const;
    std::shared_ptr<HTWallpaperEffectView> effectViewForVariant(int variant) const;
    void applySuspensions();
    void batterySaverModeChanged();
    // Styles.
    bool resolveEffectViewForVariant(int variant, HTWallpaperStyleTransitionState* oldState,
                                     HTWallpaperStyleTransitionState* newState,
                                     std::shared_ptr<HTWallpaperEffectView>* oldView,
                                     std::shared_ptr<HTWallpaperEffectView>* newView);
    std::shared_ptr<HTWallpaperEffectView> newWallpaperEffectViewForVariantTransitionState(
        int variant, const HTWallpaperStyleTransitionState& state);
    // Views.
    void sharedUpdate(int locations);
    void separateUpdate();
    // Takes the pointer by reference, so it can act on the controller's own field and not on a
    // copy.
    void clearView(std::shared_ptr<HTFWallpaperView>& view);
    void rotateContainer(int orientation);
    void _initialisePreviewCache();

    std::shared_ptr<HTSecureWindow> wallpaperWindow_;
    std::shared_ptr<PWView> wallpaperContainerView_;
    int orientation_;
    // Read once, at the end of the start-up's view set-up; from then on displayedVariant_ tells
    // what is shown.
    int initialVariant_;
    // This and the home screen view may be null, so each use checks first.
    std::shared_ptr<HTFWallpaperView> lockscreenWallpaperView_;
    std::shared_ptr<HTFWallpaperView> homescreenWallpaperView_;
    // While set, it is preferred to the two separate views when looking up a variant's view, and
    // it counts as serving both variants.
    std::shared_ptr<HTFWallpaperView> sharedWallpaperView_;
    std::shared_ptr<FNWeakCollection<HTWallpaperObserver>> lockscreenObservers_;
    std::shared_ptr<FNWeakCollection<HTWallpaperObserver>> homescreenObservers_;
    // In the order they were taken.
    std::vector<std::string> suspendColorSamplingReasons_;
    // A set already refuses duplicates, so it does without the helper the vectors need. It is
    // ordered by name, not by the time a reason was taken.
    std::set<std::string> suspendWallpaperAnimationReasons_;
    std::vector<std::string> requireWallpaperReasons_;
    // Consulted only while requireWallpaperReasons_ is empty. This set also decides while no
    // variant has been displayed yet.
    std::set<std::string> hideHomescreenWallpaperReasons_;
    std::set<std::string> hideLockscreenWallpaperReasons_;
    // 0, 1, or -1 before the first switch. It already names the new variant while the switch is
    // still animating.
    int displayedVariant_ = -1;
    // Keeps its value while there is no lock screen view, so the next fade to one knows where to
    // end.
    double lockscreenOnlyWallpaperAlpha_ = 1;
    // Weak; dead members are dropped when read.
    mutable std::vector<std::weak_ptr<_HTFakeBlur>> lockscreenBlurViews_;
    // Mutable so that const methods can remove expired entries while they read the list.
    mutable std::vector<std::weak_ptr<_HTFakeBlur>> homescreenBlurViews_;
    // What the blur views of each variant showed as they left (the lock screen's go at each unlock
    // and come back at the next lock): their partly painted backdrops are found again with the
    // rows they had. A few per variant, the latest first.
    std::array<std::vector<std::shared_ptr<PWImage>>, 2> keptFakeBlurImages_;
    // The number of open blocks, which must not fall below 0. Rasterizing is possible only at
    // exactly 0.
    int disallowRasterizationBlockCount_ = 0;
    // Consulted when the displayed variant is anything but 0; the lock screen's set below is used
    // for 0 alone.
    std::set<std::string> disallowRasterizationReasonsHomeVariant_;
    std::set<std::string> disallowRasterizationReasonsLockVariant_;
    // This image, the tinted blur and the display rectangle below are all dropped when the home
    // screen wallpaper changes. A geometry change drops only the rectangle.
    std::shared_ptr<PWImage> homescreenLightForegroundBlurImage_;
    // Painted where the mapped rectangles show it.
    std::shared_ptr<HTFTintedBackdropImage> homescreenLightForegroundBlur_;
    // Without a value, no rectangle is cached for the present geometry.
    std::optional<FNRect> homescreenLightForegroundBlurImageDisplayRect_;
    bool creatingHomescreenLightForegroundBlurImage_ = false;
    bool isSuspendingMotionEffectsForBlur_ = false;
    std::shared_ptr<HTWallpaperPreviewSnapshotCache> previewCache_;
    int activeOrientationSource_ = 0;
    // While true, geometry changes are collected in the next field and observers are not called.
    bool coalescingGeometryChanges_ = false;
    // Location bits combined with OR, one per variant that changed, so repeated changes of a
    // variant take no extra room. 0 means that nothing is waiting.
    int locationsWithCoalescedGeometryChanges_ = 0;
    std::shared_ptr<HTWallpaperControllerCoordinator> coordinator_;
    std::set<std::string> homescreenStyleChangeDelayReasons_;
    std::shared_ptr<HTFFileCache> downloadedWallpaperCache_;
    // Null until the accessor is first called. Code that needs the manager should go through the
    // accessor and not read this field.
    std::shared_ptr<HTFWallpaperConfigurationManager> wallpaperConfigurationManager_;
    // The last scale set, or 1 if reduced motion was on at that time. A shared view takes it over
    // when the home screen is switched to.
    double homescreenWallpaperScale_ = 1;
    double lockscreenWallpaperScale_ = 1;
    std::shared_ptr<HTComposedWallpaperSpecification> overriddenComposedWallpaperSpecification_;
    std::shared_ptr<HTWallpaperStyleInfo> homescreenStyleInfo_;
    std::shared_ptr<HTWallpaperStyleInfo> lockscreenStyleInfo_;
    std::shared_ptr<HTWallpaperTallyLogger> wallpaperTallyLogger_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    // The state last acted on, which tells whether the motion effect suspension is held. It makes
    // repeated notifications do nothing and tells the destructor whether there is a hold to give
    // back.
    bool batterySaverActive_ = false;
    unsigned composedBuilds_ = 0;
    // The callback captures a plain this pointer and reads the fields above. Declared last, this
    // member is built after those fields and destroyed before them, so a new field that
    // _reportHolds() reads belongs above it.
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTWallpaperController", [this](FNHoldReport& report) { _reportHolds(report); });
};
