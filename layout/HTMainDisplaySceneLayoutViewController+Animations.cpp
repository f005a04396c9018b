/*
 * Moves the views of a main display layout from the previous layout state to the current one:
 * primary, breadcrumb and side roles are pushed, popped, slid, faded, turned, resized or handed
 * over to the side switcher. The usual path reads both states, computes frames and off-screen
 * transforms, puts the views in their starting pose, and gives an animation block the final pose.
 * The previous state and its controllers come from the transition in progress, so these methods
 * belong inside a transition that has already been set up. Completions receive a finished flag,
 * and requests that lack a needed controller report false through the main queue. Dimming levels
 * follow one scale throughout: 0 for an undimmed primary, 1 for a breadcrumb at rest or a covered
 * primary, 2 for a breadcrumb one step further back.
 */
#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "applications/HTDisplayItem.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTSideSwitcherViewController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTransformBias.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "layout/_HTSceneLayoutViewControllerAnimator.h"
#include "groundwork/GWCommon.h"
#include "stagehand/SHWorkspaceLogger.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using Controller = std::shared_ptr<HTLayoutElementViewController>;
using View = std::shared_ptr<HTLayoutElementContainerView>;

// A null controller gives a null view, which is why optional roles such as the breadcrumb are
// tested by their view later on.
View viewOf(const Controller& controller)
{
    return controller ? controller->containerView() : nullptr;
}

void logLayoutAnimation(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "SHWorkspaceLog", line);
}

// Wraps the completion so that an empty one is accepted; callers can pass nullptr and need no
// check of their own.
void animate(const HTMainDisplaySceneLayoutViewController::Settings& settings, const std::function<void()>& actions,
             HTMainDisplaySceneLayoutViewController::Completion completion)
{
    GWUIAnimationFactory::animateWithSettingsActionsCompletion(settings, actions, [completion = std::move(completion)](bool finished) {
        if (completion)
            completion(finished);
    });
}

} // namespace

// Raises on misuse, unlike reportFailedPreconditions, which handles a layout that merely lacks
// something to animate. A transition must be in progress because push and pop read the previous
// state and its controllers, and a rotation must not be, because it moves the same views.
void HTMainDisplaySceneLayoutViewController::checkAnimationPreconditions() const
{
    if (!_isCurrentlyTransitioning())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyTransitioning]"));
    if (_isCurrentlyRotating())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "![self _isCurrentlyRotating]"));
}

// A layout that cannot animate still ends its transition: the failure is logged, not thrown.
void HTMainDisplaySceneLayoutViewController::reportFailedPreconditions(Completion& completion)
{
    // The completion runs later on the main queue, so the caller gets control back before its
    // completion fires. It is moved out of the caller's variable, so it must not be used there
    // afterwards.
    FNLogError("animation preconditions failed");
    if (completion)
        FNQueue::main()->async([completion = std::move(completion)] { completion(false); });
}

// Gives the frame a controller's element has in either the old or the new state; asking for both
// is how the animations get their start and end. A missing controller or element is looked up
// under an empty identifier instead of being dereferenced.
FNRect HTMainDisplaySceneLayoutViewController::frameOfControllerInState(const Controller& controller,
                                                                         const std::shared_ptr<HTLayoutState>& state) const
{
    const auto& element = controller ? controller->layoutElement() : nullptr;
    return referenceFrameForIdentifierInLayoutState(element ? element->identifier() : std::string(), state);
}

// Brings a new primary in over the old one. The new view is placed at its final frame but moved
// away by a hiding transform, and the animation only restores its own transform. Meanwhile the old
// primary goes from its old frame to its new one and dims from 0 to 1, and the old breadcrumb is
// moved away while dimming from 1 to 2.
void HTMainDisplaySceneLayoutViewController::pushLayoutElementViewControllerWithAnimationSettingsCompletion(
    const Controller& controller, const Settings& settings, Completion completion)
{
    checkAnimationPreconditions();
    auto old = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary);
    // Pushing the controller that is already primary is refused: the same view cannot be both the
    // one arriving and the one receding.
    if (!controller || !old || old == controller)
        return reportFailedPreconditions(completion);
    const auto from = _transitioningFromLayoutState();
    const auto to = layoutState();
    View vc = viewOf(controller), vo = viewOf(old), vb = viewOf(_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleBreadcrumb));
    vc->sizeToFit();
    const FNRect fc = frameOfControllerInState(controller, to);
    // The resting transform is read before the hiding one is applied, since the animation has to
    // return to it.
    const FNAffineTransform tc = vc->transform();
    const FNAffineTransform hc = _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRolePrimary, fc, tc, to);
    const FNRect fo0 = frameOfControllerInState(old, from);
    const FNRect fo1 = frameOfControllerInState(old, to);
    // The frame is set while the view still has its resting transform. Set after the hiding
    // transform, it would describe the displaced view and cancel the displacement.
    vc->setFrame(fc);
    vc->setTransform(hc);
    vc->setHidden(false);
    vo->setHidden(false);
    vo->setFrame(fo0);
    vc->setDimmingLevel(0);
    vo->setDimmingLevel(0);
    if (vb)
        vb->setDimmingLevel(1);
    // The arriving view must be in front, as it slides over the old primary.
    sceneContainerView()->bringSubviewToFront(vc);
    FNRect fb{};
    FNAffineTransform hb;
    if (vb) {
        fb = frameOfControllerInState(_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleBreadcrumb), from);
        hb = _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRoleBreadcrumb, fb, vb->transform(), to);
        vb->setHidden(false);
        vb->setFrame(fb);
    }
    logLayoutAnimation(FNFormat("push from %@ to %@", from, to));
    logLayoutAnimation(FNFormat("to frame: %@", FNStringFromRect(fc)));
    logLayoutAnimation(FNFormat("from frame: %@ -> %@", FNStringFromRect(fo0), FNStringFromRect(fo1)));
    logLayoutAnimation(FNFormat("disappearing bc frame: %@", FNStringFromRect(fb)));
    animate(settings, [=] {
        vc->setTransform(tc);
        vo->setFrame(fo1);
        vo->setDimmingLevel(1);
        if (vb) {
            vb->setTransform(hb);
            vb->setDimmingLevel(2);
        }
    }, std::move(completion));
}

// Reverse of the push: the old primary is moved away by a hiding transform while the breadcrumb
// below it grows into the primary role, dimming from 1 to 0. If the new layout has a breadcrumb,
// it comes back from its own hidden position, dimming from 2 to 1.
void HTMainDisplaySceneLayoutViewController::popLayoutElementViewControllerWithAnimationSettingsCompletion(const Settings& settings,
                                                                                                           Completion completion)
{
    checkAnimationPreconditions();
    const auto from = _transitioningFromLayoutState();
    const auto to = layoutState();
    // The old state needs both roles, because the view that becomes primary starts from the place
    // it held there and the old primary has to uncover something.
    if (!from->elementWithRole(HTLayoutRolePrimary) || !from->elementWithRole(HTLayoutRoleBreadcrumb))
        return reportFailedPreconditions(completion);
    auto n = primaryLayoutElementController();
    auto b = breadcrumbLayoutElementController();
    auto o = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary);
    if (!n || !o)
        return reportFailedPreconditions(completion);
    View vn = viewOf(n), vb = viewOf(b), vo = viewOf(o);
    // The new primary is looked up in both states: its frame in the old one is the start and its
    // frame in the new one is the end.
    const FNRect fn0 = frameOfControllerInState(n, from);
    const FNRect fn1 = frameOfControllerInState(n, to);
    const FNRect fo = frameOfControllerInState(o, from);
    const FNAffineTransform ho = _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRolePrimary, fo, vo->transform(), to);
    FNRect fb{};
    FNAffineTransform tb;
    const auto& container = sceneContainerView();
    if (vb) {
        fb = frameOfControllerInState(b, to);
        // Saves the resting transform for the animation before the hiding one replaces it on the
        // view.
        tb = vb->transform();
        vb->setFrame(fb);
        vb->setTransform(_transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRoleBreadcrumb, fb, tb, to));
        vb->setHidden(false);
        vb->setDimmingLevel(2);
        container->sendSubviewToBack(vb);
    }
    vn->setHidden(false);
    vn->setFrame(fn0);
    vn->setDimmingLevel(1);
    vo->setHidden(false);
    // Together these two insertions fix the order from back to front as new breadcrumb, new
    // primary, old primary, so the leaving view uncovers the others.
    if (vb)
        container->insertSubviewBelowSubview(vb, vn);
    container->insertSubviewAboveSubview(vo, vn);
    logLayoutAnimation(FNFormat("pop from %@ to %@", from, to));
    logLayoutAnimation(FNFormat("to frame: %@ -> %@", FNStringFromRect(fn0), FNStringFromRect(fn1)));
    logLayoutAnimation(FNFormat("from frame: %@", FNStringFromRect(fo)));
    logLayoutAnimation(FNFormat("reappearing bc frame: %@", FNStringFromRect(fb)));
    animate(settings, [=] {
        vo->setTransform(ho);
        vn->setDimmingLevel(0);
        vn->setFrame(fn1);
        if (vb) {
            vb->setTransform(tb);
            vb->setDimmingLevel(1);
        }
    }, std::move(completion));
}

// Shared entry of the side app. Its view is placed at its final frame and then either faded from
// alpha 0 or slid in from a hiding transform. The dim flag decides whether the views behind it end
// one level darker: primary 0 to 1, breadcrumb 1 to 2. Without it they stay at the 0 and 1 set
// before the animation.
void HTMainDisplaySceneLayoutViewController::_pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(
    const Controller& controller, bool dim, const Settings& settings, bool fadeIn, Completion completion)
{
    if (!controller)
        return reportFailedPreconditions(completion);
    const auto from = _transitioningFromLayoutState();
    const auto to = layoutState();
    View vs = viewOf(controller), vp = viewOf(_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary)),
         vb = viewOf(breadcrumbLayoutElementController());
    vs->sizeToFit();
    const FNRect fs = frameOfControllerInState(controller, to);
    const FNAffineTransform ts = vs->transform();
    const FNAffineTransform hs = _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRoleSide, fs, ts, to);
    vs->setFrame(fs);
    // The two entries exclude each other: a fade leaves the transform alone, and a slide leaves
    // alpha alone, so a slide relies on alpha already being 1.
    if (fadeIn) {
        vs->setAlpha(0);
    } else {
        vs->setTransform(hs);
        vs->setWantsPinResizeGrabber(false);
    }
    vs->setHidden(false);
    if (vp)
        vp->setDimmingLevel(0);
    if (vb)
        vb->setDimmingLevel(1);
    sceneContainerView()->bringSubviewToFront(vs);
    logLayoutAnimation(FNFormat("push from %@ to %@", from, to));
    logLayoutAnimation(FNFormat("side app frame: %@", FNStringFromRect(fs)));
    // Copied to a local so that the block holds the copy and does not reach the member through
    // this.
    auto gestures = layoutGestureManager_;
    animate(settings, [=] {
        if (fadeIn)
            vs->setAlpha(1);
        else
            vs->setTransform(ts);
        controller->setWantsPinResizeGrabber(true);
        if (dim) {
            if (vp)
                vp->setDimmingLevel(1);
            if (vb)
                vb->setDimmingLevel(2);
        }
        if (gestures)
            gestures->dismissGrabbersWithStyleAnimated(1, false);
    }, std::move(completion));
}

// An overlay covers the other views, so this variant always dims them, and it always slides.
void HTMainDisplaySceneLayoutViewController::_pushSideAppOverlayControllerWithAnimationSettingsCompletion(
    const Controller& controller, const Settings& settings, Completion completion)
{
    _pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(controller, true, settings, false,
                                                                                   std::move(completion));
}

// Dims the others only if the new layout shows the side app as an overlay; beside a pinned side
// app they keep levels 0 and 1.
void HTMainDisplaySceneLayoutViewController::_pushSideAppControllerForSwitcherWithAnimationSettingsFadeInCompletion(
    const Controller& controller, const Settings& settings, bool fadeIn, Completion completion)
{
    _pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(controller, layoutHasSideOverlay(layoutState()),
                                                                                   settings, fadeIn, std::move(completion));
}

// Slides the old side app away. What lies behind it depends on the old layout: under an overlay
// the other views start dimmed and brighten, while beside a pinned side app they take over the
// space it leaves.
void HTMainDisplaySceneLayoutViewController::_popSideAppControllerWithAnimationSettingsCompletion(const Settings& settings,
                                                                                                  Completion completion)
{
    auto s = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleSide);
    auto oldPrimary = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary);
    if (!primaryLayoutElementController() || !s)
        return reportFailedPreconditions(completion);
    const auto from = _transitioningFromLayoutState();
    const auto to = layoutState();
    // The old and the new primary are held separately since they may be different views; when they
    // are the same, the repeated settings below agree.
    View vs = viewOf(s), vp0 = viewOf(oldPrimary), vp1 = viewOf(primaryLayoutElementController()),
         vb = viewOf(breadcrumbLayoutElementController());
    const FNRect fs = frameOfControllerInState(s, from);
    const FNAffineTransform hs = _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRoleSide, fs, vs->transform(), to);
    const FNRect fp = frameOfControllerInState(oldPrimary, to);
    const FNRect fb = frameOfControllerInState(breadcrumbLayoutElementController(), to);
    const bool overlay = layoutHasSideOverlay(from);
    const bool pinned = !overlay;
    vs->setHidden(false);
    // The starting levels match the way an overlay push leaves the views, 1 for the primary and 2
    // for the breadcrumb, so that the animation to 0 and 1 starts without a jump.
    if (overlay) {
        if (vp0)
            vp0->setDimmingLevel(1);
        vp1->setDimmingLevel(1);
        if (vb)
            vb->setDimmingLevel(2);
    } else if (vp0) {
        // With a pinned side app the old primary takes its new frame before the animation, so the
        // side view slides off content that already has its final size. The transform is reset
        // first because the frame is meant for an untransformed view.
        vp0->setTransform(FNAffineTransform::identity());
        vp0->setFrame(fp);
        vp0->setDimmingLevel(0);
    }
    // Reordering stays off for the length of the animation so that the side view keeps its place
    // in front. The completion turns it on again, so the two calls must stay paired.
    _disableSubviewReordering();
    sceneContainerView()->bringSubviewToFront(vs);
    logLayoutAnimation(FNFormat("pop from %@ to %@", from, to));
    logLayoutAnimation(FNFormat("side frame: %@", FNStringFromRect(fs)));
    auto gestures = layoutGestureManager_;
    // Held weakly so that a running animation does not keep the controller alive; if it has gone,
    // there is nothing left to re-enable and the caller's completion still runs.
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> weakSelf = mainSelf();
    animate(settings, [=] {
        vs->setTransform(hs);
        s->setWantsPinResizeGrabber(false);
        if (vp0)
            vp0->setDimmingLevel(0);
        vp1->setDimmingLevel(0);
        if (vb)
            vb->setDimmingLevel(1);
        if (gestures)
            gestures->dismissGrabbersWithStyleAnimated(0, false);
        if (pinned) {
            if (vp0) {
                vp0->setTransform(FNAffineTransform::identity());
                vp0->setFrame(fp);
            }
            if (vb) {
                vb->setTransform(FNAffineTransform::identity());
                vb->setFrame(fb);
            }
        }
    }, [weakSelf, completion = std::move(completion)](bool finished) {
        if (auto self = weakSelf.lock())
            self->_reenableSubviewReordering();
        if (completion)
            completion(finished);
    });
}

// Turns the side app into the primary: its view goes to its new frame while the old primary, and a
// breadcrumb if there is one, are moved away by hiding transforms. Views that leave are measured
// in the old state and the one that stays in the new state.
void HTMainDisplaySceneLayoutViewController::_makeSideAppControllerPrimaryWithAnimationSettingsCompletion(const Settings& settings,
                                                                                                          Completion completion)
{
    auto p = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary);
    auto s = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleSide);
    if (!p || !s)
        return reportFailedPreconditions(completion);
    const auto from = _transitioningFromLayoutState();
    const auto to = layoutState();
    auto breadcrumb = breadcrumbLayoutElementController();
    View vs = viewOf(s), vp = viewOf(p), vb = viewOf(breadcrumb);
    const FNRect fs = frameOfControllerInState(s, to);
    const FNRect fp = frameOfControllerInState(p, from);
    const FNRect fb = frameOfControllerInState(breadcrumb, from);
    // The hiding transform starts from the old primary's current transform and old frame, so the
    // view leaves from where it stands.
    const FNAffineTransform hp = _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRolePrimary, fp, vp->transform(), to);
    const FNAffineTransform hb =
        vb ? _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRoleBreadcrumb, fb, vb->transform(), to)
           : FNAffineTransform::identity();
    vs->setHidden(false);
    // An overlay starts above dimmed views and is resized by the animation. A pinned side app
    // takes its final frame at once, so for it the visible change is the others leaving.
    if (layoutHasSideOverlay(from)) {
        vp->setDimmingLevel(1);
        if (vb)
            vb->setDimmingLevel(2);
    } else {
        vs->setTransform(FNAffineTransform::identity());
        vs->setFrame(fs);
    }
    // Off until the completion, so that a layout update halfway cannot change which view covers
    // which.
    _disableSubviewReordering();
    logLayoutAnimation(FNFormat("make side app primary from %@ to %@", from, to));
    logLayoutAnimation(FNFormat("side frame: %@", FNStringFromRect(fs)));
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> weakSelf = mainSelf();
    animate(settings, [=] {
        vs->setTransform(FNAffineTransform::identity());
        vs->setFrame(fs);
        vs->setWantsPinResizeGrabber(false);
        vp->setTransform(hp);
        vp->setDimmingLevel(1);
        vp->setWantsPinResizeGrabber(false);
        if (vb) {
            vb->setTransform(hb);
            vb->setDimmingLevel(1);
        }
    }, [weakSelf, completion = std::move(completion)](bool finished) {
        if (auto self = weakSelf.lock())
            self->_reenableSubviewReordering();
        if (completion)
            completion(finished);
    });
}

// Slides and fades of one role.

void HTMainDisplaySceneLayoutViewController::_animateLayoutElementViewController(const Controller& controller,
                                                                                 const Settings& settings,
                                                                                 const Precondition& precondition,
                                                                                 const AnimationBlock& block, Completion completion)
{
    // Passes the completion to exactly one of two paths: the block, which must then see that it is
    // called, or an empty animation with the same settings. Either way the caller is told once the
    // settings' time has run.
    const auto from = _transitioningFromLayoutState();
    const auto to = layoutState();
    if (controller && precondition(from, to)) {
        block(from, to, controller, std::move(completion));
        return;
    }
    // Nothing moves, but the caller waits as long as if it did.
    animate(settings, [] {}, std::move(completion));
}

// Entry looks at the new layout: the controller comes from the current roles and the new state
// must hold more than one element. With a single element nothing is shown beside it, so the empty
// animation runs.
void HTMainDisplaySceneLayoutViewController::_animateInLayoutElementViewInRole(HTLayoutRole role, const Settings& settings,
                                                                               AnimationBlock block, Completion completion)
{
    _animateLayoutElementViewController(
        _layoutElementControllerForLayoutRole(role), settings,
        [](const auto&, const std::shared_ptr<HTLayoutState>& to) { return to && to->elements().size() > 1; }, block,
        std::move(completion));
}

// Exit looks at the old layout for both the controller and the element count, since the leaving
// element may be absent from the new one.
void HTMainDisplaySceneLayoutViewController::_animateOutLayoutElementViewInRole(HTLayoutRole role, const Settings& settings,
                                                                                AnimationBlock block, Completion completion)
{
    _animateLayoutElementViewController(
        _transitioningFromLayoutElementControllerForLayoutRole(role), settings,
        [](const std::shared_ptr<HTLayoutState>& from, const auto&) { return from && from->elements().size() > 1; }, block,
        std::move(completion));
}

void HTMainDisplaySceneLayoutViewController::_slideInSideAppWithAnimationSettingsCompletion(const Settings& settings,
                                                                                            Completion completion)
{
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> weakSelf = mainSelf();
    _animateInLayoutElementViewInRole(HTLayoutRoleSide, settings, [weakSelf, settings](const auto& from, const auto& to,
                                                                                      const Controller& controller, Completion done) {
        auto self = weakSelf.lock();
        View view = viewOf(controller);
        view->setHidden(false);
        const FNRect frame = self->frameOfControllerInState(controller, to);
        // Read before the hiding transform is applied, as it is the end of the slide.
        const FNAffineTransform base = view->transform();
        // Frame first, then hiding transform, so that the frame describes the view at rest and the
        // transform alone moves it away.
        view->setFrame(frame);
        view->setTransform(self->_transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRoleSide, frame, base, to));
        view->setWantsPinResizeGrabber(false);
        logLayoutAnimation(FNFormat("do slide in from %@ to %@", from, to));
        animate(settings, [=] {
            view->setTransform(base);
            view->setWantsPinResizeGrabber(true);
        }, std::move(done));
    }, std::move(completion));
}

void HTMainDisplaySceneLayoutViewController::_slideOutSideAppWithAnimationSettingsCompletion(const Settings& settings,
                                                                                             Completion completion)
{
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> weakSelf = mainSelf();
    _animateOutLayoutElementViewInRole(HTLayoutRoleSide, settings, [weakSelf, settings](const auto& from, const auto& to,
                                                                                       const Controller& controller, Completion done) {
        auto self = weakSelf.lock();
        View view = viewOf(controller);
        view->setHidden(false);
        // Everything is measured in the old state, because the leaving element need not have a
        // frame in the new one.
        const FNRect frame = self->frameOfControllerInState(controller, from);
        const FNAffineTransform base = view->transform();
        const FNAffineTransform hidden =
            self->_transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(HTLayoutRoleSide, frame, base, from);
        logLayoutAnimation(FNFormat("do slide out from %@ to %@", from, to));
        animate(settings, [=] {
            view->setTransform(hidden);
            view->setWantsPinResizeGrabber(false);
        }, [view, base, done = std::move(done)](bool finished) {
            // The resting transform is put back whatever the outcome, because the next slide in
            // reads it as its base and would otherwise end off screen. A finished slide hides the
            // view in the same callback, so it does not reappear; an interrupted one leaves it
            // visible and gives it its grabber back.
            view->setTransform(base);
            if (finished)
                view->setHidden(true);
            else
                view->setWantsPinResizeGrabber(true);
            if (done)
                done(finished);
        });
    }, std::move(completion));
}

void HTMainDisplaySceneLayoutViewController::_fadeInLayoutElementViewInRoleWithAnimationSettingsCompletion(HTLayoutRole role,
                                                                                                           const Settings& settings,
                                                                                                           Completion completion)
{
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> weakSelf = mainSelf();
    _animateInLayoutElementViewInRole(role, settings, [weakSelf, settings](const auto& from, const auto& to,
                                                                          const Controller& controller, Completion done) {
        auto self = weakSelf.lock();
        View view = viewOf(controller);
        // Alpha goes to 0 before the view is unhidden, so it cannot show at full strength ahead of
        // the fade.
        view->setAlpha(0);
        view->setHidden(false);
        view->setFrame(self->frameOfControllerInState(controller, to));
        view->setWantsPinResizeGrabber(false);
        logLayoutAnimation(FNFormat("do fade in from %@ to %@", from, to));
        animate(settings, [=] {
            view->setAlpha(1);
            view->setWantsPinResizeGrabber(true);
        }, std::move(done));
    }, std::move(completion));
}

void HTMainDisplaySceneLayoutViewController::_fadeOutLayoutElementViewInRoleWithAnimationSettingsCompletion(HTLayoutRole role,
                                                                                                            const Settings& settings,
                                                                                                            Completion completion)
{
    _animateOutLayoutElementViewInRole(role, settings, [settings](const auto& from, const auto& to, const Controller& controller,
                                                                  Completion done) {
        View view = viewOf(controller);
        view->setHidden(false);
        logLayoutAnimation(FNFormat("do fade out from %@ to %@", from, to));
        animate(settings, [=] {
            view->setAlpha(0);
            controller->setWantsPinResizeGrabber(false);
        }, [view, done = std::move(done)](bool finished) {
            // Alpha returns to 1 whether or not the fade finished, because the slides do not set
            // alpha and would otherwise move an invisible view.
            view->setAlpha(1);
            if (done)
                done(finished);
        });
    }, std::move(completion));
}

void HTMainDisplaySceneLayoutViewController::_fadeInSideAppWithAnimationSettingsCompletion(const Settings& settings,
                                                                                           Completion completion)
{
    _fadeInLayoutElementViewInRoleWithAnimationSettingsCompletion(HTLayoutRoleSide, settings, std::move(completion));
}

void HTMainDisplaySceneLayoutViewController::_fadeOutSideAppWithAnimationSettingsCompletion(const Settings& settings,
                                                                                            Completion completion)
{
    _fadeOutLayoutElementViewInRoleWithAnimationSettingsCompletion(HTLayoutRoleSide, settings, std::move(completion));
}

// Only the side app slides out here; the breadcrumb is left as it is, unlike in the fading
// variant.
void HTMainDisplaySceneLayoutViewController::_slideOutScenesForZoomDownWithAnimationSettingsCompletion(const Settings& settings,
                                                                                                       Completion completion)
{
    _slideOutSideAppWithAnimationSettingsCompletion(settings, std::move(completion));
}

void HTMainDisplaySceneLayoutViewController::_fadeOutScenesForZoomDownWithAnimationSettingsCompletion(const Settings& settings,
                                                                                                      Completion completion)
{
    // Only the side app's fade carries the completion, so it is called once and not twice. Both
    // fades use the same settings, and without a side app the first still waits out an empty
    // animation before it reports.
    _fadeOutSideAppWithAnimationSettingsCompletion(settings, std::move(completion));
    _fadeOutLayoutElementViewInRoleWithAnimationSettingsCompletion(HTLayoutRoleBreadcrumb, settings, nullptr);
}

// Rotation and resizing of the application views.

namespace {

// Turn of the interface in an orientation, as the layout's views see it.
double rotationAngleOfOrientation(int orientation)
{
    // Orientation 1 and unknown values, including the 0 used for a missing state, count as
    // unturned. 2 is half a turn, and 3 and 4 are quarter turns in opposite directions.
    switch (orientation) {
    case 2:
        return M_PI;
    case 3:
        return M_PI_2;
    case 4:
        return -M_PI_2;
    default:
        return 0;
    }
}

// Any missing link in the chain gives null, and users of the result must then fall back to their
// defaults.
std::shared_ptr<HTMosaicSettings> rotationSettings()
{
    auto prototype = HTPrototypeController::sharedInstance();
    auto root = prototype ? prototype->rootSettings() : nullptr;
    return root ? root->mosaicSettings() : nullptr;
}

} // namespace

// Turns the three views as one group. They move into a temporary view that starts turned back by
// the angle, showing the old layout, and the animation returns that view to identity while each
// view goes to its new frame. The completion puts the views back into the container and undoes the
// temporary settings, so whatever is changed before the animation needs its counterpart there.
void HTMainDisplaySceneLayoutViewController::_rotateAppViewsWithAnimationSettingsCompletion(const Settings& settings, Completion completion)
{
    if (!_isCurrentlyRotating())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyRotating]"));
    const auto from = _transitioningFromLayoutState();
    const auto to = layoutState();
    // The order primary, side, breadcrumb is shared by the arrays of views, frames, regions,
    // colours and log lines below, which are matched by index. A missing role keeps a null entry.
    const std::array<Controller, 3> controllers{primaryLayoutElementController(), sideLayoutElementController(),
                                                breadcrumbLayoutElementController()};
    std::array<View, 3> views;
    for (std::size_t index = 0; index < controllers.size(); ++index)
        views[index] = viewOf(controllers[index]);
    const int fromOrientation = from ? from->interfaceOrientation() : 0;
    const int toOrientation = to ? to->interfaceOrientation() : 0;
    // From 1 to 3 this is 0 - π/2 = -π/2, and from 3 to 4 it is π/2 + π/2 = π.
    const double delta = rotationAngleOfOrientation(fromOrientation) - rotationAngleOfOrientation(toOrientation);
    logLayoutAnimation(FNFormat("rotating from %@ to %@, angle will be %f", HTInterfaceOrientationName(fromOrientation),
                                HTInterfaceOrientationName(toOrientation), delta));
    const double turn = std::fabs(delta);
    // Three quarters of a turn also counts as a quarter turn: going from 2 to 4 gives π + π/2 =
    // 3π/2, and width and height trade places just the same. The comparison goes through a helper
    // because the angles are floating-point values.
    const bool quarterTurn = GWFloatEqualToFloat(turn, M_PI_2) || GWFloatEqualToFloat(turn, 3 * M_PI_2);
    const bool halfTurn = GWFloatEqualToFloat(turn, M_PI);

    // The three views turn together as one group about the display's centre.
    const auto container = sceneContainerView();
    const FNRect containerFrame = container->frame();
    FNSize rotatedSize = containerFrame.size;
    // Swapped so that the group fills the container once it is turned: in a container of 1024 by
    // 768 it is 768 by 1024, which covers 1024 by 768 after a quarter turn.
    if (quarterTurn)
        std::swap(rotatedSize.width, rotatedSize.height);
    auto rotationView = std::make_shared<PWView>(FNRect{containerFrame.origin, rotatedSize});
    container->addSubview(rotationView);
    for (const auto& view : views)
        if (view)
            rotationView->addSubview(view);

    std::array<FNRect, 3> fromFrames{}, toFrames{};
    for (std::size_t index = 0; index < controllers.size(); ++index) {
        // Missing roles get an empty rectangle, so the arrays stay complete for the loops and the
        // logging.
        fromFrames[index] = controllers[index] ? frameOfControllerInState(controllers[index], from) : FNRect{};
        toFrames[index] = controllers[index] ? frameOfControllerInState(controllers[index], to) : FNRect{};
    }
    if (quarterTurn) {
        const bool fromLandscape = fromOrientation == 3 || fromOrientation == 4;
        // In a quarter turn exactly one of the two orientations is 3 or 4. From 1 to 3 in a
        // container of 1024 by 768 the size is swapped to 768 by 1024; from 3 to 1 in a container
        // of 768 by 1024 it is used as it is. Both give the upright size.
        const FNSize reference = fromLandscape ? containerFrame.size : FNSize{containerFrame.size.height, containerFrame.size.width};
        for (auto& frame : fromFrames)
            frame = _PWWindowConvertRectFromOrientationToOrientation(frame, toOrientation, fromOrientation, reference);
    } else if (halfTurn) {
        // Half a turn keeps width and height, so the views can start at their new frames and only
        // the group's turn is seen.
        fromFrames = toFrames;
    } else {
        // An angle of 0 ends up here too. The old frames stay unconverted and the animation still
        // runs, so the completion is still called.
        logLayoutAnimation("We don't know how to handle this rotation case. Could be a 360 or something.");
    }

    auto tunables = rotationSettings();
    const FNRect containerBounds = container->bounds();
    const FNPoint containerCentre{containerBounds.midX(), containerBounds.midY()};
    std::shared_ptr<PWView> centreMark;
    if (tunables && tunables->debugRotationCenter()) {
        // The square is 10 by 10 around the centre, and a corner radius of 5 makes it a disc. It
        // belongs to the container and not to the turning group, so it stays put during the turn.
        centreMark = std::make_shared<PWView>(FNRect::make(containerCentre.x - 5, containerCentre.y - 5, 10, 10));
        centreMark->layer()->setCornerRadius(5);
        centreMark->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 1, 1));
        container->addSubview(centreMark);
    }
    const bool colourRegions = tunables && tunables->debugColorRotationRegions();
    std::array<std::shared_ptr<PWView>, 3> regions;
    if (colourRegions) {
        const std::array<std::shared_ptr<PWColor>, 3> colours{PWColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 0.35),
                                                              PWColor::colorWithRedGreenBlueAlpha(0, 1, 0, 0.35),
                                                              PWColor::colorWithRedGreenBlueAlpha(0.5, 0, 0.5, 0.35)};
        for (std::size_t index = 0; index < regions.size(); ++index) {
            // The regions start and end with the views' frames and live in the turning group, so
            // they trace the path of each role, including roles that have no view.
            regions[index] = std::make_shared<PWView>(fromFrames[index]);
            regions[index]->setBackgroundColor(colours[index]);
            rotationView->addSubview(regions[index]);
        }
        container->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.502, 0.502, 0, 1));
        rotationView->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
    }
    const bool clip = tunables && tunables->clipRotationRegions();
    for (const auto& view : views)
        if (view && clip)
            view->setClipsToBounds(true);
    // Zoomed out, the whole turn shows inside the display, regions beyond it included.
    const LYTransform3D sublayerBefore = container->layer()->sublayerTransform();
    const double zoomOut = tunables ? tunables->zoomOutRotationFactor() : 1.0;
    // A factor of 2 draws everything at half size. Zero, negative and non-finite factors are
    // refused because the scale is their reciprocal, and 1 needs no change.
    const bool zooms = zoomOut != 1.0 && std::isfinite(zoomOut) && zoomOut > 0;
    if (zooms)
        container->layer()->setSublayerTransform(LYTransform3D::scale(1 / zoomOut, 1 / zoomOut).concatenating(sublayerBefore));

    for (std::size_t index = 0; index < views.size(); ++index)
        if (views[index]) {
            // The old frames are applied and laid out now, outside the block, so that this
            // preparation is not animated and the content starts from a settled layout.
            views[index]->setFrame(fromFrames[index]);
            views[index]->layoutBelowIfNeeded();
        }
    // Half a turn has the same matrix in both directions, so an interpolation from it has no
    // direction of its own. The transform therefore goes through the bias function before it is
    // used.
    const FNAffineTransform rotation = _PWBiasPotentiallyAmbiguousTransform(FNAffineTransform::rotation(delta));
    static constexpr std::array<const char*, 3> kFrameLines{"primary frame: %@-> %@", "side frame: %@-> %@",
                                                            "breadcrumb frame: %@-> %@"};
    for (std::size_t index = 0; index < kFrameLines.size(); ++index)
        logLayoutAnimation(FNFormat(kFrameLines[index], FNStringFromRect(fromFrames[index]), FNStringFromRect(toFrames[index])));
    // The views show the old layout, turned back by the angle.
    rotationView->setTransform(rotation);
    // Placed by its centre, because the view is already turned and its size is that of the
    // unturned group. The centre keeps the turn around the middle of the display.
    rotationView->setCenter(containerCentre);

    // Shared by the block and the completion, which both hold a copy, so the context lasts until
    // completeTransition is called.
    auto context = std::make_shared<_HTSceneLayoutViewControllerTransitionContext>(
        std::make_shared<_HTSceneLayoutViewControllerAnimator>(), true);
    // Each application's content takes part in the size transition, inside the rotation's animation.
    for (std::size_t index = 0; index < controllers.size(); ++index)
        if (controllers[index])
            controllers[index]->viewWillTransitionToSizeWithTransitionCoordinator(toFrames[index].size,
                                                                                  context->_transitionCoordinator());

    GWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [=] {
            // The transform goes back to identity before the frame is set, so the frame applies to
            // an unturned view.
            rotationView->setTransform(FNAffineTransform::identity());
            rotationView->setFrame(containerFrame);
            for (std::size_t index = 0; index < views.size(); ++index)
                if (views[index]) {
                    views[index]->setFrame(toFrames[index]);
                    // Forces layout inside the block, so the content's own subviews move to their
                    // new places with the same animation and do not jump at the end.
                    views[index]->setNeedsLayout();
                    views[index]->layoutBelowIfNeeded();
                }
            for (std::size_t index = 0; index < regions.size(); ++index)
                if (regions[index])
                    regions[index]->setFrame(toFrames[index]);
            // Started inside the block so that the content's transition shares the timing of the
            // turn.
            context->animator()->animateTransition(context);
        },
        [=, completion = std::move(completion)](bool finished) {
            // The views must go back to the container before the group is removed, or they would
            // leave the display along with it.
            for (const auto& view : views)
                if (view)
                    container->addSubview(view);
            rotationView->removeFromSuperview();
            if (completion)
                completion(finished);
            // The mark stays for two more seconds after the turn. The delayed block holds the view
            // itself and needs nothing else from this method.
            if (centreMark)
                FNQueue::main()->asyncAfter(2.0, [centreMark] { centreMark->removeFromSuperview(); });
            if (colourRegions)
                container->setBackgroundColor(nullptr);
            for (const auto& view : views)
                if (view && clip)
                    view->setClipsToBounds(false);
            if (zooms)
                container->layer()->setSublayerTransform(sublayerBefore);
            // Comes last, after the caller's completion and the undoing of the temporary settings,
            // and passes on whether the animation finished.
            context->completeTransition(finished);
        });
}

// Moves primary and side to the frames of the current state after their shares have changed. Both
// are required, while the breadcrumb follows if it exists. The old state is not consulted, so the
// views start from wherever they are, which suits repeated calls during a drag.
void HTMainDisplaySceneLayoutViewController::_resizeAppViewsWithAnimationSettingsCompletion(const Settings& settings, Completion completion)
{
    auto primary = primaryLayoutElementController();
    auto side = sideLayoutElementController();
    if (!primary || !side)
        return reportFailedPreconditions(completion);
    auto breadcrumb = breadcrumbLayoutElementController();
    View vp = viewOf(primary), vs = viewOf(side), vb = viewOf(breadcrumb);
    if (!vp || !vs)
        return reportFailedPreconditions(completion);
    const auto to = layoutState();
    const FNRect fp = frameOfControllerInState(primary, to);
    const FNRect fs = frameOfControllerInState(side, to);
    const FNRect fb = breadcrumb ? frameOfControllerInState(breadcrumb, to) : FNRect{};
    logLayoutAnimation(FNFormat("new primary frame: %@, new side frame: %@", FNStringFromRect(fp), FNStringFromRect(fs)));
    // Under the user's finger the views follow at once.
    auto factory = isUserResizing() ? nullptr : GWUIAnimationFactory::factoryWithSettings(settings);
    auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(to);
    // A state of any other type counts as not pinned, so the views are then dimmed as under an
    // overlay.
    const bool pinned = state && state->sideAppPresentationStyle() == HTSideAppPresentationStylePinned;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [=] {
            vp->setDimmingLevel(pinned ? 0 : 1);
            if (vb)
                vb->setDimmingLevel(pinned ? 1 : 2);
            for (const auto& [view, frame] : {std::pair{vp, fp}, std::pair{vs, fs}}) {
                // Bounds and centre are set instead of the frame, so the result does not depend on
                // a transform the view may have. A frame at (600, 0) of 400 by 768 becomes bounds
                // of 400 by 768 and a centre of (800, 384).
                view->setBounds(FNRect::make(0, 0, frame.size.width, frame.size.height));
                view->setCenter({frame.midX(), frame.midY()});
                // Layout is forced within the animation so that the content resizes together with
                // its view.
                view->layoutBelowIfNeeded();
            }
            if (vb)
                vb->setFrame(fb);
        },
        [completion = std::move(completion)](bool finished) {
            if (completion)
                completion(finished);
        });
}

// Hands a side app to the switcher when presenting, or takes one out of it otherwise. The
// switcher's transition is started, driven by a dynamic animation that feeds it progress, and
// ended in that animation's completion. The order of calls on the switcher matters: start, prepare
// to end, progress, end.
void HTMainDisplaySceneLayoutViewController::_transitionToOrFromSideSwitcherForPresentingCompletion(bool presenting, Completion completion)
{
    auto incoming = sideLayoutElementController();
    if (!incoming)
        return reportFailedPreconditions(completion);
    auto outgoing = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleSide);
    auto switcher = HTSideSwitcherViewController::sharedInstance();
    // The application going into the switcher, or coming out of it.
    auto moving = presenting ? outgoing : incoming;
    // The layout element is needed as well as the controller, because its identifier names the
    // display item given to the switcher.
    if (!moving || !moving->layoutElement())
        return reportFailedPreconditions(completion);
    View vn = viewOf(incoming), vw = switcher->containerView(), vm = viewOf(moving);
    vn->setFrame(frameOfControllerInState(incoming, layoutState()));
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, moving->layoutElement()->identifier());
    auto outgoingContainer = std::dynamic_pointer_cast<HTAppContainerViewController>(outgoing);
    // Only an application that goes in has a mode to start from; in all other cases the automatic
    // mode is passed.
    const int fromMode = presenting && outgoingContainer ? outgoingContainer->displayMode() : HTAppViewDisplayModeAutomatic;
    switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(item, presenting, fromMode);
    // The switcher is raised after the moving application, so it ends up in front of it.
    if (vm)
        sceneContainerView()->bringSubviewToFront(vm);
    if (vw)
        sceneContainerView()->bringSubviewToFront(vw);
    auto incomingContainer = std::dynamic_pointer_cast<HTAppContainerViewController>(incoming);
    // Read after the transition has started, as the mode belongs to the item under transition. The
    // incoming application takes it without an animation factory, so that it matches the switcher
    // before the movement begins; the completion changes it back to automatic.
    if (!presenting && incomingContainer)
        incomingContainer->setDisplayModeOptionsWithAnimationFactoryCompletion(switcher->displayModeForTransitioningDisplayItem(), 0,
                                                                               nullptr, nullptr);
    if (vm)
        vm->setHidden(true);
    switcher->prepareToEndTransitionAnimated(true);
    // Two animations would both feed progress to the same switcher, so a running one is stopped
    // before its successor is stored.
    if (sideSwitcherTransitionAnimation_)
        sideSwitcherTransitionAnimation_->stop();
    auto animation = _newSideSwitcherDynamicAnimationForPresenting(presenting);
    sideSwitcherTransitionAnimation_ = animation;
    // The controller owns the animation, whose completion refers back to the controller; a strong
    // reference here would keep both alive.
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> weak = mainSelf();
    animation->runWithApplierCompletion(
        [switcher, vw](double value, double) {
            // The driving value may run past its ends, so it is limited to 0 to 1 before the
            // switcher sees it: 1.04 becomes 1.
            const double progress = std::clamp(value, 0.0, 1.0);
            if (HTSideSwitcherIsTransitioning(switcher->transitionState()))
                switcher->setTransitionProgress(static_cast<float>(progress));
            // The grabber fades against the progress: at 0.25 it gets 0.75, and at 1 it is gone.
            if (vw)
                vw->setWantsPinResizeGrabberWithPercent(true, progress >= 1 ? 0 : 1 - progress);
        },
        [weak, switcher, vw, vm, presenting, incomingContainer, completion = std::move(completion)] {
            // The state is tested again because the transition may have ended by another route
            // before the animation did; it is then not ended twice.
            if (HTSideSwitcherIsTransitioning(switcher->transitionState()))
                switcher->endTransitionWithSuccess(true);
            if (!presenting && incomingContainer) {
                if (auto appView = incomingContainer->appView())
                    appView->setHidden(false);
                // Back to the automatic mode, this time with the default animation, since the
                // application is now in place and the change is visible.
                incomingContainer->setDisplayModeOptionsWithAnimationFactoryCompletion(
                    HTAppViewDisplayModeAutomatic, 0, HTAppView::defaultDisplayModeAnimationFactory(), nullptr);
            }
            if (vw)
                vw->setWantsPinResizeGrabber(false);
            if (vm)
                vm->setWantsPinResizeGrabber(true);
            // Releases the finished animation, so that the next transition finds nothing to stop.
            if (auto layout = weak.lock())
                layout->sideSwitcherTransitionAnimation_ = nullptr;
            if (completion)
                completion(true);
        });
}
