/*
 * Presents the switcher by preparing the layout and then handing the motion to
 * HTMainSwitcherViewController. _startAnimation places and shows the switcher's container, hides
 * the element it replaces, dismisses what lies over it, notes the commit and only then starts the
 * switcher. A non-interactive run finishes through the switcher's completion; an interactive one
 * is moved by setTransitionParameters and finishes through endTransitionWithSuccessCompletion. The
 * dismissing helper is shared with the controller for the opposite direction.
 */
#include "switcher/HTUIPresentSwitcherAnimationController.h"

#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "homescreen/root/HTSearchViewController.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSceneLayoutWindow.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "services/HTSheetController.h"

namespace {

constexpr const char* kPresentDrivingNonInteractive = "Trying to drive a non-interactive transition";

} // namespace

// The first three surfaces are looked up with sharedInstanceIfExists, so one that was never
// created is not created merely to be dismissed.
void HTSwitcherDismissOverlappingSurfaces(bool searchAndSheetsToo)
{
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists())
        controlCenter->dismissAnimated(true);
    if (auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists())
        notificationCenter->dismissAnimated(true);
    if (auto banners = HTBannerController::sharedInstanceIfExists())
        banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, 1, true);
    // Dismissing the switcher passes false and stops here, leaving search and sheets as they are;
    // presenting it passes true.
    if (!searchAndSheetsToo)
        return;
    HTSearchViewController::sharedInstance()->dismissAnimatedCompletionBlock(true, nullptr);
    if (auto sheets = HTSheetController::sharedInstance(); sheets->isShowingSheets())
        sheets->dismissAllSheets();
}

HTUIPresentSwitcherAnimationController::HTUIPresentSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                                               bool interactive)
    : HTUIMainScreenAnimationController(std::move(request)), interactive_(interactive)
{
}

std::shared_ptr<PWWindow> HTUIPresentSwitcherAnimationController::_getTransitionWindow()
{
    // A missing scene manager gives a null window, so the result can be null.
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? std::shared_ptr<PWWindow>(manager->window()) : nullptr;
}

bool HTUIPresentSwitcherAnimationController::canTransitionWithTranslation() const
{
    return HTMainSwitcherViewController::sharedInstance()->canTransitionWithTranslation();
}

void HTUIPresentSwitcherAnimationController::setTransitionParameters(HTSwitcherTransitionParameters parameters)
{
    // Progress can be fed only to a run that was created as interactive, as only that one was
    // started for being driven.
    FN_ASSERT(interactive_, "%s", kPresentDrivingNonInteractive);
    HTMainSwitcherViewController::sharedInstance()->setTransitionParametersForRequest(transitionRequest(), parameters);
}

void HTUIPresentSwitcherAnimationController::endInteractionWithCommitment(bool commit)
{
    // Unlike its neighbours this does not require an interactive run, and it notes no finish; that
    // is left to endTransitionWithSuccessCompletion.
    HTMainSwitcherViewController::sharedInstance()->endInteractionWithCommitment(commit);
}

// With end set, the switcher finishes the motion and the completion follows when it is done.
// Without it the switcher is not asked: for end false and success true, the completion gets true
// and the finish is noted before this method returns.
void HTUIPresentSwitcherAnimationController::endTransitionWithSuccessCompletion(bool end, bool success,
                                                                               std::function<void(bool)> completion)
{
    FN_ASSERT(interactive_, "%s", kPresentDrivingNonInteractive);
    std::weak_ptr<HTUIPresentSwitcherAnimationController> weakSelf =
        std::static_pointer_cast<HTUIPresentSwitcherAnimationController>(shared_from_this());
    // The wrapper holds the controller weakly but the completion by value, so the caller is
    // answered even if the controller is gone. The caller hears first, then the base class.
    auto wrapper = [weakSelf, completion = std::move(completion)](bool finished) {
        if (completion)
            completion(finished);
        if (auto strong = weakSelf.lock())
            strong->_noteAnimationDidFinish();
    };
    if (end)
        HTMainSwitcherViewController::sharedInstance()->endTransitionForRequestWithSuccessCompletion(transitionRequest(), success,
                                                                                                     std::move(wrapper));
    else
        wrapper(success);
}

void HTUIPresentSwitcherAnimationController::_startAnimation()
{
    const auto& request = transitionRequest();
    // The manager is that of the request's display, whereas _getTransitionWindow asks for the main
    // display's.
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(request->display());
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    // Without a layout state only the preparation is skipped; the dismissals, the commit and the
    // switcher's start below still take place.
    if (state) {
        auto application = Hearth::sharedApplicationIfExists();
        // The application's orientation is brought in line with the layout's before the container
        // is given the same one.
        if (application && application->homeScreenRotationStyleWantsPaneworksRotation())
            application->updateNativeOrientationWithOrientationUpdateMirroredDisplays(state->interfaceOrientation(), true);
        // The switcher's container fills its place before anything moves.
        if (auto switcher = layout->_layoutElementControllerForLayoutRole(HTLayoutRolePrimary)) {
            auto container = switcher->containerView();
            // The frame is looked up by the element's identifier; with no element the container
            // keeps the frame it has.
            if (auto element = switcher->layoutElement())
                container->setFrame(layout->referenceFrameForIdentifierInLayoutState(element->identifier(), state));
            container->setOrientation(state->interfaceOrientation());
            container->setHidden(false);
            // Forces the layout now, so the new frame and orientation are settled before the
            // switcher starts to animate.
            container->layoutIfNeeded();
        }
        // The outgoing element is hidden only if its view is already loaded, which avoids loading
        // a view just to hide it.
        if (auto previous = layout->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary))
            if (previous->isViewLoaded())
                previous->viewIfLoaded()->setHidden(true);
    }
    HTSwitcherDismissOverlappingSurfaces(true);
    // The commit is reported before the switcher runs, as a switcher may finish at once.
    _noteAnimationDidCommitWithSettings(!interactive_, GWAnimationSettings::settingsWithDuration(0.5));
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    if (interactive_) {
        // No completion is passed here, so an interactive run stays open until
        // endTransitionWithSuccessCompletion is called.
        switcher->startTransitionPresentingWithRequest(true, request);
    } else {
        // The switcher's callback holds the controller weakly and so does not keep it alive; if it
        // is gone, the finish is not noted.
        std::weak_ptr<HTUIPresentSwitcherAnimationController> weakSelf =
            std::static_pointer_cast<HTUIPresentSwitcherAnimationController>(shared_from_this());
        switcher->performPresentationAnimationForTransitionRequestWithCompletion(request, [weakSelf] {
            if (auto strong = weakSelf.lock())
                strong->_noteAnimationDidFinish();
        });
    }
}
