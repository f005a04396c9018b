/*
 * Declares the state machine, owner callbacks and phase steps with which a resize interface covers
 * applications by placeholders. A show climbs through numbered states: snapshots, view
 * construction, blurs, waiting to obscure, animating in, visible. Each phase step takes a
 * completion handler, which is how control passes from one phase to the next without blocking.
 * Views travel through the delegate both ways: the manager can ask it for a cached one and tell it
 * of a newly made one. The simple predicates read nothing but the state number, so its order is
 * part of the contract.
 */
#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GWUIAnimationFactory;
class HTAppContainerViewController;
class HTAppResizingPlaceholderView;
class HTAppView;
class HTLayoutElementViewController;
class HTMainDisplaySceneLayoutResizeUIManager;
class HTMainDisplaySceneLayoutViewController;
class HTSceneViewAppIconView;
class PWView;

// The numeric order matters, because the manager's predicates test ranges: 1 to 5 counts as
// showing and 6 as visible. A state inserted in the middle would shift those ranges, so the
// literals in the predicates must change with it.
enum HTMainDisplaySceneLayoutResizeUIState : unsigned {
    HTMainDisplaySceneLayoutResizeUIStateIdle = 0,
    HTMainDisplaySceneLayoutResizeUIStateGeneratingSnapshots = 1,
    HTMainDisplaySceneLayoutResizeUIStateConstructingViews = 2,
    HTMainDisplaySceneLayoutResizeUIStateGeneratingBlurs = 3,
    HTMainDisplaySceneLayoutResizeUIStateWaitingToObscure = 4,
    HTMainDisplaySceneLayoutResizeUIStateAnimatingIn = 5,
    HTMainDisplaySceneLayoutResizeUIStateVisible = 6,
    HTMainDisplaySceneLayoutResizeUIStateDismissing = 7,
    HTMainDisplaySceneLayoutResizeUIStateFinished = 8,
    HTMainDisplaySceneLayoutResizeUIStateCanceled = 9,
};
// Takes a plain unsigned, as the manager stores its state that way, so the type does not rule out
// a number outside the enumeration.
std::string HTStringFromMainDisplaySceneLayoutResizeUIState(unsigned state);

// The trace points that mark the phases of showing the resize placeholders.
inline constexpr std::uint32_t HTResizeUITraceCode(unsigned code)
{
    // The class takes the top byte, the subclass the next, and the code starts at bit 2, leaving
    // the two lowest bits zero. Code 1 gives 0x2B840004 and code 2 gives 0x2B840008. A code must
    // stay below 16384, or its bits run into the subclass.
    return (43u << 24) | (132u << 16) | (code << 2);
}

// The owner of a resize user interface: it keeps the views the manager makes, so that a manager
// of a later gesture reuses them while an element keeps its size.
class HTMainDisplaySceneLayoutResizeUIManagerDelegate {
public:
    using Manager = HTMainDisplaySceneLayoutResizeUIManager;
    using Controller = std::shared_ptr<HTLayoutElementViewController>;
    virtual ~HTMainDisplaySceneLayoutResizeUIManagerDelegate() = default;
    // The manager passes itself by reference, which does not prolong its life, so an implementer
    // must not hold on to that reference after the call. The returned shared pointer makes the
    // manager a co-owner of the view.
    virtual std::shared_ptr<PWView> resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(Manager&,
                                                                                                       const Controller&) = 0;
    virtual void resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(Manager&, const std::shared_ptr<PWView>&,
                                                                                        const Controller&) = 0;
    virtual std::shared_ptr<HTAppResizingPlaceholderView>
    resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(Manager&, const Controller&) = 0;
    virtual void resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
        Manager&, const std::shared_ptr<HTAppResizingPlaceholderView>&, const Controller&) = 0;
    virtual void resizeUIManagerWillChangeToState(Manager&, unsigned state) = 0;
    virtual void resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(
        Manager&, const std::shared_ptr<HTAppContainerViewController>&, int mode) = 0;
};

// While the divider is dragged, live application content cannot follow the changing sizes: this
// manager replaces the affected applications by resize placeholders (a blurred picture with the
// icon) in phases spread over run-loop turns, lets its owner decide when the applications may be
// covered, recoils the layout, hides the side switcher's grabber, and on dismissal gives the
// applications back their automatic display. One manager serves one show. Main thread.
class HTMainDisplaySceneLayoutResizeUIManager : public FNObject {
public:
    using Handler = std::function<void()>;
    using Factory = std::shared_ptr<GWUIAnimationFactory>;

    explicit HTMainDisplaySceneLayoutResizeUIManager(std::shared_ptr<HTMainDisplaySceneLayoutViewController> layoutViewController);
    ~HTMainDisplaySceneLayoutResizeUIManager() override;

    // Locks the weak reference, so the result is null when no delegate was set or the owner has
    // gone. Callers should keep the returned pointer for as long as they use the delegate.
    std::shared_ptr<HTMainDisplaySceneLayoutResizeUIManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTMainDisplaySceneLayoutResizeUIManagerDelegate>& delegate) { delegate_ = delegate; }
    unsigned affectedLayoutRoles() const { return affectedLayoutRoles_; }
    // Assigning through this setter requests animation; call the longer form with false to change
    // the roles without it.
    void setAffectedLayoutRoles(unsigned roles) { setAffectedLayoutRolesAnimated(roles, true); }
    void setAffectedLayoutRolesAnimated(unsigned roles, bool animated);
    bool affectsMultipleLayoutRoles() const;
    bool delaysRecoilUntilAppsAreObscured() const { return delaysRecoilUntilAppsAreObscured_; }
    void setDelaysRecoilUntilAppsAreObscured(bool delays) { delaysRecoilUntilAppsAreObscured_ = delays; }
    bool waitingToObscureAppsDuringShowing() const { return waitingToObscureAppsDuringShowing_; }
    bool recoilingLayout() const { return recoilingLayout_; }
    bool hidingSideSwitcherGrabber() const { return hidingSideSwitcherGrabber_; }
    unsigned state() const { return state_; }
    // These three getters return references to the members, not copies. A caller that may outlive
    // the manager has to copy the shared pointer.
    const std::shared_ptr<HTMainDisplaySceneLayoutViewController>& mainLayoutViewController() const { return mainLayoutViewController_; }
    const std::shared_ptr<HTLayoutElementViewController>& primaryLayoutElementController() const { return primaryLayoutElementController_; }
    const std::shared_ptr<HTLayoutElementViewController>& sideLayoutElementController() const { return sideLayoutElementController_; }
    std::shared_ptr<HTAppContainerViewController> primaryAppContainerViewController() const;
    std::shared_ptr<HTAppContainerViewController> sideAppContainerViewController() const;

    bool isResizeUIVisible() const { return state_ == HTMainDisplaySceneLayoutResizeUIStateVisible; }
    // The literals are GeneratingSnapshots and AnimatingIn. In state 4 this is true although
    // nothing need be on screen yet; in state 6 it turns false and isResizeUIVisible takes over.
    bool isShowingResizeUI() const { return state_ >= 1 && state_ <= 5; }
    bool isShowingResizeUIOrAlreadyVisible() const { return state_ >= 1 && state_ <= 6; }
    bool isDismissingResizeUI() const { return state_ == HTMainDisplaySceneLayoutResizeUIStateDismissing; }
    // Dismissal is possible from the first phase on, not just once the placeholders are visible.
    // In state 3 the answer is true; in 0, 7, 8 and 9 it is false, so a dismissal under way does
    // not permit a second.
    bool canDismissResizeUI() const { return isShowingResizeUIOrAlreadyVisible(); }

    void showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(bool waitToObscure, const Factory& factory,
                                                                                Handler completion);
    void obscureAppsDuringShowingWithAnimationFactory(const Factory& factory);
    void dismissResizeUIWithAnimationFactoryCompletionHandler(const Factory& factory, Handler completion);
    void cancelWithAnimationFactory(const Factory& factory);
    // Recoils directly, without consulting the flag that delays the recoil; the caller chooses the
    // moment.
    void beginRecoilingWithAnimationFactory(const Factory& factory) { _recoilWithFactory(factory); }

    // Runs at once when the state is that one or a later one; else when it is reached (or on
    // cancellation).
    void addNotificationHandlerForStateUsingBlock(unsigned state, Handler handler);
    void setState(unsigned state);
    // The target comes first and the required present state second. Both are unsigned, so swapped
    // arguments compile without a warning.
    void setStateIfCurrentlyAtState(unsigned state, unsigned current);

    std::string description() const override;

private:
    std::shared_ptr<HTMainDisplaySceneLayoutResizeUIManager> self()
    {
        // Gives asynchronous steps a strong reference to the manager. It needs an object already
        // owned by a shared pointer, so it must not be called from the constructor.
        return std::static_pointer_cast<HTMainDisplaySceneLayoutResizeUIManager>(shared_from_this());
    }
    std::shared_ptr<HTAppContainerViewController> _containerForRole(unsigned roleBit) const;
    void _performNextStepOfShowingResizeUIWithBlock(Handler block);
    void _performAppSnapshotPhaseOfShowingResizeUIWithCompletionHandler(Handler completion);
    // The completion receives the primary placeholder first and the side one second, the order in
    // which the blur and show phases take them. Both have the same type, so the compiler cannot
    // catch an exchange.
    void _performPlaceholderViewConstructionPhaseOfShowingResizeUIWithCompletionHandler(
        std::function<void(std::shared_ptr<HTAppResizingPlaceholderView>, std::shared_ptr<HTAppResizingPlaceholderView>)> completion);
    void _performBlurPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewCompletionHandler(
        const std::shared_ptr<HTAppResizingPlaceholderView>& primary, const std::shared_ptr<HTAppResizingPlaceholderView>& side,
        Handler completion);
    void _performShowConstructedUIPhaseOfShowingResizeUIWithPrimaryPlaceholderViewSidePlaceholderViewFactoryCompletionHandler(
        const std::shared_ptr<HTAppResizingPlaceholderView>& primary, const std::shared_ptr<HTAppResizingPlaceholderView>& side,
        const Factory& factory, Handler completion);
    void _displayPlaceholderViewInAppControllerOptionsFactoryCompletionHandler(
        const std::shared_ptr<HTAppResizingPlaceholderView>& placeholder, const std::shared_ptr<HTAppContainerViewController>& controller,
        std::uint32_t options, const Factory& factory, Handler completion);
    void _ensureSceneSnapshotViewForAppController(const std::shared_ptr<HTAppContainerViewController>& controller,
                                                  Handler completion);
    void _recoilWithFactory(const Factory& factory);
    void _unrecoilWithFactory(const Factory& factory);
    void _beginHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(const Factory& factory, Handler completion);
    void _endHidingSideSwitcherGrabberWithAnimationFactoryCompletionHandler(const Factory& factory, Handler completion);
    std::shared_ptr<HTAppResizingPlaceholderView>
    _resizingPlaceholderViewForAppViewController(const std::shared_ptr<HTAppContainerViewController>& controller);
    // Being const, this lookup cannot add to createdPlaceholderViews_, while the non-const method
    // above it may.
    std::shared_ptr<HTAppResizingPlaceholderView>
    _bestResizingPlaceholderViewForAppContainerViewController(const std::shared_ptr<HTAppContainerViewController>& controller) const;
    // Static, like the update method after it: both work from the controller alone and cannot
    // touch the state of a show.
    static std::shared_ptr<HTSceneViewAppIconView>
    _resizingPlaceholderAppIconViewForAppViewController(const std::shared_ptr<HTAppContainerViewController>& controller);
    static void _updateCachedResizingPlaceholderAppIconViewForAppViewController(
        const std::shared_ptr<HTAppContainerViewController>& controller);
    void _resetElementControllerDisplayModesWithAnimationFactoryCompletionHandler(const Factory& factory, Handler completion);
    void _resetDisplayModeForElementControllerOptionsAnimationFactoryCompletionHandler(
        const std::shared_ptr<HTAppContainerViewController>& controller, std::uint32_t options, const Factory& factory,
        Handler completion);

    // Several handlers can wait for one state; the vector keeps them in the order they were added.
    std::map<unsigned, std::vector<Handler>> stateNotificationHandlers_;
    // Keyed by the identity of the app view, not by its application. The strong keys keep those
    // views alive for as long as their entries remain.
    std::map<std::shared_ptr<HTAppView>, std::shared_ptr<HTAppResizingPlaceholderView>> createdPlaceholderViews_;
    bool delaysRecoilUntilAppsAreObscured_ = false;
    bool waitingToObscureAppsDuringShowing_ = false;
    bool recoilingLayout_ = false;
    bool hidingSideSwitcherGrabber_ = false;
    // 14 is binary 1110: bits 1, 2 and 3 are set and bit 0 is clear, so a new manager affects more
    // than one role until told otherwise.
    unsigned affectedLayoutRoles_ = 14;
    unsigned state_ = HTMainDisplaySceneLayoutResizeUIStateIdle;
    // A strong reference, so the layout controller outlives the manager. A strong path from that
    // controller back to the manager would form a cycle, which has to be broken for either to be
    // freed.
    std::shared_ptr<HTMainDisplaySceneLayoutViewController> mainLayoutViewController_;
    std::shared_ptr<HTLayoutElementViewController> primaryLayoutElementController_;
    std::shared_ptr<HTLayoutElementViewController> sideLayoutElementController_;
    // Stored because the show finishes long after the call that started it has returned.
    Handler showingCompletionHandler_;
    // Weak, since the owner is expected to hold the manager; a strong pointer here would keep both
    // alive.
    std::weak_ptr<HTMainDisplaySceneLayoutResizeUIManagerDelegate> delegate_;
};
