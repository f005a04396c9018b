#include "lockscreen/HTLockScreenView.h"

#include "gestures/HTChevronView.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNFormat.h"
#include "lockscreen/HTLockScreenViewRequesterTracker.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cmath>

namespace {

constexpr const char* kMediaControlsRequester = "MediaControls";
constexpr double kFadedOutAlpha = 1.1920929e-7;

void setAlphaIfView(const std::shared_ptr<PWView>& view, double alpha)
{
    if (view)
        view->setAlpha(alpha);
}

bool isFadedOut(const std::shared_ptr<PWView>& view)
{
    return !view || std::fabs(view->alpha()) < kFadedOutAlpha;
}

std::string joined(const std::set<std::string>& requesters)
{
    std::string text = "{(";
    bool first = true;
    for (const auto& requester : requesters) {
        text += (first ? "" : ", ") + requester;
        first = false;
    }
    return text + ")}";
}

} // namespace

int HTLockScreenView::updateRequesters(Requesters& set, bool add, const std::string& requester)
{
    if (add) {
        const bool wasEmpty = set.empty();
        set.insert(requester);
        return wasEmpty ? 1 : 0;
    }
    if (set.erase(requester) == 0)
        return 0;
    return set.empty() ? -1 : 0;
}

void HTLockScreenView::applyHiding(Requesters& set, bool hidden, const std::string& requester,
                                   const std::shared_ptr<PWView>& view, double shownAlpha)
{
    // An add always applies, also when the requester held it already; only the last release shows.
    if (hidden) {
        updateRequesters(set, true, requester);
        setAlphaIfView(view, 0);
    } else if (updateRequesters(set, false, requester) < 0) {
        setAlphaIfView(view, shownAlpha);
    }
}

void HTLockScreenView::setForegroundHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(foregroundHiddenRequesters_, hidden, requester, foregroundView_);
}

void HTLockScreenView::setLockContentHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(foregroundLockContentHiddenRequesters_, hidden, requester, foregroundLockContentView_);
}

void HTLockScreenView::setLockContentOverlaysHiddenForRequester(bool hidden, const std::string& requester)
{
    auto& set = foregroundLockContentOverlaysHiddenRequesters_;
    if (hidden) {
        updateRequesters(set, true, requester);
        for (const auto& overlay : contentOverlays_)
            overlay->setAlpha(0);
    } else if (updateRequesters(set, false, requester) < 0) {
        for (const auto& overlay : contentOverlays_)
            overlay->setAlpha(1);
    }
}

void HTLockScreenView::setLockHUDHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(foregroundLockHUDHiddenRequesters_, hidden, requester, foregroundLockHUDView_);
}

void HTLockScreenView::setDimmingOverlaysHiddenForZoomDownForRequestor(bool hidden, const std::string& requester)
{
    auto& set = zoomDownOverlaysHiddenRequesters_;
    if (hidden) {
        // A second requester would build a second pair; the first pair goes first, so no pair
        // outlives the last release.
        updateRequesters(set, true, requester);
        _removeZoomDownOverlayViews();
        _addZoomDownOverlayViews();
    } else if (updateRequesters(set, false, requester) < 0) {
        _removeZoomDownOverlayViews();
    }
}

void HTLockScreenView::setCameraGrabberHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(cameraGrabberHiddenRequesters_, hidden, requester, cameraGrabberView_);
}

void HTLockScreenView::setBottomLeftGrabberHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(bottomLeftGrabberHiddenRequesters_, hidden, requester, bottomLeftGrabberView_);
}

void HTLockScreenView::setStatusTextHiddenForRequester(bool hidden, const std::string& requester)
{
    // The status text shows dimmed: it is secondary to the slide-to-unlock text above it.
    applyHiding(statusTextHiddenRequesters_, hidden, requester, statusTextView_, 0.6);
}

void HTLockScreenView::setSlideToUnlockHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(slideToUnlockHiddenRequesters_, hidden, requester, slideToUnlockView_);
}

void HTLockScreenView::setModalAlertHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(modalAlertHiddenRequesters_, hidden, requester, modalAlertView_);
}

void HTLockScreenView::setNotificationsHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(notificationsHiddenRequesters_, hidden, requester, notificationView_);
}

void HTLockScreenView::setPasscodeHiddenForRequester(bool hidden, const std::string& requester)
{
    auto& set = passcodeHiddenRequesters_;
    if (hidden) {
        updateRequesters(set, true, requester);
        setAlphaIfView(passcodeView_, 0);
        _passcodePropertiesChanged();
    } else if (updateRequesters(set, false, requester) < 0) {
        setAlphaIfView(passcodeView_, 1);
        _passcodePropertiesChanged();
    }
}

void HTLockScreenView::setTopGrabberHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(topGrabberHiddenRequesters_, hidden, requester, topGrabberView_);
}

void HTLockScreenView::setBottomGrabberHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(bottomGrabberHiddenRequesters_, hidden, requester, bottomGrabberView_);
}

void HTLockScreenView::setTopBottomGrabbersHiddenForRequester(bool hidden, const std::string& requester)
{
    setTopGrabberHiddenForRequester(hidden, requester);
    setBottomGrabberHiddenForRequester(hidden, requester);
}

void HTLockScreenView::setLogoutButtonHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(logoutButtonHiddenRequesters_, hidden, requester, logoutButtonView_);
}

void HTLockScreenView::setDeviceInformationTextHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(deviceInformationTextHiddenRequesters_, hidden, requester, deviceInformationTextView_);
}

void HTLockScreenView::setPluginViewHiddenForRequester(bool hidden, const std::string& requester)
{
    applyHiding(pluginHiddenRequesters_, hidden, requester, pluginView_);
}

void HTLockScreenView::setScrollingDisabledForRequester(bool disabled, const std::string& requester)
{
    auto& set = scrollingDisabledRequesters_;
    if (disabled) {
        updateRequesters(set, true, requester);
        _setScrollingEnabled(false);
    } else if (updateRequesters(set, false, requester) < 0) {
        _setScrollingEnabled(true);
    }
}

void HTLockScreenView::setScrollViewInteractionDisabledForRequester(bool disabled, const std::string& requester)
{
    HTFLog("setting lock screen scroll view interaction disabled (%d) for reason %@", disabled ? 1 : 0, requester);
    auto& set = scrollViewInteractionDisabledRequesters_;
    if (disabled) {
        updateRequesters(set, true, requester);
        scrollView_->setUserInteractionEnabled(false);
    } else if (updateRequesters(set, false, requester) < 0) {
        scrollView_->setUserInteractionEnabled(true);
    }
}

void HTLockScreenView::setSlideToUnlockBlurHiddenForRequester(bool hidden, const std::string& requester)
{
    slideToUnlockView_->setBlurHiddenForRequester(hidden, requester);
}

bool HTLockScreenView::isCameraGrabberHidden() const
{
    return isFadedOut(cameraGrabberView_);
}

bool HTLockScreenView::isBottomLeftGrabberHidden() const
{
    return isFadedOut(bottomLeftGrabberView_);
}

bool HTLockScreenView::isTopGrabberHidden() const
{
    return isFadedOut(topGrabberView_);
}

bool HTLockScreenView::isBottomGrabberHidden() const
{
    return isFadedOut(bottomGrabberView_);
}

// MARK: - Media controls

void HTLockScreenView::setMediaControlsHiddenForRequester(bool hidden, const std::string& requester)
{
    _setMediaControlsHiddenForRequesterWithAnimationFactoryAllowAnimationForNilFactory(hidden, requester, nullptr, true);
}

void HTLockScreenView::setMediaControlsHiddenForRequesterWithAnimationFactory(
    bool hidden, const std::string& requester, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    _setMediaControlsHiddenForRequesterWithAnimationFactoryAllowAnimationForNilFactory(hidden, requester, factory, false);
}

void HTLockScreenView::_setMediaControlsHiddenForRequesterWithAnimationFactoryAllowAnimationForNilFactory(
    bool hidden, const std::string& requester, const std::shared_ptr<GWUIAnimationFactory>& factory, bool allow)
{
    std::weak_ptr<FNObject> weak = weak_from_this();
    auto completion = [weak, hidden](bool) {
        auto self = std::static_pointer_cast<HTLockScreenView>(weak.lock());
        if (!self)
            return;
        if (hidden && self->mediaControlsContainerView_)
            self->mediaControlsContainerView_->removeFromSuperview();
        FNNotificationCenter::defaultCenter()->postNotificationName(
            hidden ? HTLockScreenViewControllerMediaControlsDidHideNotification
                   : HTLockScreenViewControllerMediaControlsDidShowNotification,
            self);
    };
    if (!factory && allow) {
        _setMediaControlsHiddenForRequester(hidden, requester);
        completion(true);
        return;
    }
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory, [this, hidden, &requester] { _setMediaControlsHiddenForRequester(hidden, requester); }, completion);
}

void HTLockScreenView::_setMediaControlsHiddenForRequester(bool hidden, const std::string& requester)
{
    auto delegate = delegate_.lock();
    const auto updateStatusBarTime = [&delegate] {
        if (delegate && delegate->lockScreenViewIsCurrentlyBeingDisplayed())
            if (auto provider = HTMainStatusBarStateProvider::sharedInstance())
                provider->enableTime(delegate->wantsToShowStatusBarTime());
    };
    if (hidden) {
        if (updateRequesters(mediaControlsHiddenRequesters_, true, requester) > 0) {
            setTopGrabberHiddenForRequester(false, kMediaControlsRequester);
            if (batteryChargingView_)
                batteryChargingView_->setHidden(false);
            updateStatusBarTime();
            setAlphaIfView(mediaControlsView_, 0);
        }
    } else if (updateRequesters(mediaControlsHiddenRequesters_, false, requester) < 0) {
        if (mediaControlsContainerView_)
            insertBelowModalAlertInHUD(mediaControlsContainerView_);
        setAlphaIfView(mediaControlsView_, 1);
        setTopGrabberHiddenForRequester(true, kMediaControlsRequester);
        if (batteryChargingView_)
            batteryChargingView_->setHidden(true);
        updateStatusBarTime();
    }
    _updateBounceExclusionForMediaControls();
}

void HTLockScreenView::setMediaControlsContainerAlpha(double alpha)
{
    setAlphaIfView(mediaControlsContainerView_, alpha);
}

// MARK: - Geometry hand-over

HTLockScreenViewRequesterTracker& HTLockScreenView::tracker(std::shared_ptr<HTLockScreenViewRequesterTracker>& slot)
{
    if (!slot)
        slot = std::make_shared<HTLockScreenViewRequesterTracker>();
    return *slot;
}

void HTLockScreenView::setRelinquishNotificationListViewGeometryForRequester(bool flag, const std::string& requester)
{
    tracker(notificationViewRelinquishGeometryRequesters_).setRequestedForRequester(flag, requester);
}

void HTLockScreenView::setRelinquishDateViewGeometryForRequester(bool flag, const std::string& requester)
{
    tracker(dateViewRelinquishGeometryRequesters_).setRequestedForRequester(flag, requester);
}

void HTLockScreenView::setRelinquishBatteryViewGeometryForRequester(bool flag, const std::string& requester)
{
    tracker(batteryViewRelinquishGeometryRequesters_).setRequestedForRequester(flag, requester);
}

void HTLockScreenView::setRelinquishTopGrabberGeometryForRequester(bool flag, const std::string& requester)
{
    tracker(topGrabberRelinquishGeometryRequesters_).setRequestedForRequester(flag, requester);
}

void HTLockScreenView::setRelinquishMediaControlsGeometryForRequester(bool flag, const std::string& requester)
{
    tracker(mediaControlsRelinquishGeometryRequesters_).setRequestedForRequester(flag, requester);
}

bool HTLockScreenView::isRelinquishingNotificationListViewGeometry() const
{
    return notificationViewRelinquishGeometryRequesters_ && notificationViewRelinquishGeometryRequesters_->hasRequesters();
}

bool HTLockScreenView::isRelinquishingDateViewGeometry() const
{
    return dateViewRelinquishGeometryRequesters_ && dateViewRelinquishGeometryRequesters_->hasRequesters();
}

bool HTLockScreenView::isRelinquishingBatteryViewGeometry() const
{
    return batteryViewRelinquishGeometryRequesters_ && batteryViewRelinquishGeometryRequesters_->hasRequesters();
}

bool HTLockScreenView::isRelinquishingTopGrabberGeometry() const
{
    return topGrabberRelinquishGeometryRequesters_ && topGrabberRelinquishGeometryRequesters_->hasRequesters();
}

bool HTLockScreenView::isRelinquishingMediaControlsGeometry() const
{
    return mediaControlsRelinquishGeometryRequesters_ && mediaControlsRelinquishGeometryRequesters_->hasRequesters();
}

// MARK: - White background for the slide-to-unlock text

void HTLockScreenView::setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(bool uses,
                                                                                     const std::string& requester)
{
    auto& counts = slideToUnlockWhiteModeRequesters_;
    if (uses) {
        const bool wasEmpty = counts.empty();
        ++counts[requester];
        if (!wasEmpty)
            return;
        slideToUnlockWhiteBackgroundView_ = std::make_shared<PWView>(FNRect::make(0, 0, 0, 0));
        slideToUnlockWhiteBackgroundView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
        slideToUnlockWhiteBackgroundView_->setFrame(slideToUnlockView_->bounds());
        slideToUnlockView_->addSubview(slideToUnlockWhiteBackgroundView_);
        slideToUnlockView_->setBackgroundView(slideToUnlockWhiteBackgroundView_);
        slideToUnlockView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
        slideToUnlockView_->setHasCustomBackgroundColor(true);
        slideToUnlockView_->setLegibilitySettings(
            std::make_shared<_PWLegibilitySettings>(1, PWColor::colorWithWhiteAlpha(0, 1)));
        return;
    }
    const auto found = counts.find(requester);
    if (found == counts.end())
        return;
    if (--found->second == 0)
        counts.erase(found);
    if (!counts.empty())
        return;
    if (slideToUnlockWhiteBackgroundView_)
        slideToUnlockWhiteBackgroundView_->removeFromSuperview();
    slideToUnlockWhiteBackgroundView_.reset();
    slideToUnlockView_->setBackgroundView(nullptr);
    slideToUnlockView_->setHasCustomBackgroundColor(false);
    slideToUnlockView_->setBackgroundColor(nullptr);
    slideToUnlockView_->setLegibilitySettings(nullptr);
}

bool HTLockScreenView::usesCustomSlideToUnlockDisplayForWhiteBackground() const
{
    return !slideToUnlockWhiteModeRequesters_.empty();
}

// MARK: - Debug description

std::string HTLockScreenView::_debugDescription() const
{
    const auto rectText = [](const FNRect& r) {
        return FNFormat("{{%g, %g}, {%g, %g}}", r.origin.x, r.origin.y, r.size.width, r.size.height);
    };
    std::string text = FNFormat("<%@:%p - alpha:%f, hidden:%@, frame:%@, bounds:%@>:", std::string("HTLockScreenView"),
                                          static_cast<const void*>(this), alpha(), std::string(isHidden() ? "YES" : "NO"),
                                          rectText(frame()), rectText(bounds()));
    const auto line = [&text](const std::string& name, const std::string& value) {
        text += "\n            \t" + name + ": " + value;
    };
    const auto described = [](const auto& object) { return object ? object->description() : std::string("(null)"); };
    line("foregroundHiddenRequesters", joined(foregroundHiddenRequesters_));
    line("foregroundContentHiddenRequesters", joined(foregroundLockContentHiddenRequesters_));
    line("foregroundContentOverlaysHiddenRequesters", joined(foregroundLockContentOverlaysHiddenRequesters_));
    line("foregroundHUDHiddenRequesters", joined(foregroundLockHUDHiddenRequesters_));
    line("zoomDownOverlaysHiddenRequesters", joined(zoomDownOverlaysHiddenRequesters_));
    line("contentUnderlayRequesters", joined(contentUnderlayRequesters_));
    line("contentUnderlayColorOverride", described(contentUnderlayOverride_));
    line("modalAlertRequesters", joined(modalAlertHiddenRequesters_));
    line("notificationsHiddenRequesters", joined(notificationsHiddenRequesters_));
    line("passcodeHiddenRequesters", joined(passcodeHiddenRequesters_));
    line("topGrabberHiddenRequesters", joined(topGrabberHiddenRequesters_));
    line("bottomGrabberHiddenRequesters", joined(bottomGrabberHiddenRequesters_));
    line("cameraGrabberHiddenRequesters", joined(cameraGrabberHiddenRequesters_));
    line("bottomLeftGrabberHiddenRequesters", joined(bottomLeftGrabberHiddenRequesters_));
    line("statusTextHiddenRequesters", joined(statusTextHiddenRequesters_));
    line("overlaysHiddenRequesters", joined(foregroundLockContentOverlaysHiddenRequesters_));
    line("slideToUnlockHiddenRequesters", joined(slideToUnlockHiddenRequesters_));
    line("logoutButtonHiddenRequesters", joined(logoutButtonHiddenRequesters_));
    line("deviceInformationTextHiddenRequesters", joined(deviceInformationTextHiddenRequesters_));
    line("pluginHiddenRequesters", joined(pluginHiddenRequesters_));
    line("scrollingDisabledRequesters", joined(scrollingDisabledRequesters_));
    line("scrollViewInteractionDisabledRequesters", joined(scrollViewInteractionDisabledRequesters_));
    line("defaultUnderlayProperties", described(defaultUnderlayPropertiesFactory_->propertiesWithDeviceDefaultGraphicsQuality()));
    line("wallpaperView", described(wallpaperBlurView_));
    return text;
}
