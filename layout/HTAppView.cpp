#include "layout/HTAppView.h"

#include "applications/HTApplication.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneMonitor.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<std::uint32_t> appViewCount{0};

// The best mode below the one asked for: live content and live snapshots fall to static content.
int bestDisplayModeLessThanMode(int mode)
{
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
    return orientation == 3 || orientation == 4;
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

HTAppView::HTAppView(std::shared_ptr<HTApplication> application, FNSize referenceSize, int orientation,
                     std::shared_ptr<SHSDisplay> display)
    : PWView(FNRect{{0, 0}, isLandscape(orientation) ? FNSize{referenceSize.height, referenceSize.width} : referenceSize}),
      application_(std::move(application)), display_(std::move(display)), referenceSize_(referenceSize),
      orientation_(orientation)
{
    setOpaque(false);
    setClipsToBounds(true);
}

std::shared_ptr<HTAppView> HTAppView::make(std::shared_ptr<HTApplication> application, FNSize referenceSize, int orientation,
                                           std::shared_ptr<SHSDisplay> display,
                                           std::shared_ptr<HTAppViewHostRequester> hostRequester)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    auto view = std::make_shared<HTAppView>(std::move(application), referenceSize, orientation, std::move(display));
    view->backgroundView_ = std::make_shared<PWView>(view->bounds());
    view->insertSubviewAtIndex(view->backgroundView_, 0);
    view->_registerWithRequester(hostRequester);
    return view;
}

HTAppView::~HTAppView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    if (sceneMonitor_) {
        sceneMonitor_->setDelegate(nullptr);
        sceneMonitor_->invalidate();
    }
    if (auto scene = _scene(); scene && scene->contextHostManager())
        scene->contextHostManager()->disableHostingForRequester(contextHostingRequester_);
}

std::shared_ptr<GWUIAnimationFactory> HTAppView::defaultDisplayModeAnimationFactory()
{
    return GWUIAnimationFactory::factoryWithDuration(0.35);
}

void HTAppView::_registerWithRequester(const std::shared_ptr<HTAppViewHostRequester>& requester)
{
    const HTAppViewHostRequester& asked = requester ? *requester : static_cast<const HTAppViewHostRequester&>(*this);
    contextHostingPriority_ = asked.appViewRequesterPriority(*this);
    std::string identifier = asked.appViewRequesterIdentifier(*this);
    if (identifier.empty())
        identifier = "HTAppView";
    const unsigned long long count = ++appViewCount;
    if (requester && requester.get() != static_cast<HTAppViewHostRequester*>(this))
        contextHostingRequester_ = FNFormat("%@:%p-HTAppView:%p-%llu", identifier, static_cast<const void*>(requester.get()),
                                            static_cast<const void*>(this), count);
    else
        contextHostingRequester_ = FNFormat("%@-%p-%llu", identifier, static_cast<const void*>(this), count);
    sceneMonitor_ = std::make_shared<SHSceneMonitor>(application_->sceneIdentifierForDisplay(display_));
    sceneMonitor_->setDelegate(std::static_pointer_cast<SHSceneMonitorDelegate>(self()));
    _enableContextHosting();
}

std::shared_ptr<SHScene> HTAppView::_scene() const
{
    return sceneMonitor_ ? sceneMonitor_->scene() : nullptr;
}

bool HTAppView::_hasLiveContent() const
{
    return HTApplication::shouldHaveContextsForActivationState(application_->activationState());
}

void HTAppView::setDisplayModeOptionsWithAnimationFactoryCompletion(int mode, std::uint32_t options,
                                                                     const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                     Completion completion)
{
    if (invalidated_)
        FNRaiseInternalInconsistency("this object has already been invalidated");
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
    _observeActivationState(displayMode_ == HTAppViewDisplayModeAutomatic ||
                            effectiveDisplayMode_ == HTAppViewDisplayModeLiveContent);
}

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
    if (options & HTAppViewDisplayModeOptionAllowFallback)
        while (effectiveDisplayMode_ != HTAppViewDisplayModePlaceholder && !_viewForDisplayMode(effectiveDisplayMode_)) {
            effectiveDisplayMode_ = (options & HTAppViewDisplayModeOptionFallBackToPlaceholder)
                                        ? int(HTAppViewDisplayModePlaceholder)
                                        : bestDisplayModeLessThanMode(effectiveDisplayMode_);
            _configureViewForEffectiveDisplayMode(effectiveDisplayMode_);
        }
    if (effectiveDisplayMode_ == before) {
        if (completion)
            completion();
        return;
    }
    _crossfadeFromViewToView(before == HTAppViewDisplayModePlaceholder ? placeholderView_ : _viewForDisplayMode(before),
                             _viewForDisplayMode(effectiveDisplayMode_), factory, std::move(completion));
}

std::shared_ptr<PWView> HTAppView::_viewForDisplayMode(int mode) const
{
    switch (mode) {
    case HTAppViewDisplayModePlaceholder:
        return placeholderView_;
    case HTAppViewDisplayModeLiveContent:
        return contextHostView_;
    default:
        // No snapshot service stands behind the application model here: no saved or live
        // snapshot is ever available.
        return nullptr;
    }
}

void HTAppView::_configureViewForEffectiveDisplayMode(int mode)
{
    if (mode != HTAppViewDisplayModeLiveContent)
        return;
    auto scene = _scene();
    if (!scene || !scene->isValid() || !scene->contextHostManager() || !_hasLiveContent())
        return;
    if (!contextHostView_)
        contextHostView_ = scene->contextHostManager()->hostViewForRequesterAppearanceStyle(contextHostingRequester_, 2);
    if (!contextHostView_)
        return;
    if (contextHostView_->superview().get() != this) {
        addSubview(contextHostView_);
        setNeedsLayout();
    }
    contextHostView_->setAlpha(0);
    _updateStatusBar();
}

void HTAppView::_crossfadeFromViewToView(const std::shared_ptr<PWView>& from, const std::shared_ptr<PWView>& to,
                                         const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion)
{
    // Outside a window nothing animates.
    auto effectiveFactory = window() ? factory : nullptr;
    std::weak_ptr<HTAppView> weakSelf = self();
    auto actions = [from, to] {
        if (to)
            to->setAlpha(1);
        if (from && from != to)
            from->setAlpha(0);
    };
    if (!effectiveFactory) {
        actions();
        if (completion)
            completion();
        return;
    }
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(effectiveFactory, actions,
                                                              [completion = std::move(completion)](bool) {
                                                                  if (completion)
                                                                      completion();
                                                              });
}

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
        if (auto self = weakSelf.lock())
            self->_recheckLiveContentDependencies();
    });
}

void HTAppView::_recheckLiveContentDependencies()
{
    if (invalidated_)
        return;
    const bool live = _hasLiveContent();
    const bool showingLive = effectiveDisplayMode_ == HTAppViewDisplayModeLiveContent;
    if (displayMode_ == HTAppViewDisplayModeAutomatic) {
        if (live != showingLive) {
            _setEffectiveDisplayModeOptionsWithAnimationFactoryCompletion(
                HTAppViewDisplayModeLiveContent, options_ | HTAppViewDisplayModeOptionAllowFallback,
                defaultDisplayModeAnimationFactory(), nullptr);
            if (!live && showingLive) {
                // Live content went away: step down from it.
                effectiveDisplayMode_ = HTAppViewDisplayModePlaceholder;
                if (contextHostView_)
                    contextHostView_->setAlpha(0);
            }
        } else if (live && !contextHostView_) {
            _showLiveContentNow();
        }
    } else if (showingLive) {
        _showLiveContentNow();
    }
}

void HTAppView::_showLiveContentNow()
{
    _configureViewForEffectiveDisplayMode(HTAppViewDisplayModeLiveContent);
    if (contextHostView_)
        contextHostView_->setAlpha(1);
    setNeedsLayout();
}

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

void HTAppView::setPlaceholderView(const std::shared_ptr<PWView>& view)
{
    if (view == placeholderView_)
        return;
    auto old = std::exchange(placeholderView_, view);
    if (view) {
        view->setFrame(bounds());
        if (effectiveDisplayMode_ != HTAppViewDisplayModePlaceholder)
            view->setAlpha(0);
        addSubview(view);
    }
    if (old)
        old->removeFromSuperview();
}

void HTAppView::setForcesStatusBarHidden(bool hidden)
{
    if (hidden == forcesStatusBarHidden_)
        return;
    forcesStatusBarHidden_ = hidden;
    _updateStatusBar();
}

void HTAppView::_updateStatusBar()
{
    if (effectiveDisplayMode_ != HTAppViewDisplayModeLiveContent)
        return;
    auto scene = _scene();
    if (!scene || !scene->contextHostManager() || !scene->clientSettings())
        return;
    scene->contextHostManager()->setContextIdHiddenForRequester(scene->clientSettings()->statusBarContextIdentifier(),
                                                                forcesStatusBarHidden_, contextHostingRequester_);
}

void HTAppView::updateReferenceSizeAndOrientation(FNSize size, int orientation)
{
    referenceSize_ = size;
    orientation_ = orientation;
}

void HTAppView::invalidate()
{
    invalidated_ = true;
    _observeActivationState(false);
    _disableContextHosting();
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
    return contextHostView_ ? contextHostView_->bounds().size : bounds().size;
}

void HTAppView::layoutSubviews()
{
    PWView::layoutSubviews();
    for (const auto& view : {placeholderView_, backgroundView_, contextHostView_})
        if (view && view->superview().get() == this)
            view->setFrame(bounds());
}

std::string HTAppView::description() const
{
    std::string text = FNFormat("<%@: %p; %@; displayMode = %@", className(), static_cast<const void*>(this),
                                application_->bundleIdentifier(), HTAppViewDisplayModeDescription(displayMode_));
    if (forcesStatusBarHidden_)
        text += "; forceStatusBarHidden = YES";
    return text + ">";
}
