/*
 * Declares the list controller of a car screen, the delegate it reports to and the collection view
 * it shows. The controller sits between the banner target and the screen: it observes the target,
 * serves as data source and delegate of its own collection view, and receives the driver's
 * gestures. What it shows is summed up in one integer state that starts idle. Its delegate hears
 * of state changes and of cells about to show, and reads the new state back from the controller,
 * so the state has to be stored before the delegate is called. HTAurigaNotificationWindow is such
 * a delegate.
 */
#pragma once

#include "car/HTAurigaBannerTarget.h"
#include "car/HTCollectionViewCell.h"
#include "toolkit/PWCollectionView.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough because these types appear below only as references and smart
// pointers. HTAurigaBannerTarget needs its full header, since it is an observer's base and
// isSuspended() calls into it inline.
class HTAurigaAlertItemBannerSource;
class HTAurigaBannerCell;
class HTAurigaBulletinBannerSource;
class HTAurigaNotificationLayout;
class HTAurigaNotificationViewController;
class HTAurigaSessionConfiguring;
class HTAurigaSystemGestureManager;
class HTCarBannerNotificationView;
class PWAlertController;
class PWSwipeGestureRecognizer;
class PWTapGestureRecognizer;

// Told when the car banner list starts and stops presenting, and of each banner cell about to show.
class HTAurigaNotificationViewControllerDelegate {
public:
    virtual ~HTAurigaNotificationViewControllerDelegate() = default;
    // HTAurigaNotificationWindow borrows the car's screen from this call only if state() already
    // reads kStatePresenting, so the state change has to be made before the cell is displayed.
    virtual void notificationViewControllerWillDisplayBannerView(HTAurigaNotificationViewController& controller,
                                                                 const std::shared_ptr<HTAurigaBannerCell>& cell) = 0;
    // Only the old value is passed; the new one comes from controller.state().
    // HTAurigaNotificationWindow also calls this on itself when it adopts a list, with the current
    // state as previous, so the two values can be equal.
    virtual void notificationViewControllerStateDidChangeFrom(HTAurigaNotificationViewController& controller, std::int32_t previous) = 0;
};

// The collection view of the car banner list: touches outside its cells fall through.
class HTCarBannerNotificationView : public PWCollectionView {
public:
    using PWCollectionView::PWCollectionView;
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
};

// The banner list of one car screen: owns the car banner target and its two sources, mirrors the
// target's current banner in a list of at most one cell, and turns the driver's input into target
// calls (a tap or select press acts on the banner; back, an upward touchpad swipe, the knob or a
// tap outside cancel it; several choices are offered in an alert while the target waits).
// Suspended by reason by the car screen and its animations. Main thread only.
class HTAurigaNotificationViewController : public PWViewController,
                                           public PWCollectionViewDataSource,
                                           public PWCollectionViewDelegate,
                                           public HTCollectionViewCellDelegate,
                                           public HTAurigaBannerTargetObserver,
                                           public PWGestureRecognizerDelegate {
public:
    static constexpr const char* kCellReuseIdentifier = "notificationBannerCell";
    // HTAurigaNotificationWindow compares only with kStatePresenting. A third state value would be
    // handled there like idle: focus dropped, screen released and window hidden.
    static constexpr std::int32_t kStateIdle = 0;
    static constexpr std::int32_t kStatePresenting = 1;

    // The object must be owned by a shared_ptr before self() works, so setup that hands out
    // references to the controller cannot run inside the constructor.
    static std::shared_ptr<HTAurigaNotificationViewController>
    controllerWithConfigurationSystemGestureManager(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                                    std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager);
    HTAurigaNotificationViewController(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                       std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager);
    ~HTAurigaNotificationViewController() override;

    std::int32_t state() const { return state_; }
    // Gives a strong reference that keeps the delegate alive for the length of the call, or null
    // once the delegate is gone or was cleared.
    std::shared_ptr<HTAurigaNotificationViewControllerDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly because the window owns this controller as its root; a strong reference back
    // would keep both alive for good. Passing null clears it.
    void setDelegate(const std::shared_ptr<HTAurigaNotificationViewControllerDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTAurigaBannerTarget>& bannerTarget() const { return bannerTarget_; }
    const std::shared_ptr<HTAurigaBulletinBannerSource>& bulletinBannerSource() const { return bulletinBannerSource_; }
    const std::shared_ptr<HTAurigaAlertItemBannerSource>& alertItemBannerSource() const { return alertItemBannerSource_; }
    const std::shared_ptr<HTUIBannerContext>& currentContext() const { return currentContext_; }
    const std::shared_ptr<HTAurigaBannerCell>& currentCell() const { return currentCell_; }
    const std::shared_ptr<HTAurigaNotificationLayout>& notificationsLayout() const { return notificationsLayout_; }
    std::shared_ptr<HTCarBannerNotificationView> notificationsView();
    const std::shared_ptr<PWAlertController>& subActionAlert() const { return subActionAlert_; }
    const std::shared_ptr<PWTapGestureRecognizer>& cancelNotificationTapGestureRecognizer() const { return cancelTap_; }

    // Passes false for cancelling, so suspending this way does not ask for the banner on show to
    // be cancelled. Use the longer form with true for that.
    void setSuspendedForReason(bool suspended, const std::string& reason) { setSuspendedCancellingCurrentForReason(suspended, false, reason); }
    void setSuspendedCancellingCurrentForReason(bool suspended, bool cancelling, const std::string& reason);
    // Read straight from the target, so there is no second flag here to keep in step.
    // bannerTarget_ is dereferenced without a check and must be set by then.
    bool isSuspended() const { return bannerTarget_->isSuspended(); }
    void dismissCurrent();
    // Whether it used the menu press.
    bool handleMenuEvent();
    void _showTestNotificationWithTitle(const std::string& title);

    void _performBackGesture();
    void _performSelectGesture();
    void _performSwipeGesture(const std::shared_ptr<PWSwipeGestureRecognizer>& swipe);
    void _performCancelNotificationTapGesture();

    // PWViewController
    void loadView() override;
    bool _wheelChangedWithEvent(const std::shared_ptr<PWEvent>& event) override;

    // PWCollectionViewDataSource
    long numberOfSectionsInCollectionView(PWCollectionView&) override { return 1; }
    long collectionViewNumberOfItemsInSection(PWCollectionView& view, long section) override;
    std::shared_ptr<PWCollectionViewCell> collectionViewCellForItemAtIndexPath(PWCollectionView& view, PWCollectionIndexPath indexPath) override;

    // PWCollectionViewDelegate
    bool collectionViewShouldDeselectItemAtIndexPath(PWCollectionView&, PWCollectionIndexPath) override { return false; }
    void collectionViewDidSelectItemAtIndexPath(PWCollectionView& view, PWCollectionIndexPath indexPath) override;
    void collectionViewWillDisplayCellForItemAtIndexPath(PWCollectionView& view, const std::shared_ptr<PWCollectionViewCell>& cell,
                                                         PWCollectionIndexPath indexPath) override;
    void collectionViewDidEndDisplayingCellForItemAtIndexPath(PWCollectionView& view, const std::shared_ptr<PWCollectionViewCell>& cell,
                                                              PWCollectionIndexPath indexPath) override;

    // HTAurigaBannerTargetObserver
    void aurigaBannerTargetDidChangeContextWithDismissReason(HTAurigaBannerTarget& target, std::int32_t reason) override;

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;

private:
    // Not usable in the constructor or destructor, where no shared_ptr owns the object. The result
    // is a strong reference: a closure stored in something this controller owns should capture a
    // weak copy, or the two would keep each other alive.
    std::shared_ptr<HTAurigaNotificationViewController> self()
    {
        return std::static_pointer_cast<HTAurigaNotificationViewController>(FNObject::shared_from_this());
    }
    void _start();
    void _setState(std::int32_t state);
    // The class keyword inside the parameter also declares HTAurigaBannerItem in the enclosing
    // namespace, so no separate forward declaration is needed.
    void _presentSubActionsForItem(const std::shared_ptr<class HTAurigaBannerItem>& item);

    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager_;
    std::shared_ptr<HTAurigaBannerTarget> bannerTarget_;
    std::shared_ptr<HTAurigaAlertItemBannerSource> alertItemBannerSource_;
    std::shared_ptr<HTAurigaBulletinBannerSource> bulletinBannerSource_;
    std::shared_ptr<HTUIBannerContext> currentContext_;
    // The optional keeps having no labels recorded apart from having recorded an empty list.
    std::optional<std::vector<std::string>> currentSubActionLabels_;
    std::shared_ptr<HTAurigaBannerCell> currentCell_;
    // A window that adopts a fresh controller replays this value to itself and therefore stays
    // hidden until the first change to presenting.
    std::int32_t state_ = kStateIdle;
    std::shared_ptr<HTAurigaNotificationLayout> notificationsLayout_;
    std::shared_ptr<HTCarBannerNotificationView> notificationsView_;
    std::shared_ptr<PWTapGestureRecognizer> backRecognizer_;
    std::shared_ptr<PWTapGestureRecognizer> selectRecognizer_;
    std::shared_ptr<PWSwipeGestureRecognizer> swipeRecognizer_;
    std::shared_ptr<PWTapGestureRecognizer> cancelTap_;
    std::shared_ptr<PWAlertController> subActionAlert_;
    bool dismissingForSystemGesture_ = false;
    std::weak_ptr<HTAurigaNotificationViewControllerDelegate> delegate_;
};
