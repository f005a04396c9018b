#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PWEvent;
class PWKeyCommand;
class PWKeyUIEvent;
class PWNavigationItem;
class PWPopoverPresentationController;
class PWPresentationController;
class PWView;
class PWViewControllerTransitionContext;
class PWViewControllerTransitionCoordinator;
class PWViewControllerInteractiveTransitioning;
class PWViewControllerTransitioningDelegate;
class PWWindow;

// Interface orientations as bits: orientation n (1 portrait, 2 upside down, 3 landscape right,
// 4 landscape left) is the bit 1 << n.
using PWInterfaceOrientationMask = unsigned;
inline constexpr PWInterfaceOrientationMask PWInterfaceOrientationMaskPortrait = 1 << 1;
inline constexpr PWInterfaceOrientationMask PWInterfaceOrientationMaskPortraitUpsideDown = 1 << 2;
inline constexpr PWInterfaceOrientationMask PWInterfaceOrientationMaskLandscapeRight = 1 << 3;
inline constexpr PWInterfaceOrientationMask PWInterfaceOrientationMaskLandscapeLeft = 1 << 4;
inline constexpr PWInterfaceOrientationMask PWInterfaceOrientationMaskAll = 0x1E;
inline constexpr bool PWInterfaceOrientationIsPortrait(int orientation) { return orientation == 1 || orientation == 2; }
inline constexpr bool PWInterfaceOrientationIsLandscape(int orientation) { return orientation == 3 || orientation == 4; }

// How a presented controller shows: 6 over the presenter's view, which stays beneath it; 4 as its
// transitioning delegate says; 7 in a popover beside its popover presentation's source.
using PWModalPresentationStyle = int;
inline constexpr PWModalPresentationStyle PWModalPresentationFullScreen = 0;
inline constexpr PWModalPresentationStyle PWModalPresentationCustom = 4;
inline constexpr PWModalPresentationStyle PWModalPresentationOverCurrentContext = 6;
inline constexpr PWModalPresentationStyle PWModalPresentationPopover = 7;

// Where a controller's view stands in showing: the will-messages move it to appearing or
// disappearing, the did-messages to appeared or disappeared.
enum class PWAppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// Owns a view made on first use and tells it and its child controllers when it appears,
// disappears, lays out and changes size. A controller whose view goes into a window appears there
// when its parent has appeared (or, without parent, when the window is shown), and disappears
// when its view leaves the window; a parent forwards its own appearance to the children whose
// views are in its view, unless it forwards by hand. Main thread only.
class PWViewController : public FNObject {
public:
    PWViewController() = default;
    ~PWViewController() override;

    // Loads the view (loadView, then viewDidLoad) when it is not loaded yet.
    std::shared_ptr<PWView> view();
    const std::shared_ptr<PWView>& viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    virtual void setView(const std::shared_ptr<PWView>& view);
    // A plain view with a zero frame; its container gives it its size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    // The page's title, which its navigation item shows too.
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // What a navigation bar shows over this page (made on first use, titled with the page's title);
    // a navigation controller shows the item of the page on top.
    const std::shared_ptr<PWNavigationItem>& navigationItem();

    // The size its content would like, for containers that ask (zero until set).
    FNSize preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(FNSize size) { preferredContentSize_ = size; }

    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    // A begin that does not change the direction is ignored, as is an end without a begin.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
    PWAppearanceState _appearanceState() const { return appearanceState_; }

    std::shared_ptr<PWViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<PWViewController>>& childViewControllers() const { return children_; }
    // Tells the child it will move here (taking it from its old parent first); the caller adds
    // its view and tells it didMoveToParentViewController.
    void addChildViewController(const std::shared_ptr<PWViewController>& child);
    // Tells didMoveToParentViewController(nullptr); the caller has told willMove before.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<PWViewController>&) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<PWViewController>&) {}

    virtual bool shouldAutorotate() const { return true; }
    virtual PWInterfaceOrientationMask supportedInterfaceOrientations() const { return PWInterfaceOrientationMaskAll; }
    // The orientation the controller would be presented in; 0 none (the application's).
    virtual int preferredInterfaceOrientationForPresentation() const { return 0; }
    // The status bar. The toolkit's status-bar machinery asks the controller rooting the front
    // window, handing the question on to what it presents and to the child a container names:
    // whether the bar should be hidden, and whether the view lays out under the bar's strip
    // rather than below it. A controller whose answer changed says so with
    // setNeedsStatusBarAppearanceUpdate.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual bool wantsFullScreenLayout() const { return false; }
    virtual std::shared_ptr<PWViewController> childViewControllerForStatusBarHidden() const { return nullptr; }
    // A controller presented over its presenter's context answers for it only when it captures
    // the status bar's appearance (one presented full screen always does).
    bool modalPresentationCapturesStatusBarAppearance() const { return capturesStatusBarAppearance_; }
    void setModalPresentationCapturesStatusBarAppearance(bool flag) { capturesStatusBarAppearance_ = flag; }
    // Who answers for this controller: the controller it presents (full screen, or capturing the
    // bar's appearance), else the child it names, else itself.
    std::shared_ptr<PWViewController> _effectiveStatusBarViewController();
    void setNeedsStatusBarAppearanceUpdate();

    // Passes the change on to every child.
    virtual void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator);

    // Presentation (PWViewController+Presentation.cpp). A controller presents one other at a
    // time; presenting over the current context lays the presented view over this view, fading it
    // in when animated, and the completion runs once it stands. Dismissing takes it away again
    // (from the presenter, or from the presented controller itself).
    // A custom presentation asks the presented controller's transitioning delegate for its
    // presentation controller and animators (a fade where it gives none); the animator, or an
    // interactive driver, runs the transition in the presentation controller's container and
    // completes its context. The two stay linked from the presentation's start until a dismissal
    // completes; a cancelled presentation unlinks them, a cancelled dismissal keeps them. A
    // transition asked for while another runs is refused with a log line.
    PWModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(PWModalPresentationStyle style) { modalPresentationStyle_ = style; }
    // Where a popover presentation of this controller stands; made on first ask.
    std::shared_ptr<PWPopoverPresentationController> popoverPresentationController();
    void presentViewControllerAnimatedCompletion(const std::shared_ptr<PWViewController>& controller, bool animated,
                                                 std::function<void()> completion);
    void dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion);
    const std::shared_ptr<PWViewController>& presentedViewController() const { return presented_; }
    std::shared_ptr<PWViewController> presentingViewController() const { return presenting_.lock(); }
    std::shared_ptr<PWViewControllerTransitioningDelegate> transitioningDelegate() const { return transitioningDelegate_.lock(); }
    // Held weakly.
    void setTransitioningDelegate(const std::shared_ptr<PWViewControllerTransitioningDelegate>& delegate)
    {
        transitioningDelegate_ = delegate;
    }
    // The custom presentation this controller is presented in, if any.
    const std::shared_ptr<PWPresentationController>& presentationController() const { return presentationController_; }
    // The coordinator of the modal transition running for this controller (presented or
    // presenting); none when none runs.
    std::shared_ptr<PWViewControllerTransitionCoordinator> transitionCoordinator() const;
    // The presentation fade's length, in seconds.
    static constexpr double kPresentationFadeDuration = 0.2;

    // Told by the view when it moves into a window or out of every window.
    void _viewDidMoveToWindow(const std::shared_ptr<PWWindow>& window);

    // Hardware keys (PWApplication+Keys.cpp). The process has one first responder, which hears
    // key events before the application's key commands and may answer their actions itself.
    virtual bool canBecomeFirstResponder() const { return false; }
    // A rotary control's event for the window this controller roots; answers whether it was used.
    virtual bool _wheelChangedWithEvent(const std::shared_ptr<PWEvent>&) { return false; }
    // NO when the controller may not become first responder or the process has no application.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // Answers whether the event was consumed; a consumed event goes no further.
    virtual bool _handleKeyUIEvent(const std::shared_ptr<PWKeyUIEvent>&) { return false; }
    // Performs a key command's action by name; answers whether the controller knows it.
    virtual bool performKeyCommandAction(const std::string&, const std::shared_ptr<PWKeyCommand>&) { return false; }

private:
    void forwardAppearance(bool begin, bool isAppearing, bool animated);
    void _presentCustom(const std::shared_ptr<PWViewController>& controller, bool animated, std::function<void()> completion);
    void _dismissCustom(bool animated, std::function<void()> completion);
    void _runCustomTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context,
                              const std::shared_ptr<PWViewControllerInteractiveTransitioning>& driver);

    FNSize preferredContentSize_{};
    std::string title_;
    std::shared_ptr<PWNavigationItem> navigationItem_;
    std::shared_ptr<PWView> view_;
    std::vector<std::shared_ptr<PWViewController>> children_;
    PWAppearanceState appearanceState_ = PWAppearanceState::Disappeared;
    std::shared_ptr<PWViewController> presented_;
    std::weak_ptr<PWViewController> presenting_;
    std::shared_ptr<PWPresentationController> presentationController_;
    // The running modal transition of this controller as the presented one.
    std::shared_ptr<PWViewControllerTransitionContext> transitionContext_;
    std::weak_ptr<PWViewControllerTransitioningDelegate> transitioningDelegate_;
    PWModalPresentationStyle modalPresentationStyle_ = PWModalPresentationFullScreen;
    std::shared_ptr<PWPopoverPresentationController> popoverPresentationController_;
    bool appearanceAnimated_ = false;
    bool capturesStatusBarAppearance_ = false;
    std::weak_ptr<PWViewController> parent_;
};
