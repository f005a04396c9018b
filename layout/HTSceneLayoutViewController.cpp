/*
 * Keeps element view controllers keyed by layout role and carries them from one layout state to
 * the next. Beginning a transition sets the old map aside, makes the new state current, and reuses
 * or creates a controller for the elements in the main roles; ending it settles the views, cleans
 * up the controllers that left and checks the result. Between the two, layoutState_ is already the
 * new state while the previous map still holds the old controllers. A failed transition puts the
 * old state and map back, then goes through the same cleanup. The home screen's published element
 * follows whether the layout is empty.
 */
#include "layout/HTSceneLayoutViewController.h"

#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransitionContext.h"

#include <algorithm>

namespace {

bool isExternallyManaged(HTLayoutRole role)
{
    return role == HTLayoutRoleExternallyManagedPrimary || role == HTLayoutRoleExternallyManagedSide;
}

using ControllerList = std::vector<std::shared_ptr<HTLayoutElementViewController>>;

ControllerList controllersOf(const HTSceneLayoutViewController::Controllers& controllers)
{
    ControllerList list;
    for (const auto& entry : controllers)
        list.push_back(entry.second);
    return list;
}

// Compares the controllers and not the role keys, because an element that changes role keeps its
// controller under a new key.
bool contains(const HTSceneLayoutViewController::Controllers& controllers,
              const std::shared_ptr<HTLayoutElementViewController>& controller)
{
    return std::ranges::any_of(controllers, [&](const auto& entry) { return entry.second == controller; });
}

// The maps are keyed by role, so finding an element by identifier means a scan. Controllers
// without an element are passed over, and null means no match.
std::shared_ptr<HTLayoutElementViewController> withIdentifier(const HTSceneLayoutViewController::Controllers& controllers,
                                                              const std::string& identifier)
{
    for (const auto& entry : controllers) {
        const auto& element = entry.second->layoutElement();
        if (element && element->identifier() == identifier)
            return entry.second;
    }
    return nullptr;
}

FNValue::Dictionary dictionaryOf(const HTSceneLayoutViewController::Controllers& controllers)
{
    FNValue::Dictionary dictionary;
    for (const auto& entry : controllers)
        dictionary[entry.first] = FNValue(entry.second);
    return dictionary;
}

} // namespace

HTSceneLayoutViewController::HTSceneLayoutViewController(std::shared_ptr<SHSDisplay> display)
    : HTSceneLayoutViewController(std::move(display), HTLayoutState::initialLayoutState(), "HTSceneLayoutViewController")
{
}

// Publishes the home screen element as active from the start, whatever the initial layout holds;
// updateHomeScreenElement corrects this at the first transition.
HTSceneLayoutViewController::HTSceneLayoutViewController(std::shared_ptr<SHSDisplay> display,
                                                         std::shared_ptr<HTLayoutState> initialLayoutState,
                                                         const std::string& className)
    : display_(std::move(display)), layoutState_(std::move(initialLayoutState))
{
    // Without a display the published layout counts as the main one, though the orientation below
    // then stays at 1.
    const int displayType = display_ ? display_->type() : SHSDisplayTypeMain;
    displayLayoutTransition_ = std::make_shared<SHDisplayLayoutTransition>(displayType, className);
    // Orientation 1 is the fallback. The application's orientation replaces it only on the main
    // display and only when it is not 0, which is taken as not known.
    int orientation = 1;
    if (display_ && display_->isMainDisplay()) {
        auto application = Hearth::sharedApplicationIfExists();
        if (application && application->activeInterfaceOrientation())
            orientation = application->activeInterfaceOrientation();
    }
    displayLayoutTransition_->setInterfaceOrientation(orientation);
    // The activation sits between begin and end, so it is published as part of one transition.
    displayLayoutTransition_->beginTransition();
    homescreenLayoutElement_ = std::make_shared<SHDisplayLayoutElement>(
        displayType, HTSDisplayLayoutElementHomeScreenIdentifier, HTSDisplayLayoutElementClassName);
    homescreenLayoutElement_->activateWithBuilder([](SHDisplayLayoutElement& element) {
        element.setLayoutRole(1);
        // Level 0 puts the home screen below the layout's own elements, which are published at
        // level 1.
        element.setLevel(0);
        element.setFillsDisplayBounds(true);
    });
    displayLayoutTransition_->endTransition();
}

HTSceneLayoutViewController::~HTSceneLayoutViewController()
{
    _invalidate();
    homescreenLayoutElement_->deactivate();
    displayLayoutTransition_->endTransition();
}

// Replaces the state alone: no controller is added or cleaned up and nothing is published. Changes
// that must keep the controllers in step go through a transition.
void HTSceneLayoutViewController::setLayoutState(std::shared_ptr<HTLayoutState> state)
{
    layoutState_ = std::move(state);
}

const std::shared_ptr<PWView>& HTSceneLayoutViewController::sceneContainerView()
{
    // Asking for the view loads it if needed, and loadView creates the container; reading the
    // member directly before that would give null.
    view();
    return sceneContainerView_;
}

// Marks the object so that a transition still running ends without any layout work. The union
// covers old and new controllers, so during a transition those on their way out are invalidated
// too, and one present in both maps is invalidated once.
void HTSceneLayoutViewController::_invalidate()
{
    invalidated_ = true;
    for (const auto& controller : transitioningUnion()) {
        // Cleared first, so that invalidating the controller cannot call back into this object as
        // its delegate.
        controller->setDelegate(nullptr);
        controller->invalidate();
    }
}

void HTSceneLayoutViewController::loadView()
{
    PWViewController::loadView();
    sceneContainerView_ = std::make_shared<PWView>(viewIfLoaded()->bounds());
    viewIfLoaded()->addSubview(sceneContainerView_);
}

void HTSceneLayoutViewController::viewWillLayoutSubviews()
{
    // Bounds and centre are set in place of the frame, which keeps the result independent of a
    // transform on the container. For bounds of 400 by 800 at the origin the centre is (200, 400).
    const FNRect bounds = viewIfLoaded()->bounds();
    sceneContainerView_->setBounds(bounds);
    sceneContainerView_->setCenter({bounds.midX(), bounds.midY()});
}

std::vector<std::shared_ptr<HTLayoutElementViewController>> HTSceneLayoutViewController::layoutElementControllers() const
{
    return controllersOf(layoutElementControllersByRole_);
}

std::shared_ptr<HTLayoutElementViewController> HTSceneLayoutViewController::primaryLayoutElementController() const
{
    return _layoutElementControllerForLayoutRole(HTLayoutRolePrimary);
}

std::shared_ptr<HTLayoutElementViewController> HTSceneLayoutViewController::sideLayoutElementController() const
{
    return _layoutElementControllerForLayoutRole(HTLayoutRoleSide);
}

// Counts every element of the state, including externally managed ones that have no controller
// here. During a transition it already answers for the new layout.
bool HTSceneLayoutViewController::hasVisibleElements() const
{
    return !layoutState_->elements().empty();
}

// Looks only at the current map, which from the start of a transition is the new one. Null means
// the role is unoccupied.
std::shared_ptr<HTLayoutElementViewController> HTSceneLayoutViewController::_layoutElementControllerForLayoutRole(
    HTLayoutRole role) const
{
    auto found = layoutElementControllersByRole_.find(HTStringFromLayoutRole(role));
    return found == layoutElementControllersByRole_.end() ? nullptr : found->second;
}

// Looks in the map set aside when the transition began, under the role the element had then.
// Outside a transition there is no such map and the answer is null.
std::shared_ptr<HTLayoutElementViewController>
HTSceneLayoutViewController::_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRole role) const
{
    if (!previousLayoutElementControllersByRole_)
        return nullptr;
    auto found = previousLayoutElementControllersByRole_->find(HTStringFromLayoutRole(role));
    return found == previousLayoutElementControllersByRole_->end() ? nullptr : found->second;
}

std::shared_ptr<HTLayoutElementViewController>
HTSceneLayoutViewController::_existingLayoutElementControllerWithElementIdentifier(const std::string& identifier) const
{
    return withIdentifier(layoutElementControllersByRole_, identifier);
}

std::shared_ptr<HTLayoutElementViewController>
HTSceneLayoutViewController::_previousLayoutElementControllerWithElementIdentifier(const std::string& identifier) const
{
    return previousLayoutElementControllersByRole_ ? withIdentifier(*previousLayoutElementControllersByRole_, identifier)
                                                   : nullptr;
}

std::vector<std::shared_ptr<HTLayoutElementViewController>>
HTSceneLayoutViewController::_transitioningLayoutElementControllers() const
{
    return previousLayoutElementControllersByRole_ ? controllersOf(*previousLayoutElementControllersByRole_)
                                                   : ControllerList{};
}

std::size_t HTSceneLayoutViewController::_reusableLayoutElementControllerCountOfClass(const std::string& className) const
{
    // Uses find and not the index operator, so that asking about a class does not create an empty
    // pool for it.
    auto found = reusableLayoutElementControllers_.find(className);
    return found == reusableLayoutElementControllers_.end() ? 0 : found->second.size();
}

// Old controllers come first, then those that are only in the new map. If A stays, B leaves and C
// arrives, the result is A, B and C, with A listed once. Outside a transition it is simply the
// current controllers.
std::vector<std::shared_ptr<HTLayoutElementViewController>> HTSceneLayoutViewController::transitioningUnion() const
{
    auto all = _transitioningLayoutElementControllers();
    for (const auto& controller : layoutElementControllers())
        if (std::ranges::find(all, controller) == all.end())
            all.push_back(controller);
    return all;
}

int HTSceneLayoutViewController::layoutOrientation() const
{
    return layoutState_->interfaceOrientation();
}

// A refused orientation leaves the layout as it is: with the layout at 1 and 3 refused, the answer
// is 1.
int HTSceneLayoutViewController::layoutOrientationForInterfaceOrientation(int orientation) const
{
    return _shouldRotateToLayoutOrientation(orientation) ? orientation : layoutOrientation();
}

// Falls back to the current layout outside a transition, as the method below does, so the two then
// agree and _isCurrentlyRotating is false. A transition from orientation 1 to 3 gives 1 here and 3
// below.
int HTSceneLayoutViewController::_transitioningFromLayoutOrientation() const
{
    return transitioningFromLayoutState_ ? transitioningFromLayoutState_->interfaceOrientation() : layoutOrientation();
}

int HTSceneLayoutViewController::_transitioningToLayoutOrientation() const
{
    return transitioningToLayoutState_ ? transitioningToLayoutState_->interfaceOrientation() : layoutOrientation();
}

bool HTSceneLayoutViewController::_isCurrentlyRotating() const
{
    return _transitioningFromLayoutOrientation() != _transitioningToLayoutOrientation();
}

// First half of a transition. It must be paired with one of the two end methods before another can
// begin. On return the new state and its controllers are in place, but the views have not been
// given their final frames and the departing controllers are still children.
void HTSceneLayoutViewController::_beginLayoutStateTransitionWithContext(
    const std::shared_ptr<HTWorkspaceTransitionContext>& context)
{
    FN_PARAMETER_ASSERT(context);
    // Any leftover from an earlier transition means that it never ended. Going on would overwrite
    // the previous map and lose the controllers waiting there for cleanup.
    if (transitionContext_ || transitioningFromLayoutState_ || transitioningToLayoutState_ ||
        previousLayoutElementControllersByRole_) {
        FNRaiseInternalInconsistency(FNFormat(
            "unexpected state at beginLayoutStateTransition : requestedContext=%@ currentContext=%@ fromState=%@ "
            "toState=%@ previousControllersByRole=%@",
            context, transitionContext_, transitioningFromLayoutState_, transitioningToLayoutState_,
            previousLayoutElementControllersByRole_ ? FNValue(dictionaryOf(*previousLayoutElementControllersByRole_)).description()
                                                    : std::string("(null)")));
    }
    // Only main workspace requests give a source; for other requests the published reason is left
    // untouched.
    if (auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(context->request()))
        displayLayoutTransition_->setTransitionReason(HTDisplayLayoutTransitionReasonForSource(request->source()));
    // The context fixes the current layout as the one it leaves before the new one is computed.
    context->previousLayoutState();
    // The methods that answer a context about layouts read layoutState_, so both the old and the
    // new layout are asked for before that member is replaced below.
    auto toState = context->layoutState();
    FN_ASSERT(toState != nullptr, "no layout state for context %@", context);
    displayLayoutTransition_->setInterfaceOrientation(toState->interfaceOrientation());
    displayLayoutTransition_->beginTransition();

    transitionContext_ = context;
    transitioningFromLayoutState_ = layoutState_;
    transitioningToLayoutState_ = toState;
    // Replaced before any controller is configured, because configuring and layoutOrientation()
    // both read this member.
    layoutState_ = toState;
    previousLayoutElementControllersByRole_ = std::move(layoutElementControllersByRole_);
    // A moved-from map may hold anything, so it is emptied explicitly before the new roles are
    // filled in.
    layoutElementControllersByRole_.clear();

    const auto& fromState = transitioningFromLayoutState_;
    // Roles the new layout leaves empty are skipped; their old controllers stay in the previous
    // map only, which is what marks them as leaving.
    for (HTLayoutRole role : kHTLayoutMainRoles) {
        auto element = toState->elementWithRole(role);
        if (!element)
            continue;
        auto entity = context->entityForIdentifier(element->identifier());
        if (!entity) {
            // A request must never end the shell: the element is shown through an entity of its own.
            FNLogError("no entity present for element %@; one is made from the element", element);
            entity = element->workspaceEntity();
            if (!entity)
                continue;
        }
        // Matched by identifier and not by role, so an element that goes from primary to side
        // keeps its controller and its content.
        auto old = fromState->elementWithIdentifier(element->identifier());
        // An externally managed element had no controller here, so if it now takes a main role it
        // gets one as a newcomer does.
        if (old && !isExternallyManaged(old->role())) {
            auto controller = _previousLayoutElementControllerWithElementIdentifier(element->identifier());
            // An element of the old layout that was not externally managed must have a controller;
            // if it has none, the map and the state had already drifted apart.
            if (!controller)
                FNRaiseInternalInconsistency(FNFormat("need the old view controller for %@", element));
            _addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
        } else {
            _addViewControllerForLayoutElementEntity(element, entity);
        }
    }

    // Everyone involved is told, with true for controllers that stay or arrive and false for those
    // that leave. Only the former take the new orientation, so a departing view keeps the one it
    // was laid out with.
    for (const auto& controller : transitioningUnion()) {
        const bool current = contains(layoutElementControllersByRole_, controller);
        controller->willBeginTransitionToVisible(current);
        if (current)
            controller->containerView()->setOrientation(layoutOrientation());
        const auto& element = controller->layoutElement();
        if (!element)
            continue;
        auto from = fromState->elementWithIdentifier(element->identifier());
        auto to = toState->elementWithIdentifier(element->identifier());
        // An arriving element is missing from the old state and a leaving one from the new, so the
        // hook runs only for elements in both whose presentation differs.
        if (from && to && _presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(from, to))
            _layoutElementViewControllerTransitioningFromLayoutElementToLayoutElement(*controller, from, to);
    }
    _configureVisibilityForCurrentLayoutState();
    updateHomeScreenElement();
}

void HTSceneLayoutViewController::_endLayoutStateTransitionForContext(
    const std::shared_ptr<HTWorkspaceTransitionContext>& context)
{
    _doCommonCleanupUponEndingLayoutTransitionWithContext(context);
}

// Undoes what the beginning did. Suppose A moves from primary to side and B was to become primary:
// B's controller is cleaned up, and A's is found under primary again.
void HTSceneLayoutViewController::_endLayoutStateTransitionForFailedTransactionWithContext(
    const std::shared_ptr<HTWorkspaceTransitionContext>& context)
{
    if (!_isCurrentlyTransitioning())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyTransitioning]"));
    // Restored first, since the common cleanup takes its frames, orientation and dimming from
    // layoutState_.
    layoutState_ = transitioningFromLayoutState_;
    for (const auto& controller : layoutElementControllers())
        if (!contains(*previousLayoutElementControllersByRole_, controller))
            _cleanupDisappearedLayoutElementController(controller);
    // Both maps now hold the same controllers, so the common cleanup finds none that disappeared.
    layoutElementControllersByRole_ = *previousLayoutElementControllersByRole_;
    _doCommonCleanupUponEndingLayoutTransitionWithContext(context);
}

// Changes layout with no animation between the two halves; controllers still get their begin and
// end calls.
void HTSceneLayoutViewController::_updateLayoutStateWithContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context)
{
    _beginLayoutStateTransitionWithContext(context);
    _endLayoutStateTransitionForContext(context);
}

// Second half of a transition, for success and failure alike. The order matters: surviving views
// are settled, then all controllers are told of the end, then the departed ones are cleaned up,
// and only after that is the previous map dropped and the result verified.
void HTSceneLayoutViewController::_doCommonCleanupUponEndingLayoutTransitionWithContext(
    const std::shared_ptr<HTWorkspaceTransitionContext>&)
{
    if (!_isCurrentlyTransitioning())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyTransitioning]"));
    // From here the from and to orientations both fall back to the current layout, so nothing
    // below sees a rotation in progress.
    transitioningFromLayoutState_ = nullptr;
    transitioningToLayoutState_ = nullptr;
    if (invalidated_) {
        // The display went while the transition ran (a car unplugged mid-launch): its element
        // controllers went with it, and there is nothing left to lay out.
        previousLayoutElementControllersByRole_.reset();
        transitionContext_ = nullptr;
        displayLayoutTransition_->endTransition();
        return;
    }

    // Brings each remaining view to its resting state, whatever the animation left behind. The
    // verification further down insists on visible views in the layout's orientation.
    for (const auto& controller : layoutElementControllers()) {
        auto view = controller->containerView();
        view->setOrientation(layoutOrientation());
        view->setHidden(false);
        const auto& element = controller->layoutElement();
        if (!element)
            FNRaiseInternalInconsistency("something has gone horribly wrong");
        // The transform goes back to identity before the frame is set, so the frame is applied to
        // an untransformed view.
        if (_shouldRepositionViewAfterTransition(*view)) {
            view->setTransform(FNAffineTransform::identity());
            view->setFrame(referenceFrameForIdentifierInLayoutState(element->identifier(), layoutState_));
        }
        if (_shouldAdjustViewAffordancesAfterTransition(*view))
            view->setDimmingLevel(_dimmingLevelForElementInLayout(element, layoutState_));
    }
    for (const auto& controller : transitioningUnion())
        controller->didEndTransitionToVisible(contains(layoutElementControllersByRole_, controller));
    // Runs after didEndTransitionToVisible, because cleanup clears the delegate and resets or
    // invalidates the controller.
    for (const auto& controller : _transitioningLayoutElementControllers())
        if (!contains(layoutElementControllersByRole_, controller))
            _cleanupDisappearedLayoutElementController(controller);
    previousLayoutElementControllersByRole_.reset();

    _verifyLayoutElementControllersAreValidForCurrentLayoutState();
    _configureVisibilityForCurrentLayoutState();
    transitionContext_ = nullptr;

    updateHomeScreenElement();
    // Set again because a failed transition returned to the old layout: after a failed change from
    // 1 to 3 the published orientation must go back to 1.
    displayLayoutTransition_->setInterfaceOrientation(layoutOrientation());
    displayLayoutTransition_->endTransition();
    sceneContainerView()->setNeedsLayout();
}

// Gives an arriving element a controller, from the pool of its class when one is waiting there and
// newly made otherwise.
void HTSceneLayoutViewController::_addViewControllerForLayoutElementEntity(const std::shared_ptr<HTLayoutElement>& element,
                                                                          const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    const std::string className = element->viewControllerClass();
    if (className.empty() || !HTLayoutElementViewController::isViewControllerClassRegistered(className))
        FNRaiseInternalInconsistency(FNFormat("no view controller class for element: %@", element));
    if (!entity)
        FNRaiseInternalInconsistency(FNFormat("no entity for element: %@", element));
    // Checks the map being filled for the new layout, so the same identifier arriving in two roles
    // raises here.
    if (_existingLayoutElementControllerWithElementIdentifier(element->identifier()))
        FNRaiseInternalInconsistency("can't add a scene controller when we already have one");
    std::shared_ptr<HTLayoutElementViewController> controller;
    auto& pool = reusableLayoutElementControllers_[className];
    if (!pool.empty()) {
        // Taken out of the pool as it is handed over, so that one controller cannot serve two
        // elements.
        controller = pool.back();
        pool.pop_back();
    } else {
        controller = HTLayoutElementViewController::newViewControllerOfClass(className, display_);
    }
    _addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
}

// Shared by kept and arriving controllers. It configures the controller for the new element and
// files it under that element's role, replacing any entry already under that role.
void HTSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(
    const std::shared_ptr<HTLayoutElementViewController>& controller, const std::shared_ptr<HTLayoutElement>& element,
    const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    controller->setDelegate(self());
    controller->configureWithEntityForElementLayoutState(entity, element, layoutState_);
    // A kept controller is already a child, so its view stays where it is in the hierarchy. A new
    // or pooled one is added with its view hidden, so that it does not show before the transition
    // presents it.
    if (controller->parentViewController().get() != this) {
        controller->view()->setHidden(true);
        addChildViewController(controller);
        sceneContainerView()->addSubview(controller->view());
        sceneContainerView()->setNeedsLayout();
        controller->didMoveToParentViewController(self());
    }
    layoutElementControllersByRole_[HTStringFromLayoutRole(element->role())] = controller;
}

// Takes a controller out of the hierarchy and then either readies it for reuse or invalidates it
// for good. It leaves the role maps alone, so callers replace or drop those themselves.
void HTSceneLayoutViewController::_cleanupDisappearedLayoutElementController(
    const std::shared_ptr<HTLayoutElementViewController>& controller)
{
    if (!controller)
        FNRaiseInternalInconsistency("you're trying to clean up a non-existent VC");
    const bool reusable = controller->supportsReuse();
    if (reusable) {
        auto& pool = reusableLayoutElementControllers_[controller->viewControllerClassName()];
        // Guards against pooling a controller twice, which would later hand it to two elements.
        if (std::ranges::find(pool, controller) == pool.end())
            pool.push_back(controller);
    }
    if (controller->parentViewController().get() == this) {
        // Removal is wrapped in an appearance transition to not visible, without animation, so the
        // controller gets its disappearance calls around the moment its view goes.
        controller->beginAppearanceTransition(false, false);
        controller->willMoveToParentViewController(nullptr);
        // Checked first so that a view that was never needed is not loaded just to be removed.
        if (controller->isViewLoaded())
            controller->viewIfLoaded()->removeFromSuperview();
        controller->removeFromParentViewController();
        controller->endAppearanceTransition();
    }
    controller->setDelegate(nullptr);
    if (reusable)
        controller->prepareForReuse();
    else
        controller->invalidate();
}

// Equal counts together with a match for each shown element rule out both missing and surplus
// controllers: with a primary and a side element there must be exactly two. An empty layout passes
// only with an empty map. Externally managed elements are left out, as they have no controller
// here.
void HTSceneLayoutViewController::_verifyLayoutElementControllersAreValidForCurrentLayoutState() const
{
    std::vector<std::shared_ptr<HTLayoutElement>> shown;
    for (const auto& element : layoutState_->elements())
        if (!isExternallyManaged(element->role()))
            shown.push_back(element);
    const bool valid = layoutElementControllersByRole_.size() == shown.size() &&
                       std::ranges::all_of(shown, [&](const std::shared_ptr<HTLayoutElement>& element) {
                           auto controller = _layoutElementControllerForLayoutRole(element->role());
                           if (!controller || !controller->layoutElement())
                               return false;
                           auto view = controller->containerView();
                           // Identity is compared and not full equality, so a controller may hold
                           // an element that differs in other details.
                           return !view->isHidden() && controller->layoutElement()->hasSameIdentityAsElement(element) &&
                                  view->orientation() == layoutOrientation();
                       });
    if (!valid)
        FNRaiseInternalInconsistency("current scene controllers do not match current layout state");
}

// A layout with elements is reported at once, even at the start of a transition, so its window can
// be there for the animation.
void HTSceneLayoutViewController::_configureVisibilityForCurrentLayoutState()
{
    // While a transition to an empty layout runs, the window stays until the end.
    if (!hasVisibleElements() && _isCurrentlyTransitioning())
        return;
    if (auto owner = delegate())
        owner->sceneLayoutControllerNoteHasVisibleElements(*this, hasVisibleElements());
}

// Uses the current layout, so a transition to an app withdraws the home screen element as it
// begins, and one to an empty layout activates it as it begins.
void HTSceneLayoutViewController::updateHomeScreenElement()
{
    if (hasVisibleElements())
        homescreenLayoutElement_->deactivate();
    else
        homescreenLayoutElement_->activate();
}

FNRect HTSceneLayoutViewController::_displayReferenceBounds() const
{
    // Without a display the bounds are an empty rectangle, and so are the frames built on them.
    return display_ ? display_->referenceBounds() : FNRect{};
}

// Ignores both arguments, as do the three methods below: whatever the element or layout, the
// answer is the full reference bounds of the display.
FNRect HTSceneLayoutViewController::referenceFrameForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>&,
                                                                         const std::shared_ptr<HTLayoutState>&) const
{
    return _displayReferenceBounds();
}

FNRect HTSceneLayoutViewController::referenceFrameForIdentifierInLayoutState(const std::string&,
                                                                             const std::shared_ptr<HTLayoutState>&) const
{
    return _displayReferenceBounds();
}

FNRect HTSceneLayoutViewController::referenceBoundsForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>&,
                                                                          const std::shared_ptr<HTLayoutState>&) const
{
    return _displayReferenceBounds();
}

FNRect HTSceneLayoutViewController::referenceBoundsForIdentifierInLayoutState(const std::string&,
                                                                              const std::shared_ptr<HTLayoutState>&) const
{
    return _displayReferenceBounds();
}

// Answers for layoutState_, which during a transition is the layout being entered.
FNRect HTSceneLayoutViewController::referenceFrameForEntity(const std::shared_ptr<HTWorkspaceEntity>& entity) const
{
    return referenceFrameForEntityInLayoutState(entity, layoutState_);
}

FNRect HTSceneLayoutViewController::referenceBoundsForEntity(const std::shared_ptr<HTWorkspaceEntity>& entity) const
{
    return referenceBoundsForEntityInLayoutState(entity, layoutState_);
}

std::shared_ptr<_HTSceneLayoutCoordinateSpace> HTSceneLayoutViewController::coordinateSpaceForInterfaceOrientation(
    int orientation) const
{
    return _HTSceneLayoutCoordinateSpace::coordinateSpaceForInterfaceOrientationWithReferenceBounds(
        orientation, _displayReferenceBounds());
}

std::shared_ptr<_HTSceneLayoutCoordinateSpace> HTSceneLayoutViewController::coordinateSpace() const
{
    return coordinateSpaceForInterfaceOrientation(layoutOrientation());
}

// Does nothing here; it is called as a transition begins, for an element in both layouts whose
// presentation changes significantly.
void HTSceneLayoutViewController::_layoutElementViewControllerTransitioningFromLayoutElementToLayoutElement(
    HTLayoutElementViewController&, const std::shared_ptr<HTLayoutElement>&, const std::shared_ptr<HTLayoutElement>&)
{
}

// Any inequality counts as significant here, even when both are the same element by identifier.
bool HTSceneLayoutViewController::_presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
    const std::shared_ptr<HTLayoutElement>& from, const std::shared_ptr<HTLayoutElement>& to) const
{
    return !from->isEqual(to.get());
}

int HTSceneLayoutViewController::_dimmingLevelForElementInLayout(const std::shared_ptr<HTLayoutElement>& element,
                                                                 const std::shared_ptr<HTLayoutState>&) const
{
    // A breadcrumb gets level 1 and other roles 0. The level is applied at the end of a
    // transition, to views that accept the adjustment.
    return element->role() == HTLayoutRoleBreadcrumb ? 1 : 0;
}

// Fills in what is published for a controller's element. The element is looked up again in the
// current layout so that its present role is used; one that is no longer in the layout leaves the
// published values as they are.
void HTSceneLayoutViewController::layoutElementViewControllerConfigureDisplayLayoutElement(
    HTLayoutElementViewController& controller, SHDisplayLayoutElement& published)
{
    const auto& shown = controller.layoutElement();
    auto element = shown ? layoutState_->elementWithIdentifier(shown->identifier()) : nullptr;
    if (!element)
        return;
    published.setLayoutRole(HTDisplayLayoutRoleForLayoutRole(element->role()));
    published.setReferenceFrame(referenceFrameForIdentifierInLayoutState(element->identifier(), layoutState_));
    published.setLevel(1);
}

std::shared_ptr<HTLayoutState> HTSceneLayoutViewController::layoutStateForTransitionContext(
    const HTWorkspaceTransitionContext& context)
{
    // The context arrives as a const reference but the layout state takes a shared, non-const
    // pointer. The context must therefore already be owned by a shared pointer.
    auto shared = std::const_pointer_cast<HTWorkspaceTransitionContext>(
        std::static_pointer_cast<const HTWorkspaceTransitionContext>(context.shared_from_this()));
    return layoutState_->layoutStateForTransitionContext(shared);
}

// The current state counts as the original, which holds only until a transition replaces
// layoutState_.
std::shared_ptr<HTLayoutState> HTSceneLayoutViewController::originalLayoutStateForTransitionContext(
    const HTWorkspaceTransitionContext&)
{
    return layoutState_;
}

FNRect HTSceneLayoutViewController::transitionContextReferenceFrameForEntity(
    const HTWorkspaceTransitionContext& context, const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    auto shared = std::const_pointer_cast<HTWorkspaceTransitionContext>(
        std::static_pointer_cast<const HTWorkspaceTransitionContext>(context.shared_from_this()));
    // Measured in the layout the context leads to, not in the current one.
    return referenceFrameForEntityInLayoutState(entity, shared->layoutState());
}

std::string HTSceneLayoutViewController::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBodySectionWithName({}, [&] {
        builder->appendObject(display_, "display", true);
        builder->appendBool(_isCurrentlyTransitioning(), "transitioning");
        builder->appendDictionarySection(dictionaryOf(layoutElementControllersByRole_), "layoutElementControllers", true);
        if (previousLayoutElementControllersByRole_)
            builder->appendDictionarySection(dictionaryOf(*previousLayoutElementControllersByRole_),
                                             "previousLayoutElementControllers", true);
        for (const auto& entry : reusableLayoutElementControllers_)
            builder->appendInteger(static_cast<std::int64_t>(entry.second.size()),
                                   FNFormat("reusableLayoutElementControllerCountOfClass:%@", entry.first));
        // In a transition both ends are shown; the current state would only repeat the one being
        // entered.
        if (_isCurrentlyTransitioning()) {
            builder->appendObject(transitioningFromLayoutState_, "transitioningFromLayout");
            builder->appendObject(transitioningToLayoutState_, "transitioningToLayout");
        } else {
            builder->appendObject(layoutState_, "layoutState");
        }
    });
    return builder->build();
}

// Makes this controller the host requester of the new app view.
std::shared_ptr<HTAppView> HTSceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContext(
    const std::shared_ptr<HTApplication>& application, HTLayoutRole role, const std::shared_ptr<HTLayoutState>& layoutState)
{
    return appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(application, role, layoutState,
                                                                         std::static_pointer_cast<HTAppViewHostRequester>(self()));
}

std::shared_ptr<HTAppView> HTSceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
    const std::shared_ptr<HTApplication>& application, HTLayoutRole role, const std::shared_ptr<HTLayoutState>& layoutState,
    const std::shared_ptr<HTAppViewHostRequester>& requester)
{
    auto element = layoutState ? layoutState->elementWithRole(role) : nullptr;
    // Without a layout, or with the role empty in it, the app view takes the size of the whole
    // display. Only the size of the frame is used, so placing the view is left to the caller.
    const FNRect frame = element ? referenceFrameForIdentifierInLayoutState(element->identifier(), layoutState) : _displayReferenceBounds();
    // A missing layout or an orientation of 0 gives 1, the same fallback as in the constructor.
    const int orientation = layoutState && layoutState->interfaceOrientation() ? layoutState->interfaceOrientation() : 1;
    return HTAppView::make(application, frame.size, orientation, display_, requester);
}
