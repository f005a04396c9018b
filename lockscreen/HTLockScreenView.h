/*
 * Pages the lock screen between a lock page and a passcode page, and holds the places where the
 * controller's content is shown. Scrolling enters through the scroll view delegate methods, and
 * both the end of a deceleration and the end of an animated scroll lead to _scrollingDidFinish.
 * Elements are hidden or disabled by requests kept under a requester's name, so that independent
 * callers do not undo each other. The root view owns its subviews through shared pointers, while
 * its links to the delegate and the presenting delegate, and the scroll view's link back to it,
 * are weak. Create the view with withFrame, then set the delegate.
 */
#pragma once

#include "alerts/HTAlertView.h"
#include "compositing/LYAnimationDelegate.h"
#include "lockscreen/HTCoordinatedPresenting.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/_PWGlintyStringView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// These types appear here only behind smart pointers, references or function signatures, so their
// names are enough and a change in their headers does not rebuild each user of this one. A source
// file that calls into one of them has to include its header. HTLockScreenView is in the list
// although it is defined below, because the delegate and the scroll view name it first.
class FNCancellable;
class FNTimer;
class GWUIAnimationFactory;
class HTChevronView;
class HTInteractionPassThroughView;
class HTLockOverlayStyleProperties;
class HTLockOverlayStylePropertiesFactory;
class HTLockScreenBounceAnimator;
class HTFakeStatusBarView;
class HTLockScreenFakeStatusBarStateProvider;
class HTAppStatusBarSettingsAssertion;
class HTDisableAppStatusBarAlphaChangesAssertion;
class HTLockScreenScrollView;
class HTLockScreenView;
class HTLockScreenViewRequesterTracker;
class HTSlideToUnlockFailureRecognizer;
class HTSlideUpAppGrabberView;
class HTWallpaperEffectView;
class HTUIPasscodeLockView;
class PWColor;
class PWViewController;
class _PWBackdropView;
class _PWLegibilitySettings;

// The two pages of the lock screen.
using HTLockScreenPage = std::int32_t;
// These are identifiers, not positions. The scroll view counts its pages by number, and
// pageNumberForLockScreenPage turns one into the other. Both are plain std::int32_t, so the
// compiler will not notice a page number passed where an identifier is wanted.
inline constexpr HTLockScreenPage HTLockScreenPagePasscode = 99;
inline constexpr HTLockScreenPage HTLockScreenPageLock = 100;

// Posted on the default centre, with the lock-screen view as object.
inline constexpr const char* HTLockScreenWillMoveToWindowNotification = "HTLockScreenWillMoveToWindow";
// Being inline constexpr, each constant is one object across the whole program, however many
// source files include this header.
inline constexpr const char* HTLockScreenDidMoveToWindowNotification = "HTLockScreenDidMoveToWindow";
inline constexpr const char* HTLockScreenViewControllerMediaControlsDidShowNotification =
    "HTLockScreenViewControllerMediaControlsDidShow";
inline constexpr const char* HTLockScreenViewControllerMediaControlsDidHideNotification =
    "HTLockScreenViewControllerMediaControlsDidHide";

// What the lock-screen view tells the controller that owns it and asks of it. Without an answer
// of its own a delegate reports nothing and answers no.
class HTLockScreenViewDelegate {
public:
    // No method here is pure, so a delegate overrides just the ones it cares about. The price is
    // that a method with a slightly different signature compiles as a new function and the default
    // goes on being called; mark each one override in the delegate so that the compiler catches
    // it.
    virtual ~HTLockScreenViewDelegate() = default;
    virtual void lockScreenViewWillScrollToPage(HTLockScreenView&, HTLockScreenPage) {}
    virtual void lockScreenViewDidScrollToPage(HTLockScreenView&, HTLockScreenPage) {}
    virtual void lockScreenViewDidBeginScrolling(HTLockScreenView&) {}
    // The parameters are unnamed: the scroll percentage comes first, then whether the scroll is
    // tracking.
    virtual void lockScreenViewDidScrollWithNewScrollPercentageTracking(double, bool) {}
    // Three doubles in a row, which the compiler cannot tell apart: the percentage scrolled, the
    // velocity, and the percentage the scroll is heading for, in the order the method's name gives
    // them.
    virtual void lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(double, double,
                                                                                                            double)
    {
    }
    virtual void lockScreenViewDidEndScrollingOnPage(HTLockScreenView&, HTLockScreenPage) {}
    virtual bool lockScreenViewPhonePluginIsActive() const { return false; }
    // Empty: the default text.
    virtual std::string effectiveCustomSlideToUnlockText() const { return {}; }
    // This and the questions below answer no by default, so a caller that finds no delegate at all
    // can fall back on the same answer and behave as with a delegate that overrides nothing.
    virtual bool shouldShowSlideToUnlockTextImmediately() const { return false; }
    virtual bool wantsToShowStatusBarTime() const { return false; }
    virtual bool isAllowingWallpaperBlurUpdates() const { return false; }
    virtual bool lockScreenViewIsCurrentlyBeingDisplayed() const { return false; }
    // Passed on to the lock screen's hint arbiter.
    virtual void addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>&) {}
    virtual void removeCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>&) {}
    virtual void resetCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>&) {}
};

// The paging scroll view of the lock screen: content touches never hold a scroll back, and its
// pan leaves alone the keys of a passcode being typed once the page is near the passcode page.
class HTLockScreenScrollView : public PWScrollView, public PWGestureRecognizerDelegate {
public:
    // Null when no passcode view was set or when it has gone. Keep the returned pointer for as
    // long as the view is used: it is what holds the view alive between the check and the call.
    std::shared_ptr<HTUIPasscodeLockView> passcodeView() const { return passcodeView_.lock(); }
    void setPasscodeView(const std::shared_ptr<HTUIPasscodeLockView>& view) { passcodeView_ = view; }
    std::shared_ptr<HTLockScreenView> lockScreenView() const { return lockScreenView_.lock(); }
    void setLockScreenView(const std::shared_ptr<HTLockScreenView>& view) { lockScreenView_ = view; }

    // The view asked about is ignored, so a control gets the same answer as a plain view: a drag
    // that begins on a button may still turn into a scroll and cancel the button's touch.
    bool touchesShouldCancelInContentView(const std::shared_ptr<PWView>&) override { return true; }
    void setUserInteractionEnabledLogged(bool enabled);

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    // The scroll view can be asked this as the delegate of its own recognisers, so both arguments
    // matter: the answer is about the pair, not about the first recogniser alone.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWGestureRecognizer>& other) override;

private:
    // Weak, since the root view has a shared pointer to the passcode view in its own slot and
    // decides how long it lives.
    std::weak_ptr<HTUIPasscodeLockView> passcodeView_;
    // Weak to avoid a cycle: the lock-screen view holds this scroll view in scrollView_, and a
    // shared pointer back would keep both alive after the last outside owner let go.
    std::weak_ptr<HTLockScreenView> lockScreenView_;
};

// The lock screen's root view: the lock page and the passcode page side by side in one paging
// scroll view (the passcode page first in a left-to-right layout), whose position drives the
// tint and blur behind them; the slots where the controller's content goes; the requesters that
// hide and disable its elements; the slide-to-unlock text and the grabbers. Main thread only.
class HTLockScreenView : public HTAlertView,
                         public HTCoordinatedPresenting,
                         public HTPresentingDelegate,
                         public PWScrollViewDelegate,
                         public _PWGlintyStringViewDelegate,
                         public LYAnimationDelegate {
public:
    using Completion = std::function<void()>;

    // Use withFrame: the skeleton needs the view shared.
    explicit HTLockScreenView(const FNRect& frame);
    ~HTLockScreenView() override;
    // While a constructor runs, no shared pointer owns the object yet, so nothing can take a
    // shared or weak link to the view at that point. Work that needs such links, such as making
    // the view a delegate of its own parts, has to wait until the object is owned. That is why a
    // factory stands in front of the constructor.
    static std::shared_ptr<HTLockScreenView> withFrame(const FNRect& frame);

    // Null before a delegate is set and after the controller has gone, which can happen while a
    // scroll or a timer is still running. Test the result at each use instead of once at the
    // start.
    std::shared_ptr<HTLockScreenViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockScreenViewDelegate>& delegate);

    // Pages (HTLockScreenView.cpp).
    HTLockScreenPage currentPage() const { return currentPage_; }
    // Numbers run from 0. In a left-to-right layout the passcode page is 0 and the lock page 1; in
    // a right-to-left layout they change places. Code that compares numbers therefore depends on
    // the reading direction, while code that compares identifiers does not.
    static std::int32_t pageNumberForLockScreenPage(HTLockScreenPage page);
    // The inverse of the mapping above. The two have to change together: for both pages, going to
    // the number and back must give the same identifier in either reading direction.
    static HTLockScreenPage lockScreenPageForPageNumber(std::int32_t number);
    double horizontalOffsetForLockScreenPage(HTLockScreenPage page) const;
    // Passes an empty completion on, so the longer method has to accept one. Calling an empty
    // std::function throws std::bad_function_call, hence each completion needs a test before it is
    // stored or run.
    void scrollToPageAnimated(HTLockScreenPage page, bool animated) { scrollToPageAnimatedCompletion(page, animated, {}); }
    void scrollToPageAnimatedCompletion(HTLockScreenPage page, bool animated, Completion completion);
    void resetContentOffsetToCurrentPage();
    // Like the other accessors that return a const reference, this gives the member itself and not
    // a copy. The reference follows later changes to the member, so copy the pointer first if the
    // old view is still needed after a setter has run.
    const std::shared_ptr<HTLockScreenScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<PWView>& foregroundView() const { return foregroundView_; }
    const std::shared_ptr<PWView>& lockPageView() const { return foregroundLockView_; }
    const std::shared_ptr<PWView>& lockContentView() const { return foregroundLockContentView_; }
    const std::shared_ptr<HTInteractionPassThroughView>& lockHUDView() const { return foregroundLockHUDView_; }
    bool isScrolling() const { return scrolling_; }

    void _setCurrentPage(HTLockScreenPage page);
    // There are two pages, numbered 0 and 1, so a number below 2 passes. The check relies on
    // pageNumberForLockScreenPage answering 2 or more for an identifier it does not know. The
    // number is signed, so a negative answer would pass as well and cannot serve to mean "no such
    // page".
    static bool _isValidPage(HTLockScreenPage page) { return pageNumberForLockScreenPage(page) < 2; }
    bool _isScrollOffsetOnPage() const;
    void _scrollBy(double distance);
    double _percentScrolled() const;
    // Works from an offset handed in, which lets a caller ask about a position the scroll has not
    // reached yet, such as the one a released drag is heading for.
    double _percentScrolledForOffset(double offset) const;
    bool _reachedThreshold() const;
    void _setScrollingEnabled(bool enabled);
    // Both a deceleration and an animated scroll end here, so it cannot assume that the user
    // caused the movement. The completions waiting in scrollCompletionBlocks_ belong to finished
    // scrolls. One of them may ask for another scroll and so add to that vector, which would
    // invalidate the iterators of a loop running directly over it.
    void _scrollingDidFinish();
    void _setEnableTemporaryPasscodeButtonHysteresis(bool enabled);
    void _setAllowPasscodeCharacterUndoOnTouchesCancelled(bool allow);
    bool _disallowScrollingInTouchedView(const std::shared_ptr<PWView>& view) const;
    void _preventScrollingOnGrabberView(const std::shared_ptr<PWView>& view);
    void _noteWillDisappear();

    // Requesters (HTLockScreenView+Requesters.cpp).
    void setForegroundHiddenForRequester(bool hidden, const std::string& requester);
    // A request is known by its string. One requester asking twice counts once, as the requests
    // are kept in a std::set, and a single release then withdraws it. Two callers that use the
    // same string share one request, so each needs a string of its own. Say "a" hides, "b" hides
    // and "a" releases: the set still holds "b", and the element stays hidden until "b" releases
    // too.
    void setLockContentHiddenForRequester(bool hidden, const std::string& requester);
    void setLockContentOverlaysHiddenForRequester(bool hidden, const std::string& requester);
    void setLockHUDHiddenForRequester(bool hidden, const std::string& requester);
    void setDimmingOverlaysHiddenForZoomDownForRequestor(bool hidden, const std::string& requester);
    void setCameraGrabberHiddenForRequester(bool hidden, const std::string& requester);
    void setBottomLeftGrabberHiddenForRequester(bool hidden, const std::string& requester);
    void setStatusTextHiddenForRequester(bool hidden, const std::string& requester);
    void setSlideToUnlockHiddenForRequester(bool hidden, const std::string& requester);
    void setModalAlertHiddenForRequester(bool hidden, const std::string& requester);
    void setNotificationsHiddenForRequester(bool hidden, const std::string& requester);
    void setPasscodeHiddenForRequester(bool hidden, const std::string& requester);
    void setTopGrabberHiddenForRequester(bool hidden, const std::string& requester);
    void setBottomGrabberHiddenForRequester(bool hidden, const std::string& requester);
    // No field keeps requests for the pair: the requests on record are those of the top grabber
    // and those of the bottom grabber, each in its own set. Use a separate requester string here
    // if the same caller also hides one of the two by itself.
    void setTopBottomGrabbersHiddenForRequester(bool hidden, const std::string& requester);
    void setLogoutButtonHiddenForRequester(bool hidden, const std::string& requester);
    void setDeviceInformationTextHiddenForRequester(bool hidden, const std::string& requester);
    void setPluginViewHiddenForRequester(bool hidden, const std::string& requester);
    void setScrollingDisabledForRequester(bool disabled, const std::string& requester);
    // Kept apart from the scrolling requests above. Releasing one kind leaves the other in force,
    // so a caller that made both has to withdraw both.
    void setScrollViewInteractionDisabledForRequester(bool disabled, const std::string& requester);
    void setMediaControlsHiddenForRequester(bool hidden, const std::string& requester);
    void setMediaControlsHiddenForRequesterWithAnimationFactory(bool hidden, const std::string& requester,
                                                                const std::shared_ptr<GWUIAnimationFactory>& factory);
    // Takes no requester, so the last caller wins, unlike the hiding methods around it, where each
    // caller's request counts until it is released.
    void setMediaControlsContainerAlpha(double alpha);
    void setSlideToUnlockBlurHiddenForRequester(bool hidden, const std::string& requester);
    // These requests are kept in a map from requester to a number, where the hiding requests are
    // sets that record just whether a requester is present.
    void setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(bool uses, const std::string& requester);
    // Answers from the requests and not from the view. With one request held it says yes even if
    // no modal alert is in the slot, and an alpha set directly on the view does not change the
    // answer. The same goes for the three questions below.
    bool modalAlertViewHidden() const { return !modalAlertHiddenRequesters_.empty(); }
    bool notificationsViewHidden() const { return !notificationsHiddenRequesters_.empty(); }
    bool mediaControlsHidden() const { return !mediaControlsHiddenRequesters_.empty(); }
    bool pluginViewHidden() const { return !pluginHiddenRequesters_.empty(); }
    bool _lockContentOverlaysShouldBeHidden() const { return !foregroundLockContentOverlaysHiddenRequesters_.empty(); }
    // This is the live set. Releasing a requester erases its entry, so a loop over this reference
    // that releases as it goes would be left with an invalid iterator; loop over a copy instead.
    const std::set<std::string>& _scrollViewInteractionDisabledRequesters() const { return scrollViewInteractionDisabledRequesters_; }
    bool isCameraGrabberHidden() const;
    bool isBottomLeftGrabberHidden() const;
    bool isTopGrabberHidden() const;
    bool isBottomGrabberHidden() const;
    // These requests are tracked separately from the hiding ones: a view may be hidden without its
    // geometry being given up, and the other way round. Each of the five elements has its own
    // tracker.
    void setRelinquishNotificationListViewGeometryForRequester(bool flag, const std::string& requester);
    void setRelinquishDateViewGeometryForRequester(bool flag, const std::string& requester);
    void setRelinquishBatteryViewGeometryForRequester(bool flag, const std::string& requester);
    void setRelinquishTopGrabberGeometryForRequester(bool flag, const std::string& requester);
    void setRelinquishMediaControlsGeometryForRequester(bool flag, const std::string& requester);
    // The questions are const and so cannot go through tracker(), which is not const and takes the
    // slot by a reference it may write to. A slot that is still null has to be read as "no
    // requests".
    bool isRelinquishingNotificationListViewGeometry() const;
    bool isRelinquishingDateViewGeometry() const;
    bool isRelinquishingBatteryViewGeometry() const;
    bool isRelinquishingTopGrabberGeometry() const;
    bool isRelinquishingMediaControlsGeometry() const;
    bool usesCustomSlideToUnlockDisplayForWhiteBackground() const;
    std::string _debugDescription() const;

    // Content slots (HTLockScreenView+Slots.cpp).
    const std::shared_ptr<PWView>& dateView() const { return dateView_; }
    void setDateView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& statusTextView() const { return statusTextView_; }
    void setStatusTextView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& deviceInformationTextView() const { return deviceInformationTextView_; }
    void setDeviceInformationTextView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& timerView() const { return timerView_; }
    void setTimerView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& batteryChargingView() const { return batteryChargingView_; }
    void setBatteryChargingView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& mediaControlsView() const { return mediaControlsView_; }
    const std::shared_ptr<PWView>& mediaControlsContainerView() const { return mediaControlsContainerView_; }
    void setMediaControlsView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& modalAlertView() const { return modalAlertView_; }
    void setModalAlertView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& notificationView() const { return notificationView_; }
    void setNotificationView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<PWView>& logoutButtonView() const { return logoutButtonView_; }
    void setLogoutButtonView(const std::shared_ptr<PWView>& view);
    const std::shared_ptr<HTUIPasscodeLockView>& passcodeView() const { return passcodeView_; }
    // The scroll view has its own weak link to the passcode view. That link and this slot must
    // name the same view, or the pan would go on sparing the keys of a view that has been
    // replaced.
    void setPasscodeView(const std::shared_ptr<HTUIPasscodeLockView>& view);
    const std::shared_ptr<PWView>& pluginView() const { return pluginView_; }
    std::uint32_t pluginPresentationStyle() const { return pluginPresentationStyle_; }
    // The view and the style are set in one call because they are read together: the place of the
    // plug-in in the view order depends on both. The notification behaviour has no field of its
    // own here, so it cannot be asked for later.
    void setPluginViewPresentationStyleNotificationBehavior(const std::shared_ptr<PWView>& view, std::uint32_t style,
                                                            int notificationBehavior);
    const std::shared_ptr<PWView>& pluginBackgroundView() const { return pluginBackgroundView_; }
    void setPluginBackgroundView(const std::shared_ptr<PWView>& view);
    void _updatePluginViewVisibility();
    // Both conditions count. Style 3 with an empty slot gives no, so a style left over from an
    // earlier plug-in has no effect, and a plug-in with any other style, such as the initial 0,
    // gives no as well.
    bool _isPluginBelowForegroundScrollView() const { return pluginView_ && pluginPresentationStyle_ == 3; }
    const std::shared_ptr<PWView>& emergencyCallView() const { return emergencyCallView_; }
    // A flag of its own and not a test of the view pointer, so the two need not change at the same
    // moment while the dialler slides in or out.
    bool isShowingEmergencyCall() const { return showingEmergencyCall_; }
    // The controller's view slides in (nullptr: the dialler shown slides out).
    void setEmergencyCallViewControllerWithDurationCompletion(const std::shared_ptr<PWViewController>& controller,
                                                              double duration, Completion completion);
    double notificationViewVerticalOffset() const { return notificationViewVerticalOffset_; }
    void setNotificationViewOffsetWithAnimationDuration(double offset, double duration);

    // Overlays, underlays and blur (HTLockScreenView+Overlays.cpp).
    void _evaluateOverlaysForChange();
    // Appearing is treated like any other change: the overlays are worked out anew from the
    // present state, and nothing remembered from the last appearance is restored.
    void _noteAppearing() { _evaluateOverlaysForChange(); }
    void _passcodePropertiesChanged();
    void _updateBlurAndPasscodeViewForPercentScrolled(const std::shared_ptr<HTUIPasscodeLockView>& passcodeView,
                                                      double percent);
    // Takes the same two values as the method above, in the opposite order. Both are handed the
    // passcode view and do not have to rely on the slot.
    void _updateOverlaysForScrollPasscodeView(double percent, const std::shared_ptr<HTUIPasscodeLockView>& passcodeView);
    void _showFakeWallpaperBlurWithAlphaWithFactory(double alpha, const std::shared_ptr<GWUIAnimationFactory>& factory);
    // Gives back what the blur holds of the wallpaper, as the view goes.
    void _endFakeWallpaperBlur();
    void _setCurrentBlurRadius(double radius);
    double currentBlurRadius() const { return currentBlurRadius_; }
    bool _needsRealBlur() const;
    void _addLockContentUnderlayWithRequester(const std::string& requester);
    void _removeLockContentUnderlayWithRequester(const std::string& requester);
    // Lets a requester find out whether the underlay would stay without it. With "a" and "b" held
    // the answer is yes for either. With just "a" held it is no for "a" and yes for "b".
    bool _hasLockContentUnderlayRequesterOtherThanRequester(const std::string& requester) const;
    // The override has a field separate from the default factory, so setting it does not lose the
    // default, which is there again once the override is null.
    void _setLockContentUnderlayPropertiesFactoryOverride(const std::shared_ptr<HTLockOverlayStylePropertiesFactory>& factory);
    void _addLockContentOverlay(const std::shared_ptr<PWView>& view);
    void _removeLockContentOverlay(const std::shared_ptr<PWView>& view);
    void _addZoomDownOverlayViews();
    void _removeZoomDownOverlayViews();
    bool isCurrentPageTransparent() const;
    bool hasTransparentUnderlay() const;
    const std::shared_ptr<PWColor>& _effectivePasscodeTintColor() const { return effectivePasscodeTintColor_; }
    double _effectivePasscodeTintAlpha() const { return effectivePasscodeTintAlpha_; }
    const std::shared_ptr<_PWBackdropView>& wallpaperBlurView() const { return wallpaperBlurView_; }
    const std::shared_ptr<PWView>& whiteUnderlayView() const { return whiteUnderlayView_; }
    const std::shared_ptr<PWView>& passcodeOverlayView() const { return passcodeOverlayView_; }
    const std::shared_ptr<PWView>& passcodeOverscrollBackgroundView() const { return passcodeOverscrollBackgroundView_; }
    const std::shared_ptr<PWView>& lockUnderlayView() const { return foregroundLockUnderlayView_; }
    const std::shared_ptr<HTInteractionPassThroughView>& lockContentOverlaysView() const { return foregroundLockContentOverlaysView_; }
    const std::vector<std::shared_ptr<PWView>>& contentOverlays() const { return contentOverlays_; }
    const std::shared_ptr<PWView>& zoomDownOverlayTopBackgroundView() const { return zoomDownOverlayTopBackgroundView_; }
    const std::shared_ptr<PWView>& zoomDownOverlayBottomBackgroundView() const { return zoomDownOverlayBottomBackgroundView_; }

    // Slide to unlock and grabbers (HTLockScreenView+SlideToUnlock.cpp).
    void startAnimating();
    void stopAnimating();
    void shakeSlideToUnlockTextWithCustomText(const std::string& text);
    // Empty: the default text.
    void setCustomSlideToUnlockText(const std::string& text);
    void setCustomSlideToUnlockLanguage(const std::string& language);
    bool isShakingSlideToUnlockText() const { return isShakingSlideToUnlockText_; }
    bool isAnimatingSlideToUnlockText() const { return isAnimatingSlideToUnlockText_; }
    void slideUpGestureDidBegin();
    void slideUpGestureDidCleanup();
    const std::shared_ptr<_PWGlintyStringView>& slideToUnlockView() const { return slideToUnlockView_; }
    const std::shared_ptr<PWView>& slideToUnlockSpringView() const { return slideToUnlockSpringView_; }
    const std::shared_ptr<PWView>& slideToUnlockParentSpringView() const { return slideToUnlockParentSpringView_; }
    const std::shared_ptr<HTChevronView>& topGrabberView() const { return topGrabberView_; }
    // Stores the pointer and nothing else. The caller has to put the new grabber into the view
    // hierarchy and take the old one out, and the vertical origins kept for the grabber are not
    // touched here either. The setters of the corner grabbers are not inline and do more than
    // this.
    void setTopGrabberView(const std::shared_ptr<HTChevronView>& view) { topGrabberView_ = view; }
    const std::shared_ptr<HTChevronView>& bottomGrabberView() const { return bottomGrabberView_; }
    void setBottomGrabberView(const std::shared_ptr<HTChevronView>& view) { bottomGrabberView_ = view; }
    const std::shared_ptr<HTSlideUpAppGrabberView>& cameraGrabberView() const { return cameraGrabberView_; }
    void setCameraGrabberView(const std::shared_ptr<HTSlideUpAppGrabberView>& view);
    const std::shared_ptr<HTSlideUpAppGrabberView>& bottomLeftGrabberView() const { return bottomLeftGrabberView_; }
    void setBottomLeftGrabberView(const std::shared_ptr<HTSlideUpAppGrabberView>& view);
    // The kept origins describe one layout. Whatever moves the grabbers' resting places, such as a
    // change of size, makes them out of date, and positions worked out from them would then start
    // from the wrong point.
    void invalidateGrabberOrigins();
    const std::shared_ptr<HTSlideToUnlockFailureRecognizer>& slideToUnlockFailureRecognizer() const
    {
        return slideToUnlockFailureRecognizer_;
    }
    // Static, so the fallback for an empty custom text does not depend on a particular view.
    static std::string _defaultSlideToUnlockText();
    double _topGrabberYOriginForPercentScrolled(double percent) const;
    double _bottomGrabberYOriginForPercentScrolled(double percent) const;
    void _adjustTopAndBottomGrabbersForPercentScrolled(double percent);
    void _adjustTextBlurForPercentScrolled(double percent);
    void _layoutGrabberViewAtTop(const std::shared_ptr<HTChevronView>& grabber, bool top);
    // One routine serves both grabbers, with the flag telling which end is meant. The percentage
    // is a parameter, so the grabber can be placed for a given scroll position.
    void _layoutGrabberViewAtTopPercentScrolled(const std::shared_ptr<HTChevronView>& grabber, bool top, double percent);
    void _slideToUnlockFailureGestureRecognizerChanged();

    // The vertical slide of the whole foreground (HTLockScreenView+Gestures.cpp): the distance
    // stays until the next slide, and layout keeps the foreground's frame on it.
    void slideForegroundVerticallyBy(double distance);
    double foregroundTranslationY() const { return foregroundTranslationY_; }
    // Freezes a running slide where it shows now.
    void abortAnimatedForegroundSlide();

    // Gesture coordination (HTLockScreenView+Gestures.cpp).
    const std::shared_ptr<HTLockScreenBounceAnimator>& bounceAnimator() const { return bounceAnimator_; }
    const std::shared_ptr<PWGestureRecognizer>& flickerGestureRecognizer() const { return flickerGestureRecognizer_; }
    // The recogniser and the flicker zone belong together: the recogniser says which touches
    // matter to the wallpaper, the zone where on the screen they do.
    void setFlickerGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    // The band between the date and the slide-to-unlock text, where a touch belongs to the live
    // wallpaper rather than to a hint.
    FNRect _flickerGestureZone() const;

    // Legibility and the fake status bars (HTLockScreenView+Legibility.cpp).
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    // Yes: the texts take the legibility settings plainly, without blending into the wallpaper.
    bool legibilitySettingsOverrideVibrancy() const { return legibilitySettingsOverrideVibrancy_; }
    void setLegibilitySettingsOverrideVibrancy(bool overrides);
    // Callers should use this answer and not the override flag alone, as the flag is one reason
    // against blending and need not be the sole one.
    bool _shouldUseVibrancy() const;
    bool statusBarLegibilityEnabled() const { return statusBarLegibilityEnabled_; }
    void setStatusBarLegibilityEnabled(bool enabled);
    const std::shared_ptr<HTFakeStatusBarView>& fakeLockStatusBarView() const { return fakeLockStatusBarView_; }
    const std::shared_ptr<HTFakeStatusBarView>& fakePasscodeStatusBarView() const { return fakePasscodeStatusBarView_; }
    const std::shared_ptr<HTFakeStatusBarView>& fakeStatusBarWithTimeView() const { return fakeStatusBarWithTimeView_; }
    void _updateLegibility();
    void _updateStatusBarLegibility();
    void _updateDeviceInformationTextLegibility();
    std::shared_ptr<PWColor> _effectiveStatusBarColor() const;
    long _effectiveStatusBarLegibilityStyle() const;
    void _addOrRemoveFakeStatusBars();
    bool _shouldCrossfadeStatusBars() const;
    bool _shouldCrossfadeStatusBarsForLegibility() const;
    // The three crossfade steps form a bracket: begin, then updates as the percentage changes,
    // then end. A begin without its end would leave the fake bars standing in for the real one.
    void _beginCrossfadingFakeStatusBars();
    void _updateFakeStatusBarsForPercentScrolled(double percent);
    void _endCrossfadingFakeStatusBars();

    // Layout (HTLockScreenView+Layout.cpp).
    void _layoutDateView();
    void _layoutSlideToUnlockView();
    void _layoutNotificationView();
    double _mediaControlsY() const;
    double _mediaControlsHeight() const;

    // HTCoordinatedPresenting
    long coordinatedPresentingControllerIdentifier() const override { return 5; }
    // A fixed answer that does not consult the layout direction.
    unsigned hintEdge() const override { return HTRectEdgeLeft; }
    double hintDisplacement() const override;
    // Worked out from the scroll position and not from a flag, so it also covers movement that did
    // not come through the presenting methods below. If the pages start at offsets 0 and 320, an
    // offset of 100 means a transition is under way, and 0 or 320 means none, whether a finger, an
    // animation or a direct call put it there.
    bool isPresentingControllerTransitioning() const override { return !_isScrollOffsetOnPage(); }
    void beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler) override;
    // Belongs between a begin and an end. A presentation is opened by
    // beginPresentationWithTouchLocation, followed by any number of these calls, and closed by
    // endTransitionWithVelocityWasCancelledCompletion.
    void updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity) override;
    // The completion type is written with its class because this view declares a Completion of its
    // own, which hides the inherited name. The bare name would mean std::function<void()>, and the
    // method would override the base's only if both types happened to be the same.
    void endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled,
                                                         HTCoordinatedPresenting::Completion completion) override;
    void abortAnimatedTransition() override;
    bool supportsRegistration() const override { return true; }
    // Null when the view is not registered with an arbiter or the arbiter has gone. The questions
    // passed on from the bounce animator need an answer for that case too.
    std::shared_ptr<HTPresentingDelegate> presentingDelegate() const override { return presentingDelegate_.lock(); }
    void setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate) override;
    HTGestureSet gestures() const override;
    void cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    HTViewSet tapExcludedViews() const override;

    // HTPresentingDelegate (the bounce animator asks; the view passes it on as itself)
    bool presentingControllerGestureRecognizerShouldReceiveTouch(HTCoordinatedPresenting* controller,
                                                                 const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                                 const std::shared_ptr<PWTouch>& touch) override;
    // The controller argument is the bounce animator that asks. The receiver further up knows this
    // view as the presenter, so handing the argument on unchanged would name a presenter it does
    // not expect. The pointer is borrowed for the call and should not be stored.
    bool presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting* controller,
                                                          const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerWillHandleGesture(HTCoordinatedPresenting* controller,
                                               const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerDidFinishPresentation(HTCoordinatedPresenting* controller) override;

    // PWScrollViewDelegate
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    // Runs for each change of the offset, many times a second during a drag and also for changes
    // made in code. Keep work here small, and do not take a call as a sign that the user is
    // dragging.
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    // The target is both input and output: it holds the offset where the scroll would come to
    // rest, and writing to it sends the scroll elsewhere.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView,
                                                                  FNPoint velocity, FNPoint* targetContentOffset) override;
    // With decelerate false the drag stops where it is and no end of deceleration follows, so the
    // scroll has to be finished from here. With true, scrollViewDidEndDecelerating does that
    // later, and finishing here as well would run the end of the scroll too early.
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>&) override { _scrollingDidFinish(); }
    // Ends a scroll that code started with an animation. A jump without animation brings no such
    // call, so its completion has to be dealt with where the jump is made.
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>&) override { _scrollingDidFinish(); }

    // _PWGlintyStringViewDelegate
    void glintyFadeOutAnimationDidStop() override;

    // LYAnimationDelegate
    void animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished) override;

    // PWView
    void willMoveToWindow(const std::shared_ptr<PWWindow>& window) override;
    // Also called when the view leaves its window, when it has none. It is therefore not in itself
    // a sign that the lock screen has appeared.
    void didMoveToWindow() override;
    // May run at any time and repeatedly, also in the middle of a scroll or a slide. Positions
    // that depend on these have to be worked out from the kept state, or a layout pass would throw
    // the elements back to their resting places.
    void layoutSubviews() override;

private:
    using Requesters = std::set<std::string>;

    void addViews();
    std::shared_ptr<HTLockScreenScrollView> newScrollView();
    void observeNotifications();
    static bool isRightToLeft();
    static bool isTablet();
    HTLockScreenPage pageNumberOfLockPage() const { return pageNumberForLockScreenPage(HTLockScreenPageLock); }
    void _addBounceAnimator();
    void _addFlickerZoneToBounceAnimator();
    void _updateBounceForModalAlert();
    void _updateBounceExclusionForMediaControls();
    static int activeOrientation();
    void _layoutWallpaperBlurView();
    void _layoutForegroundView();
    void _layoutFakeStatusBars();
    void _layoutScrollView();
    void _layoutLockView();
    void _layoutPasscodeView();
    void _layoutEmergencyCallView();
    void _layoutOverlayViews();
    // Shared by the camera grabber and the bottom-left grabber, which differ in the side they sit
    // on; the two methods below exist for one grabber each.
    void _layoutCornerGrabber(const std::shared_ptr<HTSlideUpAppGrabberView>& grabber, bool atRight);
    void _layoutCameraGrabberView();
    void _layoutBottomLeftGrabberView();
    void _layoutTimerView();
    void _layoutStatusTextView();
    void _layoutBatteryChargingView();
    void _layoutMediaControlsView();
    void _layoutLogoutButton();
    void _layoutDeviceInformationTextView();
    // The vibrancy backgrounds of the elements over the wallpaper (HTLockScreenView+Legibility.cpp).
    void _updateSlideToUnlockBackground();
    void _updateCornerGrabberBackground();
    void _updateCornerGrabberLegibilityIfNecessary();
    void _updateLogoutButtonBackground();

    // Adds or removes the requester; answers whether the set went from empty to held (+1), from
    // held to empty (-1), or neither (0). Removing an absent requester is 0.
    static int updateRequesters(Requesters& set, bool add, const std::string& requester);
    // The common shape of most hiding sets: an add sets the view's alpha to 0, the last release
    // to the shown alpha.
    void applyHiding(Requesters& set, bool hidden, const std::string& requester, const std::shared_ptr<PWView>& view,
                     double shownAlpha = 1);
    // Returns a reference, so it needs a tracker even when the slot is null. The slot comes in by
    // a writable reference for that reason, and a tracker can be made when it is first asked for.
    HTLockScreenViewRequesterTracker& tracker(std::shared_ptr<HTLockScreenViewRequesterTracker>& slot);
    // The general form behind the media controls' hiding methods. The factory may be null, and the
    // last flag matters in that case.
    void _setMediaControlsHiddenForRequesterWithAnimationFactoryAllowAnimationForNilFactory(
        bool hidden, const std::string& requester, const std::shared_ptr<GWUIAnimationFactory>& factory, bool allow);
    void _setMediaControlsHiddenForRequester(bool hidden, const std::string& requester);
    // Keeps a modal alert in front of whatever else joins the HUD view. With no alert in its slot
    // there is nothing to stay below.
    void insertBelowModalAlertInHUD(const std::shared_ptr<PWView>& view);
    // The view may be a reference to the slot itself, as when a caller passes the result of an
    // accessor back to its setter. Clearing the slot before reading the argument would then lose
    // the view.
    static void replaceSlot(std::shared_ptr<PWView>& slot, const std::shared_ptr<PWView>& view);

    std::shared_ptr<HTLockOverlayStyleProperties>
    _overlayStylePropertiesFromPropertiesFactory(const std::shared_ptr<HTLockOverlayStylePropertiesFactory>& factory) const;
    void applyDefaultUnderlay();

    void _startAnimatingSlideToUnlockWithDelay(double delay);
    void _startAnimatingSlideToUnlockDelayFinished();
    void _shakeSlideToUnlockAnimationEnded();
    void _updateSlideToUnlockBlurVisibility();
    void _notificationCenterDidPresent();
    void _notificationCenterWillDismiss();
    void _addGrabberViews();
    // The store function writes the new view into the right field, so one routine can serve both
    // corners. If the old view is passed as a reference to that very field, it names the new view
    // once store has run. Anything to be done to the old view has to come first, or work on a
    // copy.
    void _updateCornerGrabberViewWithNewView(const std::shared_ptr<HTSlideUpAppGrabberView>& oldView,
                                             const std::shared_ptr<HTSlideUpAppGrabberView>& newView,
                                             const std::function<void()>& store);
    // A delayed start leaves a timer behind. Without cancelling it, an animation that was stopped
    // during the delay would start after all when the timer fires.
    void cancelDelayedStart();

    // Overlays and underlays.
    std::shared_ptr<HTLockOverlayStylePropertiesFactory> contentUnderlayOverride_;
    Requesters contentUnderlayRequesters_;
    // A vector and not a set: the order of the overlays is kept, and nothing in the container
    // stops the same view from being in it twice.
    std::vector<std::shared_ptr<PWView>> contentOverlays_;
    std::shared_ptr<PWView> passcodeOverlayView_;
    std::shared_ptr<_PWBackdropView> wallpaperBlurView_;
    // The skeleton.
    std::shared_ptr<PWView> foregroundView_;
    std::shared_ptr<HTLockScreenScrollView> scrollView_;
    std::shared_ptr<PWView> foregroundLockView_;
    std::shared_ptr<PWView> foregroundLockUnderlayView_;
    std::shared_ptr<PWView> foregroundLockContentView_;
    std::shared_ptr<HTInteractionPassThroughView> foregroundLockContentOverlaysView_;
    std::shared_ptr<HTInteractionPassThroughView> foregroundLockHUDView_;
    // Slots.
    std::shared_ptr<PWView> dateView_;
    std::shared_ptr<PWView> statusTextView_;
    std::shared_ptr<PWView> timerView_;
    // Slide to unlock.
    std::shared_ptr<_PWGlintyStringView> slideToUnlockView_;
    std::shared_ptr<PWView> slideToUnlockParentSpringView_;
    std::shared_ptr<PWView> slideToUnlockSpringView_;
    // Shaking and animating are recorded separately because they are started and ended by
    // different events, and the end of a shake has to know whether it is its own turn.
    bool isShakingSlideToUnlockText_ = false;
    bool isAnimatingSlideToUnlockText_ = false;
    std::map<std::string, int> slideToUnlockWhiteModeRequesters_;
    std::shared_ptr<PWView> slideToUnlockWhiteBackgroundView_;
    // Grabbers.
    std::shared_ptr<HTChevronView> topGrabberView_;
    std::shared_ptr<HTChevronView> bottomGrabberView_;
    std::shared_ptr<HTSlideUpAppGrabberView> cameraGrabberView_;
    std::shared_ptr<HTSlideUpAppGrabberView> bottomLeftGrabberView_;
    // More slots.
    std::shared_ptr<HTUIPasscodeLockView> passcodeView_;
    std::shared_ptr<PWView> passcodeOverscrollBackgroundView_;
    std::shared_ptr<PWView> zoomDownOverlayTopBackgroundView_;
    std::shared_ptr<PWView> zoomDownOverlayBottomBackgroundView_;
    std::shared_ptr<PWView> batteryChargingView_;
    std::shared_ptr<PWView> modalAlertView_;
    std::shared_ptr<PWView> notificationView_;
    std::shared_ptr<PWView> emergencyCallView_;
    std::shared_ptr<PWView> logoutButtonView_;
    // What the corner grabbers' and the log-out button's vibrancy draws over, made on first use.
    std::shared_ptr<HTWallpaperEffectView> cameraGrabberBackgroundView_;
    std::shared_ptr<HTWallpaperEffectView> bottomLeftGrabberBackgroundView_;
    std::shared_ptr<HTWallpaperEffectView> logoutButtonBackgroundView_;
    std::shared_ptr<PWView> deviceInformationTextView_;
    std::shared_ptr<PWView> mediaControlsContainerView_;
    std::shared_ptr<PWView> mediaControlsView_;
    std::shared_ptr<PWView> pluginView_;
    std::shared_ptr<PWView> pluginBackgroundView_;
    // Kept beside the view and not cleared by a change to the view pointer alone, so read it
    // together with pluginView_.
    std::uint32_t pluginPresentationStyle_ = 0;
    // Hiding and disabling requests.
    Requesters foregroundHiddenRequesters_;
    // One set per element, so a requester may hide several elements under the same string and
    // release them one by one. An empty set means that nobody asks for the element to be hidden.
    Requesters foregroundLockContentHiddenRequesters_;
    Requesters foregroundLockContentOverlaysHiddenRequesters_;
    Requesters foregroundLockHUDHiddenRequesters_;
    Requesters zoomDownOverlaysHiddenRequesters_;
    Requesters cameraGrabberHiddenRequesters_;
    Requesters bottomLeftGrabberHiddenRequesters_;
    Requesters statusTextHiddenRequesters_;
    Requesters slideToUnlockHiddenRequesters_;
    Requesters modalAlertHiddenRequesters_;
    Requesters notificationsHiddenRequesters_;
    Requesters passcodeHiddenRequesters_;
    Requesters topGrabberHiddenRequesters_;
    Requesters bottomGrabberHiddenRequesters_;
    Requesters logoutButtonHiddenRequesters_;
    Requesters deviceInformationTextHiddenRequesters_;
    Requesters pluginHiddenRequesters_;
    Requesters scrollingDisabledRequesters_;
    Requesters scrollViewInteractionDisabledRequesters_;
    Requesters mediaControlsHiddenRequesters_;
    // Null until a tracker is needed, so check before reading one directly.
    std::shared_ptr<HTLockScreenViewRequesterTracker> notificationViewRelinquishGeometryRequesters_;
    std::shared_ptr<HTLockScreenViewRequesterTracker> dateViewRelinquishGeometryRequesters_;
    std::shared_ptr<HTLockScreenViewRequesterTracker> batteryViewRelinquishGeometryRequesters_;
    std::shared_ptr<HTLockScreenViewRequesterTracker> topGrabberRelinquishGeometryRequesters_;
    std::shared_ptr<HTLockScreenViewRequesterTracker> mediaControlsRelinquishGeometryRequesters_;
    // Scrolling.
    std::vector<Completion> scrollCompletionBlocks_;
    // Starts at 0, which is neither of the page identifiers 99 and 100. Until a page is stored, a
    // comparison with either of them fails.
    HTLockScreenPage currentPage_ = 0;
    FNPoint startingContentOffset_{0, 0};
    bool scrolling_ = false;
    double notificationViewVerticalOffset_ = 0;
    // Tells whether the two origins below hold measured positions. A 0 cannot say so by itself,
    // since 0 is also a valid coordinate.
    bool setGrabberOrigins_ = false;
    double topGrabberOriginalOriginY_ = 0;
    double bottomGrabberOriginalOriginY_ = 0;
    double currentBlurRadius_ = 0;
    std::shared_ptr<HTLockOverlayStylePropertiesFactory> defaultUnderlayPropertiesFactory_;
    std::shared_ptr<PWView> whiteUnderlayView_;
    std::shared_ptr<HTSlideToUnlockFailureRecognizer> slideToUnlockFailureRecognizer_;
    std::int32_t slideToUnlockFailureGestureToken_ = 0;
    bool slideToUnlockFailureRecognizerNeedsRemoval_ = false;
    bool showingEmergencyCall_ = false;
    bool isPresentingNotificationCenter_ = false;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    bool legibilitySettingsOverrideVibrancy_ = false;
    // Null at first, with an alpha of 0 beside it. Colour and alpha describe one tint, so a change
    // to one without the other leaves a mixed state.
    std::shared_ptr<PWColor> effectivePasscodeTintColor_;
    double effectivePasscodeTintAlpha_ = 0;
    // Separate from the timer that ends a shake, so cancelling a pending start does not keep a
    // shake from ending.
    std::shared_ptr<FNTimer> delayedStartTimer_;
    std::shared_ptr<FNTimer> shakeEndTimer_;
    // A plain number that a layout pass can apply again. With -100 here, a pass that sets the
    // foreground's frame has to place its top at -100 and not at 0.
    double foregroundTranslationY_ = 0;
    std::shared_ptr<HTLockScreenBounceAnimator> bounceAnimator_;
    // Weak: the arbiter holds the view.
    std::weak_ptr<HTPresentingDelegate> presentingDelegate_;
    std::shared_ptr<PWGestureRecognizer> flickerGestureRecognizer_;
    // Having no value differs from holding an empty rectangle: the first says that no zone has
    // been recorded. _flickerGestureZone is const and this field is not mutable, so recording one
    // is left to a method that may change the view.
    std::optional<FNRect> flickerZone_;
    bool statusBarLegibilityEnabled_ = true;
    std::shared_ptr<HTFakeStatusBarView> fakeLockStatusBarView_;
    std::shared_ptr<HTFakeStatusBarView> fakePasscodeStatusBarView_;
    std::shared_ptr<HTFakeStatusBarView> fakeStatusBarWithTimeView_;
    // The bar with the time follows it; bars hold their providers weakly.
    std::shared_ptr<HTLockScreenFakeStatusBarStateProvider> fakeStatusBarStateProvider_;
    // The shared pointer keeps the assertion object alive, so reset it when the crossfade no
    // longer needs it; otherwise it may last as long as this view.
    std::shared_ptr<HTDisableAppStatusBarAlphaChangesAssertion> statusBarAssertion_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<FNCancellable> fakeTimeBarFadeOut_;
    std::weak_ptr<HTLockScreenViewDelegate> delegate_;
};
