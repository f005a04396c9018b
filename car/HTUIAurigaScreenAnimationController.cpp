/*
 * Gives the car screen's animations their common frame, and implements the one that only holds a
 * still picture. The base suspends car banners under its animation identifier just before the
 * start and lifts that suspension in clean-up. The static controller does its work before any
 * start: it puts up the picture and the hidden live scene when waiting begins, hosts the scene
 * again as the application's activation state changes, and takes both down in clean-up. Its start
 * dependency is never satisfied, so reaching its start is an error.
 */
#include "car/HTUIAurigaScreenAnimationController.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "animations/HTZoomView.h"
#include "applications/HTApplication.h"
#include "car/HTAurigaAnimationWindow.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaScreenController.h"
#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWTransaction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "workspace/HTWaitForAppActivationTransaction.h"
#include "workspace/HTWaitForSceneCreationTransaction.h"
#include "workspace/HTWorkspaceApplication.h"

// Checks the pointer inside the constructor's initialiser list, before it is stored; later methods
// use aurigaScreenController_ without testing it.
static std::shared_ptr<HTAurigaScreenController> HTUIAurigaScreenAnimationCheckedController(std::shared_ptr<HTAurigaScreenController> controller)
{
    FN_ASSERT(controller != nullptr, "must reference a valid aurigaScreenController");
    return controller;
}

HTUIAurigaScreenAnimationController::HTUIAurigaScreenAnimationController(
    std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider, std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAnimationController(std::move(provider)),
      aurigaScreenController_(HTUIAurigaScreenAnimationCheckedController(std::move(aurigaScreenController)))
{
}

std::shared_ptr<PWWindow> HTUIAurigaScreenAnimationController::_getTransitionWindow()
{
    return aurigaScreenController_->animationWindow();
}

std::shared_ptr<GWTransaction>
HTUIAurigaScreenAnimationController::__waitForAppActivationTransactionForApplication(const std::shared_ptr<HTApplication>& application)
{
    // Scene and activation are separate children, so they may come in either order. Without an
    // application or a scene identifier only the activation child is added.
    auto group = std::make_shared<GWTransaction>();
    if (auto sceneID = application ? application->carSceneID() : std::nullopt)
        group->addChildTransaction(std::make_shared<HTWaitForSceneCreationTransaction>(*sceneID, true, kCarSceneContextsTimeout));
    group->addChildTransaction(std::make_shared<HTWaitForAppActivationTransaction>(application));
    return group;
}

void HTUIAurigaScreenAnimationController::_setBannersSuspended(bool suspended, bool cancellingCurrent)
{
    // The identifier is passed as the reason, which ties a resume to the suspension made by this
    // same animation.
    if (auto banners = aurigaScreenController_->notificationController())
        banners->setSuspendedCancellingCurrentForReason(suspended, cancellingCurrent, _animationIdentifier());
}

void HTUIAurigaScreenAnimationController::__startAnimation()
{
    // Comes before the base starts anything, so the banner on screen is cancelled before the
    // animation moves.
    _setBannersSuspended(true, true);
    HTUIAnimationController::__startAnimation();
}

void HTUIAurigaScreenAnimationController::_disableSceneHostingAskedFor()
{
    // Held weakly: if no manager was noted, or it has gone, there is no hosting to give back.
    if (auto manager = sceneHostingAskedOf_.lock())
        manager->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaScreenAnimationController::_cleanupAnimation()
{
    // Lifts the suspension made at the start. An override of this method has to call it, or the
    // banners stay suspended.
    _setBannersSuspended(false, false);
    HTUIAnimationController::_cleanupAnimation();
}

static std::shared_ptr<HTWorkspaceApplication> HTUIAurigaStaticAnimationCheckedApp(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

// The base is initialised before app_, so the parameter is copied into the provider first and
// moved from only afterwards. Moving it earlier would leave app_ null.
HTUIAurigaStaticAnimationController::HTUIAurigaStaticAnimationController(std::shared_ptr<HTWorkspaceApplication> app,
                                                                         std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              HTUIAurigaStaticAnimationCheckedApp(app), nullptr),
          std::move(aurigaScreenController)),
      app_(std::move(app))
{
}

void HTUIAurigaStaticAnimationController::_setupStartDependencies()
{
    // A dependency that never completes: the animation waits until it is ended from outside.
    auto never = std::make_shared<GWTransaction>();
    never->addMilestone(kNeverStartsMilestone);
    _addStartTransactionDependency(never);
}

// The views go up here because the wait is the whole life of this animation. Without a screen or
// an application the container stays empty, which clean-up accepts.
void HTUIAurigaStaticAnimationController::_willBeginWaitingForStartDependencies()
{
    auto application = app_->application();
    if (!aurigaScreenController()->screen() || !application)
        return;
    auto container = containerView();
    if (auto sceneID = application->carSceneID()) {
        staticAppView_ = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
            application, *sceneID, 1, HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(true), true);
        if (staticAppView_ && container) {
            staticAppView_->setFrame(container->bounds());
            container->addSubview(staticAppView_);
        }
    }
    // Hosting needs an existing scene; when there is none yet, a later activation change brings it
    // in.
    if (application->carScene())
        _hideAppHostView();
}

void HTUIAurigaStaticAnimationController::_applicationDependencyStateChanged()
{
    auto application = app_->application();
    if (!application)
        return;
    // The relaunched process's scene is taken the same way.
    const auto state = application->activationState();
    // Either activating state hosts again, so the second drops the first one's view and takes
    // whatever scene the application has by then.
    if (state == HTActivationStateActivatingEventsOnly || state == HTActivationStateActivating)
        _hideAppHostView();
}

void HTUIAurigaStaticAnimationController::_hideAppHostView()
{
    // The old view goes first, even when no scene follows, so that the container holds at most one
    // host view.
    if (auto old = std::exchange(hostView_, nullptr))
        old->removeFromSuperview();
    auto application = app_->application();
    auto scene = application ? application->carScene() : nullptr;
    if (!scene)
        return;
    // Hosted here, so drawn nowhere else, and hidden behind the still picture.
    hostView_ = scene->contextHostManager()->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true);
    if (!hostView_)
        return;
    // Hidden before it is added: it goes in after the still picture and would otherwise cover it.
    hostView_->setHidden(true);
    if (auto container = containerView())
        container->addSubview(hostView_);
}

void HTUIAurigaStaticAnimationController::_startAnimation() { FNRaiseInternalInconsistency("DON'T DO IT, MAN"); }

void HTUIAurigaStaticAnimationController::_cleanupAnimation()
{
    auto application = app_->application();
    if (auto scene = application ? application->carScene() : nullptr)
        scene->contextHostManager()->disableHostingForRequester(_animationIdentifier());
    // Both view members are swapped for null as they are removed, so a repeated clean-up finds
    // nothing to take down.
    if (auto host = std::exchange(hostView_, nullptr))
        host->removeFromSuperview();
    if (auto still = std::exchange(staticAppView_, nullptr))
        still->removeFromSuperview();
    HTUIAurigaScreenAnimationController::_cleanupAnimation();
}
