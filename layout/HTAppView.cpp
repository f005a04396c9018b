/*
 * Shows one application through interchangeable views: a placeholder, a stored static picture, a
 * snapshot of the live scene or the hosted scene itself. A mode change builds the view for the new
 * mode, steps down to lesser modes if that fails and fallback is allowed, then fades over from the
 * old view. Scene creation and activation changes lead back into the same path, so an automatic
 * view follows its application as live content comes and goes. The requester name made at
 * registration identifies this view in its hosting requests.
 */
#include "layout/HTAppView.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "core/Hearth.h"

#include "animations/HTZoomView.h"
#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneMonitor.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "stagehand/SHSceneSnapshotView.h"
#include "layout/HTAppViewBackgroundView.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <utility>

namespace {

// Numbers the views across the process, so two views that get the same address one after the other
// still have different requester names.
std::atomic<std::uint32_t> appViewCount{0};

// The best mode below the one asked for: live content and live snapshots fall to static content.
int bestDisplayModeLessThanMode(int mode)
{
    // Each chain ends at Placeholder, which lets the fallback loop terminate: LiveContent goes to
    // StaticContent and then to Placeholder, and a live snapshot is not tried in between.
    switch (mode) {
    case HTAppViewDisplayModeLiveSnapshot:
    case HTAppViewDisplayModeLiveContent:
        return HTAppViewDisplayModeStaticContent;
    case HTAppViewDisplayModeAutomatic:
        return HTAppViewDisplayModeLiveContent;
    default:
        return HTAppViewDisplayModePlaceholder;
    }
}

bool isLandscape(int orientation)
{
    // Orientations 3 and 4 swap width and height; other values, 0 included, keep a size as given.
    return orientation == 3 || orientation == 4;
}

// A view under a hidden one shows nothing: a change there has nothing to animate.
bool isHiddenOrHasHiddenAncestor(const PWView& view)
{
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview())
        if (ancestor->isHidden())
            return true;
    return view.isHidden();
}

void appendAddress(std::string& text, const void* address)
{
    // Two hex digits for each byte hold the widest address, so to_chars cannot run out of room. It
    // writes neither prefix nor terminator, hence the separate "0x" and the explicit end.
    char digits[2 * sizeof(std::uintptr_t)];
    const auto end = std::to_chars(digits, digits + sizeof digits, reinterpret_cast<std::uintptr_t>(address), 16).ptr;
    text += "0x";
    text.append(digits, end);
}

void appendNumber(std::string& text, unsigned long long number)
{
    // Twenty digits are enough for the largest 64-bit value, 18446744073709551615.
    char digits[20];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

} // namespace

std::string HTAppViewDisplayModeDescription(int mode)
{
    switch (mode) {
    case HTAppViewDisplayModePlaceholder:
        return "Placeholder";
    case HTAppViewDisplayModeStaticContent:
        return "StaticContent";
    case HTAppViewDisplayModeLiveSnapshot:
        return "LiveSnapshot";
    case HTAppViewDisplayModeLiveContent:
        return "LiveContent";
    case HTAppViewDisplayModeAutomatic:
        return "Automatic";
    default:
        return "(Unknown)";
    }
}

// The reference size is stored as given, while the frame takes it turned: 320 by 480 with
// orientation 3 makes a view 480 wide and 320 high. Background, requester name and scene monitor
// do not exist yet; make adds them.
HTAppView::HTAppView(std::shared_ptr<HTApplication> application, FNSize referenceSize, int orientation,
                     std::shared_ptr<SHSDisplay> display)
    : PWView(FNRect{{0, 0}, isLandscape(orientation) ? FNSize{referenceSize.height, referenceSize.width} : referenceSize}),
      application_(std::move(application)), display_(std::move(display)), referenceSize_(referenceSize),
      orientation_(orientation)
{
    setOpaque(false);
    setClipsToBounds(true);
    statusBarDescriptor_ = HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(false);
}

// Creates the view in two steps, because registration hands the scene monitor a shared pointer to
// it, which needs the view to be owned already. The application must not be null, as the
// background and the scene identifier are both derived from it.
std::shared_ptr<HTAppView> HTAppView::make(std::shared_ptr<HTApplication> application, FNSize referenceSize, int orientation,
                                           std::shared_ptr<SHSDisplay> display,
                                           std::shared_ptr<HTAppViewHostRequester> hostRequester)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    auto view = std::make_shared<HTAppView>(std::move(application), referenceSize, orientation, std::move(display));
    view->backgroundView_ = view->_newDefaultBackgroundView();
    view->insertSubviewAtIndex(view->backgroundView_, 0);
    view->_registerWithRequester(hostRequester);
    return view;
}

HTAppView::~HTAppView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    // The scene is found through the monitor: give up hosting before the monitor goes, or the
    // dead view's request would outrank every live view of the scene.
    if (auto scene = _scene(); scene && scene->contextHostManager())
        scene->contextHostManager()->disableHostingForRequester(contextHostingRequester_);
    // The monitor loses its delegate before it is invalidated, so that invalidating it cannot call
    // into a view that is being destroyed.
    if (sceneMonitor_) {
        sceneMonitor_->setDelegate(nullptr);
        sceneMonitor_->invalidate();
    }
}

std::shared_ptr<GWUIAnimationFactory> HTAppView::defaultDisplayModeAnimationFactory()
{
    return GWUIAnimationFactory::factoryWithDuration(0.35);
}

// Gives the view its hosting identity: priority, unique name and scene monitor. All three must be
// in place before the last call, which finds the scene through the monitor and enables hosting
// under that name and priority.
void HTAppView::_registerWithRequester(const std::shared_ptr<HTAppViewHostRequester>& requester)
{
    // Without a requester the view answers for itself, through its own implementation of the same
    // interface.
    const HTAppViewHostRequester& asked = requester ? *requester : static_cast<const HTAppViewHostRequester&>(*this);
    contextHostingPriority_ = asked.appViewRequesterPriority(*this);
    std::string identifier = asked.appViewRequesterIdentifier(*this);
    if (identifier.empty())
        identifier = "HTAppView";
    const unsigned long long count = ++appViewCount;
    // "<identifier>:<requester>-HTAppView:<view>-<count>", or "<identifier>-<view>-<count>" for the
    // view itself, the addresses as "%p" prints them. Made once per view, put together directly.
    std::string name = std::move(identifier);
    // With identifier Main, a requester at 0x10, a view at 0x20 and count 3 the name is
    // Main:0x10-HTAppView:0x20-3; a view that is its own requester gets Main-0x20-3.
    if (requester && requester.get() != static_cast<HTAppViewHostRequester*>(this)) {
        name += ':';
        appendAddress(name, requester.get());
        name += "-HTAppView:";
    } else {
        name += '-';
    }
    appendAddress(name, this);
    name += '-';
    appendNumber(name, count);
    contextHostingRequester_ = std::move(name);
    sceneMonitor_ = std::make_shared<SHSceneMonitor>(application_->sceneIdentifierForDisplay(display_));
    sceneMonitor_->setDelegate(std::static_pointer_cast<SHSceneMonitorDelegate>(self()));
    // If the scene does not exist yet this does nothing, and sceneMonitorSceneWasCreated repeats
    // it later.
    _enableContextHosting();
}

std::shared_ptr<SHScene> HTAppView::_scene() const
{
    // Null while there is no scene and after invalidate, so callers fetch and test it each time
    // instead of keeping it.
    return sceneMonitor_ ? sceneMonitor_->scene() : nullptr;
}

bool HTAppView::_hasLiveContent() const
{
    return HTApplication::shouldHaveContextsForActivationState(application_->activationState());
}

// Records the request in displayMode_ and leaves the work to the effective mode. Automatic stays
// recorded as such and is tried as live content with fallback, so later rechecks can move it up
// and down. A fixed mode is recorded as what was reached: LiveContent that fell back to a static
// picture is remembered as StaticContent and does not climb back by itself.
void HTAppView::setDisplayModeOptionsWithAnimationFactoryCompletion(int mode, std::uint32_t options,
                                                                     const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                     Completion completion)
{
    if (invalidated_)
        FNRaiseInternalInconsistency("this object has already been invalidated");
    // Stored before the early return for an equal mode, because static pictures and rechecks made
    // later read the options from here.
    options_ = options;
    if (mode == displayMode_) {
        if (completion)
            completion();
        return;
    }
    displayMode_ = mode;
    if (mode == HTAppViewDisplayModeAutomatic) {
        _setEffectiveDisplayModeOptionsWithAnimationFactoryCompletion(
            HTAppViewDisplayModeLiveContent, options | HTAppViewDisplayModeOptionAllowFallback, factory, std::move(completion));
    } else {
        _setEffectiveDisplayModeOptionsWithAnimationFactoryCompletion(mode, options, factory, std::move(completion));
        // A fallback is remembered as what was asked.
        displayMode_ = effectiveDisplayMode_;
    }
    // Decided after the switch, since a fallback may have changed the modes. A view that settled
    // on a fixed picture or placeholder has no use for activation changes.
    _observeActivationState(displayMode_ == HTAppViewDisplayModeAutomatic ||
                            effectiveDisplayMode_ == HTAppViewDisplayModeLiveContent);
}

// Builds the wanted view, falls back if needed and animates from what was shown before. The
// effective mode is set before the animation starts, so a call that arrives during it compares
// against the new mode.
void HTAppView::_setEffectiveDisplayModeOptionsWithAnimationFactoryCompletion(
    int mode, std::uint32_t options, const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion)
{
    if (mode == HTAppViewDisplayModeAutomatic)
        FNRaiseInternalInconsistency("effectiveDisplayMode must not be Automatic");
    const int before = effectiveDisplayMode_;
    if (mode == before) {
        if (completion)
            completion();
        return;
    }
    effectiveDisplayMode_ = mode;
    _configureViewForEffectiveDisplayMode(mode);
    // LiveContent without a scene leaves contextHostView_ null, so StaticContent is tried next
    // and, without a stored picture, Placeholder. FallBackToPlaceholder goes there on the first
    // failure. Placeholder ends the loop even when no placeholder view is set. Without
    // AllowFallback the mode stays as asked, whether or not it has a view.
    if (options & HTAppViewDisplayModeOptionAllowFallback)
        while (effectiveDisplayMode_ != HTAppViewDisplayModePlaceholder && !_viewForDisplayMode(effectiveDisplayMode_)) {
            effectiveDisplayMode_ = (options & HTAppViewDisplayModeOptionFallBackToPlaceholder)
                                        ? int(HTAppViewDisplayModePlaceholder)
                                        : bestDisplayModeLessThanMode(effectiveDisplayMode_);
            _configureViewForEffectiveDisplayMode(effectiveDisplayMode_);
        }
    // A fallback can end where it began, as when a static view asks for live content that is not
    // available. The old view is still shown then, and nothing needs fading.
    if (effectiveDisplayMode_ == before) {
        if (completion)
            completion();
        return;
    }
    // The clean-up compares the mode asked for with the effective one at the end of the fade.
    // After a fallback the two differ, so the static picture just chosen survives; a mode change
    // made during the fade protects its pictures in the same way.
    std::weak_ptr<HTAppView> weakSelf = self();
    auto finish = [weakSelf, mode, completion = std::move(completion)] {
        // Static pictures are not kept behind live content or the owner's placeholder.
        if (auto self = weakSelf.lock(); self && self->effectiveDisplayMode_ == mode &&
                                         (mode == HTAppViewDisplayModePlaceholder || mode == HTAppViewDisplayModeLiveContent))
            self->_dropSnapshotViews();
        if (completion)
            completion();
    };
    auto from = _viewForDisplayMode(before);
    auto to = _viewForDisplayMode(effectiveDisplayMode_);
    if (before == HTAppViewDisplayModeLiveContent && effectiveDisplayMode_ == HTAppViewDisplayModeLiveSnapshot) {
        // The picture of the live layers takes their place at once.
        if (to)
            to->setAlpha(1);
        if (from)
            from->setAlpha(0);
        finish();
        return;
    }
    _crossfadeFromViewToView(from, to, options, factory, std::move(finish));
}

// Null means the mode has nothing to show, which is what the fallback loop tests for. Automatic
// has no view of its own.
std::shared_ptr<PWView> HTAppView::_viewForDisplayMode(int mode) const
{
    switch (mode) {
    case HTAppViewDisplayModePlaceholder:
        return placeholderView_;
    case HTAppViewDisplayModeStaticContent:
        return staticContentView_;
    case HTAppViewDisplayModeLiveSnapshot:
        return sceneSnapshotView_;
    case HTAppViewDisplayModeLiveContent:
        return contextHostView_;
    default:
        return nullptr;
    }
}

// Makes sure the view for a mode exists, starting at alpha 0 so that the caller can fade it in. A
// failure shows only in the member staying null. Static and snapshot views that exist already are
// left as they are, so a caller who wants a new picture has to drop the old one first.
void HTAppView::_configureViewForEffectiveDisplayMode(int mode)
{
    switch (mode) {
    case HTAppViewDisplayModeStaticContent:
        if (!staticContentView_ && (staticContentView_ = _snapshotOrDefaultImageView())) {
            staticContentView_->setClipsToBounds(true);
            staticContentView_->setAlpha(0);
            staticContentView_->setFrame(bounds());
            addSubview(staticContentView_);
        }
        return;
    case HTAppViewDisplayModeLiveSnapshot:
        if (!sceneSnapshotView_ && _hasLiveContent() && (sceneSnapshotView_ = _sceneContentSnapshotView())) {
            sceneSnapshotView_->setAlpha(0);
            sceneSnapshotView_->setFrame(bounds());
            addSubview(sceneSnapshotView_);
        }
        return;
    case HTAppViewDisplayModeLiveContent:
        break;
    default:
        return;
    }
    auto scene = _scene();
    if (!scene || !scene->isValid() || !scene->contextHostManager() || !_hasLiveContent())
        return;
    const bool made = !contextHostView_;
    if (made)
        contextHostView_ = scene->contextHostManager()->hostViewForRequesterAppearanceStyle(contextHostingRequester_, 2);
    if (!contextHostView_)
        return;
    // Adding the host view only when it sits elsewhere keeps its place among the subviews.
    if (contextHostView_->superview().get() != this) {
        addSubview(contextHostView_);
        setNeedsLayout();
    }
    // This hides a reused host view as well as a new one, so the caller has to raise the alpha
    // again.
    contextHostView_->setAlpha(0);
    // A host view made just now shows every context of the scene (this view's hidden ones went
    // with its last one): only a status bar forced hidden needs telling.
    if (!made || forcesStatusBarHidden())
        _updateStatusBar();
}

// Finds a stored picture of the application and wraps it for display, or returns null so that the
// mode can fall back. With one of the best-snapshot options the first valid candidate wins;
// otherwise the application's default snapshot is taken.
std::shared_ptr<PWView> HTAppView::_snapshotOrDefaultImageView() const
{
    // Content laid out for no orientation is shown upright.
    const int viewOrientation = orientation_ == 0 ? 1 : orientation_;
    // A null display counts as the main one. Any other display gets no screen here, so the scale
    // is 1.0 and even a classic application is looked up by the reference size instead of its own
    // launching size.
    auto screen = display_ && !display_->isMainDisplay() ? nullptr : PWScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1.0;
    const FNSize size = application_->isClassic() && screen ? application_->defaultLaunchingSizeForScreen(screen) : referenceSize_;
    const std::string sceneID = application_->sceneIdentifierForDisplay(display_);
    std::shared_ptr<FKApplicationSnapshot> snapshot;
    if (options_ & (HTAppViewDisplayModeOptionBestStaticSnapshot | HTAppViewDisplayModeOptionBestAnySnapshot)) {
        // The mask 6 is binary 110 and admits content type bits 1 and 2 only, while ~0u admits
        // all. The static option is tested first and wins if both are set.
        const std::uint32_t mask = (options_ & HTAppViewDisplayModeOptionBestStaticSnapshot) ? 6u : ~0u;
        for (const auto& candidate :
             application_->snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
                 std::nullopt, sceneID, size, scale, mask, ~0u, viewOrientation))
            if (candidate->isValid()) {
                snapshot = candidate;
                break;
            }
    } else {
        snapshot = application_->defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(std::nullopt, sceneID, size,
                                                                                                  scale, viewOrientation);
    }
    if (!snapshot)
        return nullptr;
    auto zoomView = HTUIController::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
        application_, screen, viewOrientation, snapshot, snapshot->referenceSize(), statusBarDescriptor_, false);
    if (!zoomView)
        return nullptr;
    // The wrapper works in the turned size: a reference size of 768 by 1024 in orientation 4 gives
    // 1024 by 768. Content and container get the same orientation, so the two agree.
    const FNSize natural =
        isLandscape(viewOrientation) ? FNSize{referenceSize_.height, referenceSize_.width} : referenceSize_;
    auto wrapper = std::make_shared<HTOrientationTransformWrapperView>(FNRect{{0, 0}, natural});
    wrapper->setContentOrientation(viewOrientation);
    wrapper->setContainerOrientation(viewOrientation);
    zoomView->setFrame(FNRect{{0, 0}, natural});
    wrapper->addContentView(zoomView);
    return wrapper;
}

// Prepares a snapshot of the scene under this view's requester name, or returns null without a
// valid scene. A status bar forced hidden is left out by adding its layer to those already
// excluded, so the picture agrees with the live content, where the same bar is hidden for this
// requester.
std::shared_ptr<SHSceneSnapshotContext> HTAppView::_sceneContentSnapshotContext() const
{
    auto scene = _scene();
    if (!scene || !scene->isValid() || !scene->contextHostManager())
        return nullptr;
    auto context = scene->contextHostManager()->snapshotContextForRequester(contextHostingRequester_);
    if (!context)
        return nullptr;
    if (forcesStatusBarHidden() && scene->clientSettings())
        if (auto layer = scene->layerManager()->layerWithContextID(scene->clientSettings()->statusBarContextIdentifier())) {
            auto excluded = context->layersToExclude();
            excluded.insert(layer);
            context->setLayersToExclude(std::move(excluded));
        }
    return context;
}

std::shared_ptr<PWView> HTAppView::_sceneContentSnapshotView() const
{
    auto context = _sceneContentSnapshotContext();
    // A context exists only if the scene and its host manager were just found, so they are not
    // tested again.
    return context ? _scene()->contextHostManager()->snapshotViewWithContext(context) : nullptr;
}

// Captures the scene on the given queue and delivers a view on the main queue. The snapshot object
// is made up front in the caller's turn, captured on the queue, and turned into a view only back
// on main. The handler gets null if there was no scene or if the host manager is gone by then.
void HTAppView::makeLiveSnapshotViewOnBackgroundQueueCompletionHandler(const std::shared_ptr<FNQueue>& queue,
                                                                       std::function<void(std::shared_ptr<PWView>)> handler) const
{
    auto context = _sceneContentSnapshotContext();
    auto scene = context ? _scene() : nullptr;
    std::shared_ptr<SHSceneSnapshot> snapshot = scene ? scene->createSnapshotWithContext(context) : nullptr;
    // Held weakly, so that a pending capture does not keep the host manager alive.
    std::weak_ptr<SHSceneContextHostManager> manager = scene ? scene->contextHostManager() : nullptr;
    auto deliver = [snapshot, manager, handler = std::move(handler)] {
        auto host = manager.lock();
        auto view = snapshot && host ? host->snapshotViewForSnapshot(snapshot) : nullptr;
        if (handler)
            handler(std::move(view));
    };
    // Even a failure is delivered through the main queue, so the handler is queued in the same way
    // whichever branch is taken.
    if (!snapshot || !queue || queue->isMain()) {
        FNQueue::main()->async(std::move(deliver));
        return;
    }
    // The lambda is mutable so that deliver can be moved on to the main queue instead of being
    // copied.
    queue->async([snapshot, deliver = std::move(deliver)]() mutable {
        snapshot->capture();
        FNQueue::main()->async(std::move(deliver));
    });
}

void HTAppView::_dropSnapshotViews()
{
    // Loops over pointers to the members, as copies of them could not reset the members to null.
    // The placeholder, which the owner set, and the host view, which follows the scene, are not
    // touched.
    for (auto* view : {&staticContentView_, &sceneSnapshotView_})
        if (*view) {
            (*view)->removeFromSuperview();
            *view = nullptr;
        }
}

// Shows one view in place of another. If either is missing or both are the same, a single view is
// faded, with the incoming one taking precedence. Without a usable factory the alphas change at
// once, and otherwise a crossfade view does the blending. The completion is passed on or called in
// each of these cases.
void HTAppView::_crossfadeFromViewToView(const std::shared_ptr<PWView>& from, const std::shared_ptr<PWView>& to,
                                         std::uint32_t options, const std::shared_ptr<GWUIAnimationFactory>& factory,
                                         Completion completion)
{
    // Outside a window, or where nobody sees it, nothing animates.
    auto effectiveFactory = window() && !isHiddenOrHasHiddenAncestor(*this) ? factory : nullptr;
    if (!from || !to || from == to) {
        if (to)
            _fadeOneView(to, true, effectiveFactory, std::move(completion));
        else if (from)
            _fadeOneView(from, false, effectiveFactory, std::move(completion));
        else if (completion)
            completion();
        return;
    }
    if (!effectiveFactory) {
        to->setAlpha(1);
        from->setAlpha(0);
        if (completion)
            completion();
        return;
    }
    const bool hostsLive = from == contextHostView_ || to == contextHostView_;
    // Live content counts as translucent when its application is, whatever the host view reports.
    // ForceOpaqueCrossfade is tested first and wins if both force options are set.
    bool translucent = !from->isOpaque() || !to->isOpaque() || (hostsLive && application_->isTranslucent());
    if (options & HTAppViewDisplayModeOptionForceOpaqueCrossfade)
        translucent = false;
    else if (options & HTAppViewDisplayModeOptionForceTranslucentCrossfade)
        translucent = true;
    // One of the two non-null views is the host view here, so contextHostView_ cannot be null.
    // Rasterizing lasts for the transition only and is turned off in the completion.
    if (hostsLive)
        HTSetLayerRasterizes(contextHostView_->layer(), true);
    // A newly configured view arrives at alpha 0. Both must be fully visible now, as the crossfade
    // does the blending from here on.
    from->setAlpha(1);
    to->setAlpha(1);
    auto crossfade = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(from, to, translucent);
    crossfade->setAnimationFactory(effectiveFactory);
    crossfade->setAllowsGroupOpacityDuringCrossfade(!(options & HTAppViewDisplayModeOptionNoGroupOpacity));
    crossfade->setAdaptsAnimationFactoryTimingFunction(!(options & HTAppViewDisplayModeOptionFixedTimingFunction));
    crossfade->setFrame(bounds());
    if (crossfadeView_)
        crossfadeView_->removeFromSuperview();
    crossfadeView_ = crossfade;
    addSubview(crossfade);
    // Both are held weakly, since a completion kept by the crossfade with a strong pointer back to
    // it would keep the crossfade alive.
    std::weak_ptr<HTAppView> weakSelf = self();
    std::weak_ptr<HTZoomableCrossfadeView> weakCrossfade = crossfade;
    crossfade->crossfadeWithCompletion([weakSelf, weakCrossfade, from, to, completion = std::move(completion)] {
        auto self = weakSelf.lock();
        // A newer crossfade owns the views now.
        if (self && self->crossfadeView_ && self->crossfadeView_ == weakCrossfade.lock()) {
            // Only views still in use come back: one that was replaced or dropped during the
            // crossfade matches none of the members and stays out. The outgoing view is added
            // first, so the incoming one ends up above it.
            for (const auto& view : {from, to})
                if (view == self->placeholderView_ || view == self->staticContentView_ || view == self->sceneSnapshotView_ ||
                    view == self->contextHostView_) {
                    view->setFrame(self->bounds());
                    self->addSubview(view);
                }
            self->insertSubviewAtIndex(self->backgroundView_, 0);
            if (self->contextHostView_)
                HTSetLayerRasterizes(self->contextHostView_->layer(), false);
            self->crossfadeView_->removeFromSuperview();
            self->crossfadeView_ = nullptr;
        }
        if (completion)
            completion();
    });
}

// Fades a single view in or out. Without a factory the alpha is set at once, but the same done
// block runs, so rasterizing is undone and the completion is called either way.
void HTAppView::_fadeOneView(const std::shared_ptr<PWView>& view, bool in, const std::shared_ptr<GWUIAnimationFactory>& factory,
                             Completion completion)
{
    // Noted now, because contextHostView_ may be null or a different view by the time the fade
    // ends.
    const bool live = view == contextHostView_;
    if (live)
        HTSetLayerRasterizes(view->layer(), true);
    auto done = [view, live, completion = std::move(completion)](bool) {
        if (live)
            HTSetLayerRasterizes(view->layer(), false);
        if (completion)
            completion();
    };
    if (!factory) {
        view->setAlpha(in ? 1 : 0);
        done(true);
        return;
    }
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, [view, in] { view->setAlpha(in ? 1 : 0); },
                                                              std::move(done));
}

// Starts or stops following the application's activation state. A repeated request returns early,
// which keeps the observer from being registered twice.
void HTAppView::_observeActivationState(bool observe)
{
    if (observe == observingActivationState_)
        return;
    observingActivationState_ = observe;
    auto center = FNNotificationCenter::defaultCenter();
    if (!observe) {
        center->removeObserver(this);
        return;
    }
    std::weak_ptr<HTAppView> weakSelf = self();
    center->addObserverForName(weakSelf, HTApplicationActivationStateDidChange, application_, nullptr, [weakSelf](const auto&) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // A view nobody sees steps down from lost live content on the next turn: one that leaves
        // with its transition (a swap's outgoing view) never makes the picture at all.
        if (self->displayMode_ == HTAppViewDisplayModeAutomatic && self->effectiveDisplayMode_ == HTAppViewDisplayModeLiveContent &&
            !self->_hasLiveContent() && self->window() && isHiddenOrHasHiddenAncestor(*self)) {
            // The recheck reads the state again when it runs, so live content that has returned by
            // then causes no switch.
            FNQueue::main()->async([weakSelf] {
                if (auto self = weakSelf.lock())
                    self->_recheckLiveContentDependencies();
            });
            return;
        }
        self->_recheckLiveContentDependencies();
    });
}

// Brings what is shown in line with whether the application has live content now. An automatic
// view climbs to live content when it appears and steps down to a static picture, or further to
// the placeholder, when it is lost. A view fixed at LiveContent keeps its mode and only has its
// host view set up again.
void HTAppView::_recheckLiveContentDependencies()
{
    if (invalidated_)
        return;
    const bool live = _hasLiveContent();
    const bool showingLive = effectiveDisplayMode_ == HTAppViewDisplayModeLiveContent;
    if (displayMode_ == HTAppViewDisplayModeAutomatic) {
        if (live != showingLive) {
            // Under the setup logo, or coming back for a language change, nothing shows the switch.
            auto shell = Hearth::sharedApplicationIfExists();
            const bool still = HTWorkspaceIsSetupLogoWindowVisible() || (shell && shell->isRestartForLanguageSetup());
            // Live content that went away is stepped down from as a fallback would.
            _setEffectiveDisplayModeOptionsWithAnimationFactoryCompletion(
                live ? int(HTAppViewDisplayModeLiveContent) : bestDisplayModeLessThanMode(HTAppViewDisplayModeLiveContent),
                options_ | HTAppViewDisplayModeOptionAllowFallback, still ? nullptr : defaultDisplayModeAnimationFactory(), nullptr);
        } else if (live && !contextHostView_) {
            // The mode already says live content, but the host view went with an earlier scene.
            // Asking for the mode again would return early as unchanged, so the view is rebuilt
            // directly.
            _showLiveContentNow();
        }
    } else if (showingLive) {
        _showLiveContentNow();
    }
}

void HTAppView::_showLiveContentNow()
{
    // Configuration leaves the host view at alpha 0; with no fade to follow, it is made visible
    // right after.
    _configureViewForEffectiveDisplayMode(HTAppViewDisplayModeLiveContent);
    if (contextHostView_)
        contextHostView_->setAlpha(1);
    setNeedsLayout();
}

// Runs at registration and again when the monitor reports a new scene. Hosting is enabled before
// the recheck, because the recheck may ask the manager for this requester's host view.
void HTAppView::_enableContextHosting()
{
    if (invalidated_)
        FNRaiseInternalInconsistency("this object has already been invalidated");
    auto scene = _scene();
    if (!scene || !scene->contextHostManager())
        return;
    scene->contextHostManager()->enableHostingForRequesterPriority(contextHostingRequester_, contextHostingPriority_);
    _recheckLiveContentDependencies();
}

// Gives up the hosting request and the host view but leaves both display modes alone, so that a
// new scene can bring live content back through _enableContextHosting.
void HTAppView::_disableContextHosting()
{
    if (auto scene = _scene(); scene && scene->contextHostManager())
        scene->contextHostManager()->disableHostingForRequester(contextHostingRequester_);
    if (contextHostView_) {
        contextHostView_->removeFromSuperview();
        contextHostView_ = nullptr;
    }
}

void HTAppView::sceneMonitorSceneWasCreated(SHSceneMonitor&, const std::shared_ptr<SHScene>&)
{
    _enableContextHosting();
}

void HTAppView::sceneMonitorSceneWasDestroyed(SHSceneMonitor&, const std::shared_ptr<SHScene>&)
{
    _disableContextHosting();
}

void HTAppView::setPlaceholderViewWithAnimationFactory(const std::shared_ptr<PWView>& view,
                                                       const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    if (view == placeholderView_)
        return;
    // The member changes before any view does, so a running crossfade no longer recognises the old
    // placeholder when it ends and does not add it back.
    auto old = std::exchange(placeholderView_, view);
    if (view) {
        view->setFrame(bounds());
        // While another mode is shown the new placeholder waits at alpha 0, ready for a later mode
        // change to fade it in.
        if (effectiveDisplayMode_ != HTAppViewDisplayModePlaceholder) {
            view->setAlpha(0);
            addSubview(view);
        } else {
            addSubview(view);
            // The background stays at the back: only the old placeholder fades.
            _crossfadeFromViewToView(old, view, 0, factory, nullptr);
        }
    }
    if (old)
        old->removeFromSuperview();
}

std::shared_ptr<PWView> HTAppView::_newDefaultBackgroundView() const
{
    auto view = std::make_shared<HTAppViewBackgroundView>(bounds());
    view->setWallpaperStyle(application_->wallpaperStyle());
    return view;
}

void HTAppView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    // A null view asks for a new default background, so it must not be taken for an unchanged one.
    if (view && view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view ? view : _newDefaultBackgroundView();
    // A custom background need not know about wallpaper; only one that implements the protocol and
    // accepts a style is given the application's.
    if (auto* background = dynamic_cast<HTAppViewBackgroundViewProtocol*>(backgroundView_.get());
        background && background->acceptsWallpaperStyle())
        background->setWallpaperStyle(application_->wallpaperStyle());
    backgroundView_->setFrame(bounds());
    insertSubviewAtIndex(backgroundView_, 0);
}

void HTAppView::updateSceneSnapshotViewOnQueueCompletionHandler(const std::shared_ptr<FNQueue>& queue, Completion completion)
{
    std::weak_ptr<HTAppView> weak = self();
    makeLiveSnapshotViewOnBackgroundQueueCompletionHandler(queue, [weak, completion = std::move(completion)](std::shared_ptr<PWView> snapshot) {
        // Without a new snapshot the present one stays, and the completion runs all the same, even
        // if the view is gone.
        if (auto view = weak.lock(); view && snapshot)
            view->setSceneSnapshotView(snapshot);
        if (completion)
            completion();
    });
}

void HTAppView::setSceneSnapshotView(const std::shared_ptr<PWView>& view)
{
    if (view == sceneSnapshotView_)
        return;
    if (sceneSnapshotView_)
        sceneSnapshotView_->removeFromSuperview();
    sceneSnapshotView_ = view;
    if (!view)
        return;
    // The snapshot is visible at once only in LiveSnapshot mode. Otherwise it waits at alpha 0,
    // and a later change to that mode uses it instead of taking another.
    view->setAlpha(effectiveDisplayMode_ == HTAppViewDisplayModeLiveSnapshot ? 1 : 0);
    view->setFrame(bounds());
    addSubview(view);
}

bool HTAppView::forcesStatusBarHidden() const
{
    return statusBarDescriptor_ && statusBarDescriptor_->isForcedHidden();
}

void HTAppView::setForcesStatusBarHidden(bool hidden)
{
    if (hidden == forcesStatusBarHidden())
        return;
    // The flag comes with a new descriptor, so both breadcrumb titles have to be carried over or
    // they would be lost on each toggle.
    auto descriptor = HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(hidden);
    if (statusBarDescriptor_) {
        descriptor->setBreadcrumbTitle(statusBarDescriptor_->breadcrumbTitle());
        descriptor->setBreadcrumbSecondaryTitle(statusBarDescriptor_->breadcrumbSecondaryTitle());
    }
    statusBarDescriptor_ = descriptor;
    _updateStatusBar();
}

void HTAppView::setStatusBarDescriptor(const std::shared_ptr<HTAppViewStatusBarDescriptor>& descriptor)
{
    if (descriptor == statusBarDescriptor_)
        return;
    statusBarDescriptor_ = descriptor;
    _updateStatusBar();
}

// Applies a changed status bar to whatever is shown. Static pictures and snapshots were made with
// the old setting and are replaced by new ones, while live content only has the bar's context
// hidden or shown for this requester. A placeholder needs nothing.
void HTAppView::_updateStatusBar()
{
    switch (effectiveDisplayMode_) {
    case HTAppViewDisplayModeStaticContent:
        _hotSwapStaticContentView();
        return;
    case HTAppViewDisplayModeLiveSnapshot:
        _hotSwapLiveSnapshotView();
        return;
    case HTAppViewDisplayModeLiveContent:
        break;
    default:
        return;
    }
    auto scene = _scene();
    if (!scene || !scene->contextHostManager() || !scene->clientSettings())
        return;
    scene->contextHostManager()->setContextIdHiddenForRequester(scene->clientSettings()->statusBarContextIdentifier(),
                                                                forcesStatusBarHidden(), contextHostingRequester_);
}

void HTAppView::_hotSwapStaticContentView()
{
    // Configuration keeps an existing picture, so the old one is dropped first to get one for the
    // current descriptor, size and orientation.
    _dropSnapshotViews();
    _configureViewForEffectiveDisplayMode(HTAppViewDisplayModeStaticContent);
    if (staticContentView_)
        staticContentView_->setAlpha(1);
    setNeedsLayout();
}

void HTAppView::_hotSwapLiveSnapshotView()
{
    // Without a new picture the old one stays shown.
    auto old = sceneSnapshotView_;
    if (!_hasLiveContent() || !_sceneContentSnapshotView()) {
        if (old)
            old->setAlpha(1);
        return;
    }
    // Reached only once a new picture has proved possible, since dropping the old one cannot be
    // undone.
    _dropSnapshotViews();
    _configureViewForEffectiveDisplayMode(HTAppViewDisplayModeLiveSnapshot);
    if (sceneSnapshotView_)
        sceneSnapshotView_->setAlpha(1);
    setNeedsLayout();
}

void HTAppView::updateReferenceSizeAndOrientation(FNSize size, int orientation)
{
    // Compared before the members are overwritten. Of the pictures, only the stored static one is
    // looked up by size and orientation, so other modes just keep the new values for later. The
    // view's own frame does not change here.
    const bool changed = size != referenceSize_ || orientation != orientation_;
    referenceSize_ = size;
    orientation_ = orientation;
    if (changed && effectiveDisplayMode_ == HTAppViewDisplayModeStaticContent)
        _hotSwapStaticContentView();
}

// Retires the view for good. The flag is set first, so a recheck still waiting on the main queue
// returns at once. The monitor goes last, because giving up hosting finds the scene through it.
void HTAppView::invalidate()
{
    invalidated_ = true;
    _observeActivationState(false);
    setBackgroundColor(PWColor::systemPinkColor());
    _disableContextHosting();
    _dropSnapshotViews();
    if (placeholderView_)
        placeholderView_->removeFromSuperview();
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    if (sceneMonitor_) {
        sceneMonitor_->setDelegate(nullptr);
        sceneMonitor_->invalidate();
        sceneMonitor_ = nullptr;
    }
}

FNSize HTAppView::sizeThatFits(FNSize size) const
{
    (void)size;
    // The proposed size is ignored: the hosted scene's own size counts while there is one, and the
    // view's present size otherwise.
    return contextHostView_ ? contextHostView_->bounds().size : bounds().size;
}

void HTAppView::layoutSubviews()
{
    PWView::layoutSubviews();
    // Only direct subviews are resized. One that sits inside a running crossfade is left to it,
    // and gets these bounds when the crossfade ends.
    for (const auto& view : {placeholderView_, backgroundView_, staticContentView_, sceneSnapshotView_, contextHostView_,
                             std::static_pointer_cast<PWView>(crossfadeView_)})
        if (view && view->superview().get() == this)
            view->setFrame(bounds());
    // The background is known to be a subview when front() is read, so the list cannot be empty
    // there.
    if (backgroundView_ && backgroundView_->superview().get() == this && subviews().front() != backgroundView_)
        insertSubviewAtIndex(backgroundView_, 0);
}

std::string HTAppView::description() const
{
    // Prints the mode asked for and not the effective one: an automatic view that fell back to a
    // static picture still reads displayMode = Automatic.
    std::string text = FNFormat("<%@: %p; %@; displayMode = %@", className(), static_cast<const void*>(this),
                                application_->bundleIdentifier(), HTAppViewDisplayModeDescription(displayMode_));
    if (forcesStatusBarHidden())
        text += "; forceStatusBarHidden = YES";
    if (statusBarDescriptor_ && !statusBarDescriptor_->breadcrumbTitle().empty())
        text += FNFormat("; breadcrumbTitle: %@", statusBarDescriptor_->breadcrumbTitle());
    if (statusBarDescriptor_ && !statusBarDescriptor_->breadcrumbSecondaryTitle().empty())
        text += FNFormat("; breadcrumbSecondaryTitle: %@", statusBarDescriptor_->breadcrumbSecondaryTitle());
    return text + ">";
}
