#include "animations/HTUIBootToUserSetupAppZoomInAnimationController.h"

#include "animations/HTAlertTransitionSteps.h"
#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTSecureWindow.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

constexpr const char* kSetupZoomWindowName = "LoginBootToSetupAppZoomIn";
constexpr const char* kSetupZoomStewardIdentifier = "com.varnel.mauvelsteward";

} // namespace

HTUIBootToUserSetupAppZoomInAnimationController::HTUIBootToUserSetupAppZoomInAnimationController(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->applicationContext() : nullptr;
    auto entity = context ? context->activatingApplication() : nullptr;
    auto application = entity ? entity->application() : nullptr;
    FN_ASSERT(application && application->isSetup(), "This transition can only run with Steward/Setup.");
    auto layout = context ? context->layoutState() : nullptr;
    auto primary = layout ? layout->elementWithRole(HTLayoutRolePrimary) : nullptr;
    FN_ASSERT(primary && primary->identifier() == kSetupZoomStewardIdentifier, "Steward's role must be primary");
}

std::shared_ptr<PWWindow> HTUIBootToUserSetupAppZoomInAnimationController::_getTransitionWindow()
{
    return HTAlertTransitionSharedWindow(kSetupZoomWindowName);
}

void HTUIBootToUserSetupAppZoomInAnimationController::_setHidden(bool hidden)
{
    _getTransitionWindow()->setHidden(hidden);
    HTUIMainScreenAnimationController::_setHidden(hidden);
}

void HTUIBootToUserSetupAppZoomInAnimationController::_prepareAnimation()
{
    const auto& context = transitionRequest()->applicationContext();
    auto layout = HTAlertTransitionMainLayoutController();
    auto target = context ? context->layoutState() : nullptr;
    if (layout && target)
        layoutAnimationWrapperView_ =
            layout->animationWrapperViewForLayoutStateRoleMask(target, HTLayoutRoleMaskForRole(HTLayoutRolePrimary));
    if (!layoutAnimationWrapperView_)
        layoutAnimationWrapperView_ = std::make_shared<HTSceneLayoutAnimationWrapperView>(containerView()->bounds());
    if (auto element = layoutAnimationWrapperView_->elementWrapperViewForLayoutRole(HTLayoutRolePrimary))
        if (const auto& appView = element->appView())
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, 0, nullptr, nullptr);
    // The boot screen as it is now stands in for the boot picture, which goes at once.
    snapshotView_ = PWScreenSnapshotView(PWScreen::mainScreen(), false);
    if (auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay(PWScreen::mainScreen()->identifier()))
        overlay->dismiss();
    containerView()->addSubview(snapshotView_);
    containerView()->addSubview(layoutAnimationWrapperView_);
    containerView()->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    layoutAnimationWrapperView_->setAlpha(0);
}

void HTUIBootToUserSetupAppZoomInAnimationController::_startAnimation()
{
    const bool reduceMotion = HTReduceMotionEnabled();
    auto wrapper = layoutAnimationWrapperView_;
    wrapper->setTransform(reduceMotion ? FNAffineTransform::identity() : FNAffineTransform::scale(5, 5));
    auto factory = HTAlertTransitionZoomFactory(0.5);
    auto snapshot = snapshotView_;
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1.0 / 3.0, 0, 0, [snapshot] { snapshot->setAlpha(0); }, nullptr);
    auto weak = _weakSelfAs<HTUIBootToUserSetupAppZoomInAnimationController>();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [wrapper, reduceMotion] {
            if (!reduceMotion)
                wrapper->setTransform(FNAffineTransform::identity());
            wrapper->setAlpha(1);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->_finishedZooming();
        });
    _noteAnimationDidCommitWithSettings(true, factory->effectiveSettings());
}

void HTUIBootToUserSetupAppZoomInAnimationController::_finishedZooming()
{
    _noteAnimationDidFinish();
}

void HTUIBootToUserSetupAppZoomInAnimationController::_cleanupAnimation()
{
    HTAlertTransitionHoldAlertsAfterBoot(_animationIdentifier());
    if (layoutAnimationWrapperView_)
        layoutAnimationWrapperView_->invalidate();
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
