/*
 * Gives the sheet's owner one controller through which to show, move and restyle the sheet, and
 * gives the pages one host to answer to. Owner and controller meet through a delegate held weakly,
 * while the views, the layout controller and the observations are held strongly here. Creation has
 * to go through make(), because parts of the setup need a shared pointer to the controller itself.
 * Position, grabber and reachability state sit side by side in plain members with no lock, so
 * calls from another thread would race.
 */
#pragma once

#include "foundation/FNGeometry.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthuiservices/HTUISizeObservingView.h"
#include "notificationcenter/HTNCColumnViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetHost.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Pointers and references are all the declarations below need from these types. A shared_ptr
// member may name an incomplete type, so their headers are needed only in code that calls into
// them.
class FNNotificationObservation;
class HTChevronView;
class HTNotificationCenterLayoutViewController;
class HTNotificationCenterViewController;
class HTNotificationSeparatorView;
class HTNotificationsViewController;
class HTWidgetHandlingNCColumnViewController;
class POBulletin;
class PWColor;
class PWStatusBar;
class PWTapGestureRecognizer;
class _PWBackdropView;

// The sheet's owner: it runs the sheet's bulletin actions and may name the widgets' delegate.
class HTNotificationCenterViewControllerDelegate : public HTWidgetViewControllerDelegate, public HTBulletinActionHandler {
public:
    // Null is the default answer, so a caller must be ready for it. An owner overrides this when
    // an object other than the default choice is to act for the widgets.
    virtual std::shared_ptr<HTWidgetViewControllerDelegate> widgetViewControllerHostDelegate(const HTNotificationCenterViewController&)
    {
        return nullptr;
    }
};

// The root of the notification-centre sheet: a clipped container that moves with the finger,
// holding the background, the status bar, the pages (through the layout controller) and the grabber
// tab, which hangs alone from the top edge, rides at the sheet's bottom or lines up with a chevron
// another screen lends. It shifts its content down for reachability as a workspace event. It
// recognises no gesture of its own but the tap that cancels reachability. Main thread only.
class HTNotificationCenterViewController : public PWViewController,
                                           public HTUISizeObservingViewDelegate,
                                           public PWGestureRecognizerDelegate,
                                           public HTNotificationCenterWidgetHost,
                                           public HTBulletinActionHandler,
                                           public HTReachabilityObserver {
public:
    // The tab is taller than the strip, 36 against 30, so the two heights can't stand in for each
    // other in layout sums: the tab reaches 6 further.
    static constexpr double kGrabberStripHeight = 30;
    static constexpr double kTabWidth = 62;
    static constexpr double kTabHeight = 36;
    static constexpr const char* kReachabilityEventName = "NC Reachability";

    // No shared_ptr owns the object while this runs, so self() can't be used in it. Work that
    // needs a shared or weak pointer to the controller belongs in make().
    HTNotificationCenterViewController();
    ~HTNotificationCenterViewController() override;
    // The layout controller and the reachability tap are made once the controller is owned.
    static std::shared_ptr<HTNotificationCenterViewController> make();

    // Locks the weak pointer on each call, so the result is null once the owner has gone. Keep the
    // returned pointer in a local while using it, rather than testing one call and using the
    // result of another.
    std::shared_ptr<HTNotificationCenterViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTNotificationCenterViewControllerDelegate>& delegate);
    // The widget controller follows this pointer without a null test, so it must be set before the
    // notification centre hands this controller out.
    const std::shared_ptr<HTNotificationCenterLayoutViewController>& layoutViewController() const { return layoutViewController_; }
    // 1 or 3 once the loaded view is wider than tall, else 0 or 2; the higher on tablet-class devices.
    int layoutMode() const;

    // Views.
    const std::shared_ptr<PWView>& clippingView() const { return clippingView_; }
    // These getters return a reference to the member, not a copy of the pointer. A caller that
    // must keep hold of a view while the member may change has to copy the shared_ptr.
    const std::shared_ptr<PWView>& containerView() const { return containerView_; }
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    const std::shared_ptr<PWView>& modeClippingView() const { return modeClippingView_; }
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<PWStatusBar>& statusBar() const { return statusBar_; }
    const std::shared_ptr<HTNotificationSeparatorView>& bottomSeparator() const { return bottomSeparator_; }
    const std::shared_ptr<PWView>& grabberContentView() const { return grabberContentView_; }
    const std::shared_ptr<PWView>& grabberBackgroundView() const { return grabberBackgroundView_; }
    // No member holds the backdrop, so it is found at the time of the call and returned by value,
    // unlike the views around it.
    std::shared_ptr<_PWBackdropView> backdropView() const;
    const std::shared_ptr<HTChevronView>& grabberView() const { return grabberView_; }
    bool viewHitTestsAsOpaque() const { return viewHitTestsAsOpaque_; }

    // Background.
    bool showsBackground() const { return showsBackground_; }
    void setShowsBackground(bool shows);
    bool blursBackground() const { return blursBackground_; }
    void setBlursBackground(bool blurs);

    // Grabber.
    FNRect grabberContentRect() const;
    bool isGrabberViewEnabled() const { return grabberEnabled_; }
    void setGrabberViewEnabled(bool enabled);
    // Takes both flags: with the lock engaged but the grabber disabled the answer is false, and
    // enabling the grabber again brings the lock back into force unless it was cleared meanwhile.
    bool isGrabberLocked() const { return grabberEnabled_ && grabberLockEngaged_; }
    // Clears the lock's half of isGrabberLocked() and leaves the grabber enabled, so the tab stays
    // available without being locked.
    void disableGrabberLock() { grabberLockEngaged_ = false; }
    void registerSharedGrabberViewWithHideBlock(const std::shared_ptr<HTChevronView>& grabber, std::function<void(bool)> hideBlock);
    // Returned by value, so the caller shares ownership of the chevron and can go on using it
    // after this controller lets go.
    std::shared_ptr<HTChevronView> unregisterSharedGrabberView();
    void presentGrabberView();
    void dismissGrabberView();

    // Position and geometry, in the root view's space.
    FNRect positionContentForTouchAtLocation(FNPoint location);
    void abortAnimatedPositionChange();
    FNRect contentFrame() const;
    FNEdgeInsets clippingInsets() const;
    void setClippingInsets(const FNEdgeInsets& insets);
    double contentViewAlpha() const;
    void setContentViewAlpha(double alpha);

    // Pages.
    std::vector<std::shared_ptr<HTWidgetHandlingNCColumnViewController>> widgetHandlingViewControllers() const;
    std::shared_ptr<HTWidgetHandlingNCColumnViewController> widgetHandlingViewControllerForWidgetWithIdentifier(const std::string& identifier) const;
    std::vector<std::shared_ptr<PWViewController>> visibleContentViewControllers() const;
    void runScrollTestIterationsDeltaUseAAGView(const std::string& test, int iterations, int delta, bool useAAGView);
    bool isSuppressingNotificationUpdates() const;
    void setSuppressesNotificationUpdates(bool suppresses);
    void prepareLayoutForPresentationFromBanner();
    // Where the bulletin's row ends, as its distance from the sheet's bottom edge; empty when the
    // notifications page does not show it.
    FNRect revealRectForBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void updateForChangeInLockedState();

    // Colours: 0 the grabber's, 1 the relevance dates'; none for others.
    static std::shared_ptr<PWColor> colorForElement(int element);
    static std::shared_ptr<PWColor> grayControlInteractionTintColor();

    // Reachability.
    bool isShowingForReachability() const { return showingForReachability_; }
    const std::shared_ptr<PWTapGestureRecognizer>& tapToCancelReachabilityGestureRecognizer() const
    {
        return tapToCancelReachabilityGestureRecognizer_;
    }
    void handleCancelReachabilityGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    // With automatic forwarding declined, the child controllers learn of appearing and
    // disappearing only when they are told explicitly.
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    // HTUISizeObservingViewDelegate
    void sizeObservingViewDidChangeSize(HTUISizeObservingView& view, FNSize size) override;
    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    // HTNotificationCenterWidgetHost
    void hostWillPresent() override;
    void hostDidPresent() override;
    void hostWillDismiss() override;
    void hostDidDismiss() override;
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const override;
    // The interface demands a setter, but no member here stores such a delegate. A value passed in
    // is dropped, and the answer has to come from widgetDelegate().
    void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>&) override {}
    // HTBulletinActionHandler
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>& completion) override;
    // HTReachabilityObserver
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    // Spelled by hand, so renaming the class does not change this string.
    std::string reachabilityObserverClassName() const override { return "HTNotificationCenterViewController"; }

private:
    // The downcast is valid because the object is of this class. It needs a living shared_ptr
    // owner: called from the constructor or destructor, shared_from_this() throws
    // std::bad_weak_ptr.
    std::shared_ptr<HTNotificationCenterViewController> self()
    {
        return std::static_pointer_cast<HTNotificationCenterViewController>(shared_from_this());
    }
    std::shared_ptr<PWView> _newBackgroundView();
    std::shared_ptr<HTChevronView> _newGrabberView() const;
    void _validateBackground();
    void _setGrabberSoloMode(bool solo);
    void _setViewHitTestsAsOpaque(bool opaque);
    FNRect _defaultGrabberContentViewFrame() const;
    // Not const, unlike the default frame above, so a call may change the controller's state.
    // Don't treat it as a plain read.
    FNRect _grabberContentViewFrameForRegisteredGrabber();
    void _layoutGrabberView(double topInset, double lift);
    void _insertGrabberContentViewBelowContent();
    FNRect _containerFrameInRootView(bool presentation = false) const;
    void _setContainerFrameInRootView(const FNRect& frame);
    void _backgroundContrastDidChange();
    void _runReachabilityTransaction(bool activate, bool immediately);
    // The completion is taken by value so that it can outlive the call. What it captures must stay
    // valid until it runs.
    void _activateReachability(std::function<void()> completion);
    void _deactivateReachability(std::function<void()> completion);
    // Takes both origins in one call so that content and separator move together and no step shows
    // one shifted without the other.
    void _moveContentAndSeparatorTo(FNPoint content, FNPoint separator);

    std::weak_ptr<HTNotificationCenterViewControllerDelegate> delegate_;
    std::shared_ptr<PWView> clippingView_;
    FNEdgeInsets clippingInsets_;
    std::shared_ptr<PWView> containerView_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<PWView> backgroundView_;
    std::shared_ptr<PWView> modeClippingView_;
    std::shared_ptr<HTNotificationSeparatorView> bottomSeparator_;
    std::shared_ptr<HTNotificationCenterLayoutViewController> layoutViewController_;
    std::shared_ptr<PWStatusBar> statusBar_;
    std::shared_ptr<HTChevronView> grabberView_;
    std::shared_ptr<PWView> grabberContentView_;
    std::shared_ptr<PWView> grabberBackgroundView_;
    std::shared_ptr<HTChevronView> registeredGrabberView_;
    FNRect grabberContentViewFrameForRegisteredGrabber_{};
    // The root's width as last told, to see a change of width in a size report.
    double observedWidth_ = 0;
    // A block kept here that captured this controller by shared_ptr would form a cycle and keep it
    // alive. Capture a weak pointer instead.
    std::function<void(bool)> registeredGrabberHideBlock_;
    bool blursBackground_ = true;
    bool showsBackground_ = true;
    // The two wishes above start true while this starts false, since no background view exists at
    // construction.
    bool backgroundValid_ = false;
    bool grabberEnabled_ = false;
    bool grabberLockEngaged_ = false;
    bool viewHitTestsAsOpaque_ = false;
    // Kept apart from the flag above because false is a real value there. One flag alone could not
    // tell "not opaque" from "not yet worked out".
    bool viewHitTestingValid_ = false;
    bool showingForReachability_ = false;
    // Content and separator each have two stored origins, before the shift and during it, so going
    // back can use the recorded position instead of undoing arithmetic. The zeros are placeholders
    // until an activation fills them.
    FNPoint preReachabilityOrigin_{};
    FNPoint reachabilityOrigin_{};
    // The grabber's earlier state is its visibility and its whole frame, since an origin alone
    // could not restore either its size or whether it was hidden.
    bool preReachabilityGrabberHidden_ = false;
    FNRect preReachabilityGrabberFrame_{};
    FNPoint preReachabilitySeparatorOrigin_{};
    FNPoint reachabilitySeparatorOrigin_{};
    std::shared_ptr<PWTapGestureRecognizer> tapToCancelReachabilityGestureRecognizer_;
    // Declared last and therefore destroyed first: the observations are released while the views
    // above still exist.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
