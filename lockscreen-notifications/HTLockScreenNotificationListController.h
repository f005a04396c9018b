/*
 * Declares the controller behind the lock screen's notification list, the delegate interface it
 * calls back through, and the names of the button notifications. Bulletins enter through the
 * observer overrides, and private add, modify, remove and invalidate methods mirror those entry
 * points. The resulting rows sit in listItems_, which also answers the view's count(). Changes to
 * the rows are expressed as Change functions, with one slot for a change that has to wait until
 * the view reports that it is ready. Banner delivery, cell hinting and screen waking live on the
 * same object, each with its own fields, so teardown has to consider all of them.
 */
#pragma once

#include "core/HTVolumePressBandit.h"
#include "device/HTMotionGestureController.h"
#include "foundation/FNGeometry.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "lockscreen-notifications/HTLockScreenNotificationBannerItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "lockscreen/HTCoordinatedPresenting.h"
#include "motion/MOPocketStateManager.h"
#include "postwall/POObserver.h"
#include "power/PMSPowerManagement.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Forward declarations are enough because this header uses these types only through shared_ptr,
// references and function signatures. A source file that creates or dereferences one of them needs
// that type's own header.
class FNCancellable;
class FNNotificationObservation;
class GWSerializedRequestQueue;
class HTAlertItem;
class HTAwayBulletinListItem;
class HTAwayListItem;
class HTAwaySystemAlertItem;
class HTAwayViewPluginController;
class HTLockScreenActionContext;
class HTLockScreenBounceAnimator;
class HTLockScreenNotificationCell;
class HTLockOverlayStylePropertiesFactory;
class HTSCardItem;
class HTUIQuietModePlayability;
class PXPersistentTimer;
class UESLocalNotification;

// Posted by the hardware-button handling when the lock or home button is pressed or the volume
// changes; any of them silences pending re-alerts.
inline constexpr const char* HTLockButtonPressedNotification = "HTLockButtonPressedNotification";
inline constexpr const char* HTMenuButtonPressedNotification = "HTMenuButtonPressedNotification";
inline constexpr const char* HTVolumeChangedNotification = "HTVolumeChangedNotification";

// What the list asks of the lock screen that owns it.
class HTLockScreenNotificationListDelegate {
public:
    virtual ~HTLockScreenNotificationListDelegate() = default;
    virtual void notificationListBecomingVisible(bool visible) = 0;
    // This and the other methods with empty bodies are optional: a lock screen that does not
    // override them compiles, and the calls do nothing. The pure virtual ones have to be supplied.
    virtual void presentFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>&) {}
    virtual void modifyFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>&) {}
    virtual void dismissFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>&) {}
    virtual void addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>&) {}
    virtual void removeCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>&) {}
    virtual void attemptToUnlockUIFromNotification() = 0;
    // The outcome is delivered only through the completion, since nothing is returned. Work that
    // depends on authentication belongs inside it, not after the call.
    virtual void authenticateForNotificationActionWithCompletion(std::function<void(bool authenticated)> completion) = 0;
    virtual std::shared_ptr<PWScrollView> lockScreenScrollView() = 0;
    virtual void bannerEnablementChanged() {}
};

// The model and controller of the lock screen's notification list: it takes bulletins from the
// bulletin server (one at a time, in order), groups those of one sender, keeps snoozed alarms,
// cards and system alerts beside them in sorted order, changes its model only when its view asks,
// performs the actions chosen on rows, plays sounds, re-alerts and wakes the screen (holding the
// wake while the device is in a pocket), and shows banners instead while a plug-in asks for them.
class HTLockScreenNotificationListController : public PWViewController,
                                               public HTLockScreenNotificationViewDelegate,
                                               public HTLockScreenNotificationModel,
                                               public POObserverDelegate,
                                               public HTVolumePressBandit,
                                               public HTUIBannerSource,
                                               public HTUIBannerTargetManagerObserver,
                                               public HTLockScreenNotificationBannerItemDelegate,
                                               public HTPresentingDelegate,
                                               public MOPocketStateDelegate,
                                               public HTCoordinatedPresenting,
                                               public HTMotionGestureObserver {
public:
    // How long a bulletin's item may wait for its custom content before it is listed without.
    static constexpr double kPreparationTimeout = 2.0;

    // No shared_ptr owns the object while its constructor runs, so work that needs self() has to
    // wait until construction is over. Prefer make() to calling this directly, because only the
    // former is declared to set up the observations.
    HTLockScreenNotificationListController();
    ~HTLockScreenNotificationListController() override;
    // Made with its observations; the caller keeps it.
    static std::shared_ptr<HTLockScreenNotificationListController> make();
    // How the lock screen dims and blurs what lies under a visible list: the overlay style 0.
    static std::shared_ptr<HTLockOverlayStylePropertiesFactory> underlayPropertiesFactory();

    // Returns null when no delegate was set or when it has been destroyed. Keep the result in a
    // local and test it; that local also keeps the delegate alive for the duration of the call.
    std::shared_ptr<HTLockScreenNotificationListDelegate> delegate() const { return delegate_.lock(); }
    // Stores a weak reference, so setting a delegate does not keep it alive; something else has to
    // own it.
    void setDelegate(const std::shared_ptr<HTLockScreenNotificationListDelegate>& delegate) { delegate_ = delegate; }
    // Hands back the stored pointer without creating anything, so it is null until the view has
    // been built.
    const std::shared_ptr<HTLockScreenNotificationListView>& notificationView() const { return notificationView_; }
    const std::shared_ptr<POObserver>& observer() const { return observer_; }
    // A reference to the live model, not a snapshot. Adding or removing rows while iterating over
    // it can invalidate the iterators, so copy the vector first if the loop body may change the
    // list.
    const std::vector<std::shared_ptr<HTAwayListItem>>& listItems() const { return listItems_; }
    void prepareForTeardown();

    void setIsOnscreen(bool onscreen);
    bool hasMissedUnreadNotifications() const { return hasMissedUnreadNotifications_; }
    void setInScreenOffMode(bool screenOff);
    void lockScreenViewDidEndScrollingOnPage(long page);
    const std::shared_ptr<HTLockScreenActionContext>& lockScreenActionContext() const { return actionContext_; }
    void setLockScreenActionContext(const std::shared_ptr<HTLockScreenActionContext>& context);
    bool hasAnyContent() const;
    bool quietModeEnabled() const { return quietModeEnabled_; }

    bool activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& alertItem, bool animated);
    bool hasAlertItem(const std::shared_ptr<HTAlertItem>& alertItem) const;
    void deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& alertItem, bool animated);
    std::vector<std::shared_ptr<HTAlertItem>> pendOrDeactivateAlertItems();
    void activateCardItemAnimated(const std::shared_ptr<HTSCardItem>& cardItem, bool animated);
    // An update is an activation without animation; there is no separate path.
    // activateCardItemAnimated therefore has to cope with a card that is already listed as well as
    // with a new one.
    void updateCardItem(const std::shared_ptr<HTSCardItem>& cardItem) { activateCardItemAnimated(cardItem, false); }
    void deactivateCardItem(const std::shared_ptr<HTSCardItem>& cardItem);
    bool removeItemsForUnlock();
    bool removeItemsForNotificationCenterPresentation();
    bool removeLockScreenNotificationsPassingTest(const std::function<bool(const std::shared_ptr<HTAwayListItem>&)>& test);

    // Alerting.
    bool shouldTreatItemAsInert(const HTUIQuietModePlayability& item) const;
    bool shouldPlaySoundForItem(const HTUIQuietModePlayability& item) const;
    // Unlike the two queries above, this reports back through a callback, and the callback carries
    // no value: it says that the step is finished, not whether the screen was turned on.
    void turnOnScreenIfNecessaryForItemWithCompletion(const HTUIQuietModePlayability& item, std::function<void()> completion);
    const std::vector<std::shared_ptr<PXPersistentTimer>>& realertTimers() const { return realertTimers_; }
    PMSAssertionID powerAssertionID() const { return powerAssertionID_; }
    // The manager's existence is the on/off state; no separate flag is kept. Creating
    // pocketStateManager_ turns this answer true and resetting it turns it false, so the pointer
    // should not be left set once detection is meant to be off.
    bool _isPocketDetectionEnabled() const { return pocketStateManager_ != nullptr; }

    // Banners.
    const std::shared_ptr<HTAwayViewPluginController>& activePlugin() const { return activePlugin_; }
    void setActivePlugin(const std::shared_ptr<HTAwayViewPluginController>& plugin);
    bool isUsingBanners() const;
    const std::vector<std::shared_ptr<HTAwayListItem>>& listItemsBannerQueue() const { return listItemsBannerQueue_; }
    // HTLockScreenNotificationBannerItemDelegate
    void bannerItemWasTapped(HTLockScreenNotificationBannerItem& item) override;

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    // HTLockScreenNotificationModel
    std::size_t count() const override { return listItems_.size(); }
    // Index paths refer to the model as it stands now. With rows A, B and C, row 1 is B; once A is
    // removed, row 1 is C. An index path kept across a model change may therefore name a different
    // item or none.
    std::shared_ptr<HTAwayListItem> listItemAtIndexPath(const FNIndexPath& indexPath) const override;
    // HTLockScreenNotificationViewDelegate
    void handleLockScreenActionWithContext(const std::shared_ptr<HTLockScreenActionContext>& context) override;
    void noteUnlockActionChanged(const std::shared_ptr<HTLockScreenActionContext>& context) override;
    std::shared_ptr<PWScrollView> lockScreenScrollView() override;
    void listViewDidBeginScrolling(HTLockScreenNotificationListView& listView) override;
    void listViewDidEndScrolling(HTLockScreenNotificationListView& listView) override;
    void listViewCellDidBeginScrolling(HTLockScreenNotificationListView& listView,
                                       const std::shared_ptr<HTLockScreenNotificationCell>& cell) override;
    void listViewCellDidEndScrolling(HTLockScreenNotificationListView& listView,
                                     const std::shared_ptr<HTLockScreenNotificationCell>& cell) override;
    // The view's signal that the model may change. This is the counterpart of
    // deferredModelUpdateBlock_: a change parked there stays invisible to count() until it is run.
    void noteListViewReadyForModelUpdate() override;
    // POObserverDelegate
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin,
                                                                std::uint32_t feed, bool playLightsAndSirens, const Reply& reply) override;
    void observerModifyBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerRemoveBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteInvalidatedBulletinIDs(POObserver& observer, const std::set<std::string>& bulletinIDs) override;
    void observerNoteServerConnectionStateChanged(POObserver& observer, bool connected) override;
    void observerNoteAlertBehaviorOverridesChanged(POObserver& observer, std::uint32_t overrides) override;
    // Answers yes for whichever observer asks, so a bulletin's attachment image is requested ahead
    // of the bulletin's delivery, not after its row is listed.
    bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(POObserver&) override { return true; }
    std::map<std::string, POThumbnailSizeConstraints> observerMultipleThumbnailSizeConstraintsForAttachmentType(POObserver& observer,
                                                                                                            int type) override;
    std::shared_ptr<FNObject> observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver& observer, int type, const FNData& data,
                                                                                   const std::string& key) override;
    // HTVolumePressBandit
    void handleVolumeIncrease() override { _showTestBulletin(); }
    // Both volume directions do the same thing, so the direction of the press carries no meaning
    // here.
    void handleVolumeDecrease() override { _showTestBulletin(); }
    // HTUIBannerSource
    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>& target) override;
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>& target) override;
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context) override;
    // HTUIBannerTargetManagerObserver
    void bannerTargetManagerDidAddTarget(HTUIBannerTargetManager& manager, const std::shared_ptr<HTUIBannerTargetBase>& target) override;
    void bannerTargetManagerDidRemoveTarget(HTUIBannerTargetManager& manager, const std::shared_ptr<HTUIBannerTargetBase>& target) override;
    // HTPresentingDelegate (for the bounce animator)
    bool presentingControllerGestureRecognizerShouldReceiveTouch(HTCoordinatedPresenting* controller,
                                                                 const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                                 const std::shared_ptr<PWTouch>& touch) override;
    bool presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting* controller,
                                                          const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerWillHandleGesture(HTCoordinatedPresenting* controller, const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerDidFinishPresentation(HTCoordinatedPresenting* controller) override;
    // MOPocketStateDelegate
    void pocketStateManagerDidUpdateState(MOPocketStateManager& manager, int state) override;
    // HTCoordinatedPresenting
    long coordinatedPresentingControllerIdentifier() const override { return 4; }
    unsigned hintEdge() const override { return HTRectEdgeLeft; }
    double hintDisplacement() const override;
    // Derived from hintingCell_, not tracked separately. Every path that finishes a hint has to
    // clear that pointer, or the controller goes on reporting a transition.
    bool isPresentingControllerTransitioning() const override { return hintingCell_ != nullptr; }
    // Begin, update and end form one sequence for a single touch. They share hintingCell_ and
    // hintingCellOriginalOffset_, so an update or end without a successful begin has no cell to
    // work on.
    void beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler) override;
    void updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity) override;
    void endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled, Completion completion) override;
    // Deliberately empty: aborting leaves hintingCell_ and its saved offset as they are, so
    // isPresentingControllerTransitioning() does not change because of this call.
    void abortAnimatedTransition() override {}
    // Advertises that shouldBeginHintForGesture is implemented here. Keep the two together:
    // removing the override without changing this answer would make the claim false.
    bool implementsShouldBeginHintForGesture() const override { return true; }
    bool shouldBeginHintForGesture(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    bool supportsRegistration() const override { return true; }
    // Null once the presenter has been destroyed, so callers have to test the result.
    std::shared_ptr<HTPresentingDelegate> presentingDelegate() const override { return presentingDelegate_.lock(); }
    void setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate) override;
    HTGestureSet gestures() const override;
    void cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    HTViewSet tapExcludedViews() const override;
    HTGestureSet conflictingGestures() const override;
    // The point is in window coordinates; it has to be converted before it is compared with
    // positions inside the list or a cell.
    std::shared_ptr<HTLockScreenNotificationCell> cellAtTouchLocation(FNPoint windowLocation) const;
    // HTMotionGestureObserver
    void didReceiveRaiseGesture() override;

private:
    using Change = std::function<void()>;
    // Gives callbacks an owning pointer to the controller. A closure that captures it and is then
    // stored in one of the controller's own members, such as deferredModelUpdateBlock_, keeps the
    // controller alive until that closure is cleared; capture it weakly there.
    std::shared_ptr<HTLockScreenNotificationListController> self() const;
    // Takes the server's alert-behaviour overrides (quiet mode) as they stand now.
    void _fetchAlertBehaviorOverrides();
    std::shared_ptr<HTAwayBulletinListItem> _itemForBulletinID(const std::string& bulletinID) const;
    // Item and bulletin are passed separately because one item can stand for several bulletins of
    // the same sender. The reply is handed along so that the server can be answered from this
    // step.
    void _addItemForBulletinPlayLightsAndSirensWithReply(const std::shared_ptr<HTAwayBulletinListItem>& item,
                                                         const std::shared_ptr<POBulletin>& bulletin, bool playLightsAndSirens,
                                                         const Reply& reply);
    void _modifyBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void _removeBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void _invalidateBulletinIDs(const std::set<std::string>& bulletinIDs);
    // Static, so the answer depends on the bulletin and not on the state of this controller.
    static bool _shouldCacheBannerForBulletin(const POBulletin& bulletin);
    // Reorders the vector it is given, in place. Being const, it does not touch listItems_ on its
    // own; the caller chooses whether to sort the model itself or a copy.
    void _sortItemList(std::vector<std::shared_ptr<HTAwayListItem>>& items) const;
    void _addItem(const std::shared_ptr<HTAwayListItem>& item);
    void _updateModelAndViewForAdditionOfItem(const std::shared_ptr<HTAwayListItem>& item);
    void _updateModelAndViewForModificationOfItem(const std::shared_ptr<HTAwayListItem>& item);
    // Pass false for updateView when the caller takes care of the view itself, for example after
    // removing several items; the model then changes without the view being told by this call, and
    // the caller has to bring the two back in step.
    void _updateModelForRemovalOfItemUpdateView(const std::shared_ptr<HTAwayListItem>& item, bool updateView);
    void _updateModelAndViewForRemovalOfItem(const std::shared_ptr<HTAwayListItem>& item)
    {
        _updateModelForRemovalOfItemUpdateView(item, true);
    }
    // The model change and the matching view update are separate functions because the view reads
    // the model through count(). With three rows and one being added, count() gives 3 before the
    // change runs and 4 afterwards, so the view update has to be paired with the right moment. The
    // change is taken by value, which lets it be moved into deferredModelUpdateBlock_ and outlive
    // this call.
    void _runWithViewUpdate(Change change, const std::function<void()>& viewUpdate, bool rejoinAfter);
    void _scheduledClockLocalNotificationsDidChange(const std::vector<std::shared_ptr<UESLocalNotification>>& notifications);
    void _dismissBulletinsForActionContext(const HTLockScreenActionContext& context);
    void _performActionForContext(const std::shared_ptr<HTLockScreenActionContext>& context);
    // Passes null because a button press concerns no particular bulletin: null stands for all
    // pending re-alerts, whereas a bulletin narrows the call to its own.
    void _hardwareButtonPressed() { _killRealerts(nullptr); }
    void _reloadVolumePressBanditPreference();
    void _showTestBulletin();
    void _addBounceAnimator();
    void _rejoinCoordinatedPresentersIfNeeded();
    std::shared_ptr<HTAwaySystemAlertItem> _systemAlertItemFor(const std::shared_ptr<HTAlertItem>& alertItem) const;
    void killBulletinSounds();

    // Alerting.
    void _playSoundForBulletinIfPossible(const std::shared_ptr<POBulletin>& bulletin);
    void _scheduleRealerts(const std::shared_ptr<POBulletin>& bulletin);
    void _killRealerts(const std::shared_ptr<POBulletin>& bulletin);
    // Receives the timer itself, so one handler can serve all the entries in realertTimers_.
    void _realertTimerFired(PXPersistentTimer& timer);
    void _enablePocketDetection();
    void _disablePocketDetection();
    bool _shouldDeterminePocketState() const;
    // The answer comes through the callback, not as a return value, so a caller must not assume
    // that it is known when this returns.
    void _shouldTurnOnScreenForItemWithResult(const HTUIQuietModePlayability& item, std::function<void(int)> result);
    void _turnOnScreen();
    void _turnOnScreenForOutOfPocketEventBeforeTimeInterval(double interval);
    void _cancelTurnOnScreenForOutOfPocketEvents();
    void _turnOnScreenForOutOfPocketEventIfNecessary();
    // There is a single slot for the assertion's ID. Creating a second assertion without releasing
    // the first would overwrite the only record of it, so creation and release have to be
    // balanced.
    void _createPowerAssertion();
    void _releasePowerAssertion();
    void _updateMotionGestureObservation();
    std::shared_ptr<POBulletin> _firstBulletin() const;
    bool _firstBulletinHasRaiseAction() const;
    static bool _isSmartCoverClosed();

    std::shared_ptr<HTLockScreenNotificationListView> notificationView_;
    // Weak, because the lock screen owns this list; an owning pointer back would let the two keep
    // each other alive.
    std::weak_ptr<HTLockScreenNotificationListDelegate> delegate_;
    std::shared_ptr<POObserver> observer_;
    std::vector<std::shared_ptr<HTAwayListItem>> listItems_;
    std::vector<std::shared_ptr<PXPersistentTimer>> realertTimers_;
    // Keeps bulletin work in arrival order. An add may wait for its content, and a removal that
    // overtook it would find no item, after which the add would list a bulletin that is already
    // gone.
    std::shared_ptr<GWSerializedRequestQueue> bulletinRequestQueue_;
    bool quietModeEnabled_ = false;
    bool turnOnScreenForOutOfPocketEvent_ = false;
    // Holds at most one waiting change and is empty when none waits. Assigning to it replaces what
    // was there, so a further change has to take the parked one into account.
    Change deferredModelUpdateBlock_;
    bool hasDeferredUpdateToClearListItems_ = false;
    std::shared_ptr<HTLockScreenActionContext> actionContext_;
    std::shared_ptr<HTUIBannerTargetBase> bannerTarget_;
    // Kept apart from listItems_, so items queued here are not part of count(): three listed items
    // and two queued ones still give 3.
    std::vector<std::shared_ptr<HTAwayListItem>> listItemsBannerQueue_;
    std::shared_ptr<HTAwayViewPluginController> activePlugin_;
    bool isOnscreen_ = false;
    bool hasMissedUnreadNotifications_ = false;
    // Weak: the hint manager keeps the controller it presents through (its active controller).
    std::weak_ptr<HTPresentingDelegate> presentingDelegate_;
    std::shared_ptr<HTLockScreenBounceAnimator> bounceAnimator_;
    std::shared_ptr<HTLockScreenNotificationCell> hintingCell_;
    // Meaningful only while hintingCell_ is set. The default of 0, 0 is also a perfectly ordinary
    // offset, so test the cell, not this value, to learn whether a hint is under way.
    FNPoint hintingCellOriginalOffset_{0, 0};
    std::shared_ptr<MOPocketStateManager> pocketStateManager_;
    std::optional<std::string> powerAssertionName_;
    // Starts at 0, before any assertion has been created.
    PMSAssertionID powerAssertionID_ = 0;
    std::shared_ptr<FNCancellable> outOfPocketCancellation_;
    // Members are destroyed in reverse order of declaration, so these handles are let go before
    // the fields declared above them. Keep them near the end, so that fields an observation's
    // callback might use are still there at that point.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    // This flag and the next record whether the controller is currently registered as an observer,
    // so that registering and unregistering can be kept in pairs when the update code runs
    // repeatedly.
    bool observingBannerTargets_ = false;
    bool observingRaise_ = false;
};
