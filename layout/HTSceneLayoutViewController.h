#pragma once

#include "foundation/FNGeometry.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutRole.h"
#include "toolkit/PWViewController.h"
#include "workspace/HTWorkspaceTransitionLayoutDelegate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTApplication;
class HTLayoutElement;
class HTLayoutState;
class HTSceneLayoutViewController;
class HTWorkspaceEntity;
class HTWorkspaceTransitionContext;
class PWView;
class SHDisplayLayoutElement;
class SHDisplayLayoutTransition;
class SHSDisplay;
class _HTSceneLayoutCoordinateSpace;

// Told whether the layout shows anything, so that the layout's window is shown only then.
class HTSceneLayoutViewControllerDelegate {
public:
    virtual ~HTSceneLayoutViewControllerDelegate() = default;
    virtual void sceneLayoutControllerNoteHasVisibleElements(HTSceneLayoutViewController& controller,
                                                             bool hasVisibleElements) = 0;
};

// Holds a display's current layout state and shows it: one element view controller per role in a
// scene container view, kept across transitions for elements that stay and pooled by class for
// reuse. It computes the next layout of transition contexts, runs the begin and end of layout
// transitions for the workspace transactions and publishes the display layout to the scene server.
// Main thread only.
class HTSceneLayoutViewController : public PWViewController,
                                    public HTAppViewHostRequester,
                                    public HTLayoutElementViewControllerDelegate,
                                    public HTWorkspaceTransitionLayoutDelegate {
public:
    using Controllers = std::map<std::string, std::shared_ptr<HTLayoutElementViewController>>;

    // The layout starts as the base layout state's initial state.
    explicit HTSceneLayoutViewController(std::shared_ptr<SHSDisplay> display);
    ~HTSceneLayoutViewController() override;

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    // During a transition already the target state.
    virtual std::shared_ptr<HTLayoutState> layoutState() const { return layoutState_; }
    void setLayoutState(std::shared_ptr<HTLayoutState> state);
    std::shared_ptr<HTSceneLayoutViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTSceneLayoutViewControllerDelegate>& delegate) { delegate_ = delegate; }
    bool isUserResizing() const { return userResizing_; }
    void setUserResizing(bool resizing) { userResizing_ = resizing; }
    // Parent of every element view; made with the view.
    const std::shared_ptr<PWView>& sceneContainerView();
    // Every current and previous element view controller loses its delegate and is invalidated.
    void _invalidate();

    std::vector<std::shared_ptr<HTLayoutElementViewController>> layoutElementControllers() const;
    std::shared_ptr<HTLayoutElementViewController> primaryLayoutElementController() const;
    std::shared_ptr<HTLayoutElementViewController> sideLayoutElementController() const;
    bool hasVisibleElements() const;
    std::shared_ptr<HTLayoutElementViewController> _layoutElementControllerForLayoutRole(HTLayoutRole role) const;
    std::shared_ptr<HTLayoutElementViewController> _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRole role) const;
    std::shared_ptr<HTLayoutElementViewController> _existingLayoutElementControllerWithElementIdentifier(
        const std::string& identifier) const;
    std::shared_ptr<HTLayoutElementViewController> _previousLayoutElementControllerWithElementIdentifier(
        const std::string& identifier) const;
    // All controllers from before the running transition.
    std::vector<std::shared_ptr<HTLayoutElementViewController>> _transitioningLayoutElementControllers() const;
    // How many pooled controllers of a class wait for reuse.
    std::size_t _reusableLayoutElementControllerCountOfClass(const std::string& className) const;

    // Orientations.
    int layoutOrientation() const;
    // The asked orientation when the layout may rotate to it, else the current layout orientation.
    int layoutOrientationForInterfaceOrientation(int orientation) const;
    int _transitioningFromLayoutOrientation() const;
    int _transitioningToLayoutOrientation() const;
    const std::shared_ptr<HTLayoutState>& _transitioningFromLayoutState() const { return transitioningFromLayoutState_; }
    bool _isCurrentlyTransitioning() const { return transitioningFromLayoutState_ && transitioningToLayoutState_; }
    bool _isCurrentlyRotating() const;
    const std::shared_ptr<HTWorkspaceTransitionContext>& _transitionContext() const { return transitionContext_; }

    // The layout transition protocol of the workspace transactions: begin makes the context's
    // layout current and sets up the controllers; end settles them; the failed end goes back to
    // the layout and controllers from before the begin. Update is begin and end at once.
    virtual void _beginLayoutStateTransitionWithContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context);
    void _endLayoutStateTransitionForContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context);
    void _endLayoutStateTransitionForFailedTransactionWithContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context);
    void _updateLayoutStateWithContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context);

    // Geometry. The base lays every element over the display's reference bounds.
    virtual FNRect referenceFrameForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                        const std::shared_ptr<HTLayoutState>& layoutState) const;
    virtual FNRect referenceFrameForIdentifierInLayoutState(const std::string& identifier,
                                                            const std::shared_ptr<HTLayoutState>& layoutState) const;
    virtual FNRect referenceBoundsForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                         const std::shared_ptr<HTLayoutState>& layoutState) const;
    virtual FNRect referenceBoundsForIdentifierInLayoutState(const std::string& identifier,
                                                             const std::shared_ptr<HTLayoutState>& layoutState) const;
    FNRect referenceFrameForEntity(const std::shared_ptr<HTWorkspaceEntity>& entity) const;
    FNRect referenceBoundsForEntity(const std::shared_ptr<HTWorkspaceEntity>& entity) const;
    // The layout seen in an orientation, converting through the portrait reference space.
    std::shared_ptr<_HTSceneLayoutCoordinateSpace> coordinateSpaceForInterfaceOrientation(int orientation) const;
    std::shared_ptr<_HTSceneLayoutCoordinateSpace> coordinateSpace() const;

    // Hooks of the subclasses, with the base's neutral answers.
    virtual void _layoutElementViewControllerTransitioningFromLayoutElementToLayoutElement(
        HTLayoutElementViewController& controller, const std::shared_ptr<HTLayoutElement>& from,
        const std::shared_ptr<HTLayoutElement>& to);
    virtual bool _presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
        const std::shared_ptr<HTLayoutElement>& from, const std::shared_ptr<HTLayoutElement>& to) const;
    virtual int _dimmingLevelForElementInLayout(const std::shared_ptr<HTLayoutElement>& element,
                                                const std::shared_ptr<HTLayoutState>& layout) const;
    virtual bool _shouldRepositionViewAfterTransition(PWView&) const { return true; }
    virtual bool _shouldAdjustViewAffordancesAfterTransition(PWView&) const { return true; }
    virtual bool _shouldRotateToLayoutOrientation(int) const { return true; }
    virtual bool handleMenuButtonPress() { return false; }

    // A new app view for the application in that role of the layout, sized to the role's frame
    // and hosted on behalf of the requester (this controller in the first form).
    std::shared_ptr<HTAppView> appViewForApplicationInLayoutRoleWithLayoutContext(
        const std::shared_ptr<HTApplication>& application, HTLayoutRole role, const std::shared_ptr<HTLayoutState>& layoutState);
    virtual std::shared_ptr<HTAppView> appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
        const std::shared_ptr<HTApplication>& application, HTLayoutRole role, const std::shared_ptr<HTLayoutState>& layoutState,
        const std::shared_ptr<HTAppViewHostRequester>& requester);

    // HTAppViewHostRequester
    std::string appViewRequesterIdentifier(const HTAppView&) const override { return className(); }
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 2; }

    // HTLayoutElementViewControllerDelegate
    void handleDimmingViewTapForLayoutElementViewController(HTLayoutElementViewController&) override {}
    bool shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(FNPoint,
                                                                                   HTLayoutElementViewController&) override
    {
        return true;
    }
    void layoutElementViewControllerConfigureDisplayLayoutElement(HTLayoutElementViewController& controller,
                                                                  SHDisplayLayoutElement& element) override;

    // HTWorkspaceTransitionLayoutDelegate
    std::shared_ptr<HTLayoutState> layoutStateForTransitionContext(const HTWorkspaceTransitionContext& context) override;
    std::shared_ptr<HTLayoutState> originalLayoutStateForTransitionContext(const HTWorkspaceTransitionContext& context) override;
    FNRect transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext& context,
                                                    const std::shared_ptr<HTWorkspaceEntity>& entity) override;

    // PWViewController: the controller's views never rotate; element views turn inside them.
    void loadView() override;
    void viewWillLayoutSubviews() override;
    bool shouldAutorotate() const override { return false; }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override { return PWInterfaceOrientationMaskPortrait; }

    std::string description() const override;

protected:
    // Subclasses start from the initial state of their own layout-state class.
    // The class name names the controller's display layout transition.
    HTSceneLayoutViewController(std::shared_ptr<SHSDisplay> display, std::shared_ptr<HTLayoutState> initialLayoutState,
                                const std::string& className);

    // Makes (or takes from the pool) a controller of the element's class and adds it.
    void _addViewControllerForLayoutElementEntity(const std::shared_ptr<HTLayoutElement>& element,
                                                  const std::shared_ptr<HTWorkspaceEntity>& entity);
    // Configures the controller for the element, makes it a child and files it under the role.
    virtual void _addLayoutElementViewControllerForLayoutElementEntity(
        const std::shared_ptr<HTLayoutElementViewController>& controller, const std::shared_ptr<HTLayoutElement>& element,
        const std::shared_ptr<HTWorkspaceEntity>& entity);
    // Pools or invalidates a controller that left the layout, after it has disappeared.
    void _cleanupDisappearedLayoutElementController(const std::shared_ptr<HTLayoutElementViewController>& controller);
    virtual void _doCommonCleanupUponEndingLayoutTransitionWithContext(
        const std::shared_ptr<HTWorkspaceTransitionContext>& context);
    void _verifyLayoutElementControllersAreValidForCurrentLayoutState() const;
    void _configureVisibilityForCurrentLayoutState();

private:
    std::shared_ptr<HTSceneLayoutViewController> self()
    {
        return std::static_pointer_cast<HTSceneLayoutViewController>(shared_from_this());
    }
    std::vector<std::shared_ptr<HTLayoutElementViewController>> transitioningUnion() const;
    void updateHomeScreenElement();
    // Zero without a display.
    FNRect _displayReferenceBounds() const;

    const std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<HTLayoutState> layoutState_;
    std::shared_ptr<HTLayoutState> transitioningFromLayoutState_;
    std::shared_ptr<HTLayoutState> transitioningToLayoutState_;
    std::shared_ptr<HTWorkspaceTransitionContext> transitionContext_;
    std::shared_ptr<SHDisplayLayoutTransition> displayLayoutTransition_;
    Controllers layoutElementControllersByRole_;
    std::optional<Controllers> previousLayoutElementControllersByRole_;
    std::map<std::string, std::vector<std::shared_ptr<HTLayoutElementViewController>>> reusableLayoutElementControllers_;
    std::shared_ptr<SHDisplayLayoutElement> homescreenLayoutElement_;
    bool userResizing_ = false;
    // Once its display has gone the element controllers are invalidated: a transition still under
    // way ends without them.
    bool invalidated_ = false;
    std::shared_ptr<PWView> sceneContainerView_;
    std::weak_ptr<HTSceneLayoutViewControllerDelegate> delegate_;
};
