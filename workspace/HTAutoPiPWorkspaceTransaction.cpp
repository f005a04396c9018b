/*
 * Carries a leaving application or call alert into picture in picture as one workspace
 * transaction. The constructor does all the choosing: it picks a candidate from the request, asks
 * the picture in picture controller about its pid and infers a style. _begin then starts the video
 * and waits on one milestone, which the controller's answer settles through startDidFinish, or the
 * timeout if that comes first. When no entity was kept, _begin adds no milestone and the
 * transaction does no work of its own.
 */
#include "workspace/HTAutoPiPWorkspaceTransaction.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "layout/HTPIPController.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

std::string HTAutoPiPTransitionStyleDescription(HTAutoPiPTransitionStyle style)
{
    switch (style) {
    case HTAutoPiPTransitionStyleZoomDown:
        return "ZoomDown";
    case HTAutoPiPTransitionStyleFadeIn:
        return "FadeIn";
    default:
        return "Automatic";
    }
}

// The text holds this object's address, so hiding and showing match only when the same transaction
// does both, and two live transactions never share a reason.
std::string HTAutoPiPWorkspaceTransaction::reason() const
{
    // Made when the window is hidden or shown again, which most transitions never do.
    return FNFormat("HTAutoPiPWorkspaceTransaction-%p", static_cast<const void*>(this));
}

// Each early return leaves entityToPiP_ null, which is what _begin tests, so a request that
// doesn't qualify still gives a usable transaction.
HTAutoPiPWorkspaceTransaction::HTAutoPiPWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTWorkspaceTransaction(std::move(request))
{
    if (!HTPIPController::isPictureInPictureSupported() || !HTPIPController::isAutoPictureInPictureSupported())
        return;
    auto context = transitionRequest()->applicationContext();
    if (!context)
        return;
    // One previous application being force quit from the switcher rules out picture in picture for
    // the whole request, even if another one is leaving too.
    for (const auto& previous : context->previousApplications())
        if (previous->boolForDeactivationSetting(HTDeactivationSettingAppForceQuitFromSwitcher))
            return;

    std::shared_ptr<HTWorkspaceEntity> candidate;
    int pid = 0;
    HTAutoPiPTransitionStyle inferred = HTAutoPiPTransitionStyleAutomatic;
    auto alertContext = transitionRequest()->alertContext();
    auto leavingAlert = alertContext ? alertContext->alertToDeactivate() : nullptr;
    // A call alert dismissed with the home button takes precedence over the applications. The
    // alert is the entity, but the pid is that of the in-call service application, or 0 when there
    // is none.
    if (leavingAlert && leavingAlert->alert() && leavingAlert->alert()->matchesInCallUIService() &&
        leavingAlert->alert()->userRequestedHomeButtonDismissal()) {
        candidate = leavingAlert;
        auto inCall = HTApplicationController::sharedInstance()->inCallServiceApp();
        pid = inCall ? inCall->pid() : 0;
        inferred = HTAutoPiPTransitionStyleZoomDown;
    } else {
        std::shared_ptr<HTWorkspaceApplication> leaving = context->previousApplicationForLayoutRole(HTLayoutRolePrimary);
        // Must be read before the fallback below fills leaving. It is also true when neither role
        // has an application, but it's used only once one was found.
        const bool fromExternallyManaged = !leaving;
        if (!leaving)
            leaving = context->previousApplicationForLayoutRole(HTLayoutRoleExternallyManagedPrimary);
        if (leaving) {
            // An application that is also among the arriving ones, in whatever role, isn't leaving
            // the screen and so is no candidate.
            bool staysOnScreen = false;
            for (const auto& arriving : context->applications())
                staysOnScreen = staysOnScreen || arriving->isAnalagousToEntity(leaving);
            if (!staysOnScreen) {
                candidate = leaving;
                pid = leaving->application() ? leaving->application()->pid() : 0;
                // The condition groups as (fromExternallyManaged || animationDisabled). A primary
                // application leaving with animation zooms down; the same one with animation
                // disabled fades in.
                inferred = fromExternallyManaged || context->animationDisabled() ? HTAutoPiPTransitionStyleFadeIn
                                                                                 : HTAutoPiPTransitionStyleZoomDown;
            }
        }
    }
    if (candidate) {
        _addAuditHistory(FNFormat("Found %@", candidate->description()));
        if (HTPIPController::sharedInstance()->shouldStartPictureInPictureForApplicationWithProcessIdentifierEnteringBackground(pid)) {
            _addAuditHistory("PiPController says to start!");
            pidToPiP_ = pid;
            entityToPiP_ = candidate->copy();
        } else {
            _addAuditHistory("PiPController is not interested.");
        }
    }
    // Both fields start equal. The inferred one stays as the fallback if a caller sets the style
    // back to Automatic: inferred 1 and set 0 gives 1, inferred 1 and set 2 gives 2.
    inferredTransitionStyle_ = inferred;
    transitionStyle_ = inferred;
}

HTAutoPiPWorkspaceTransaction::~HTAutoPiPWorkspaceTransaction()
{
    if (timeout_)
        timeout_->cancel();
}

void HTAutoPiPWorkspaceTransaction::_begin()
{
    HTWorkspaceTransaction::_begin();
    if (!entityToPiP_) {
        _addAuditHistory("Nothing to PiP.");
        return;
    }
    auto pip = HTPIPController::sharedInstance();
    // Read once, so hiding the window and the animated flag passed to the controller agree even if
    // the style is set again later.
    const bool zoomsDown = effectiveStyle() == HTAutoPiPTransitionStyleZoomDown;
    if (!zoomsDown) {
        // Hidden before the start, so the window doesn't show while the video is starting. The
        // flag tells _didComplete that there is a hold to release.
        hidWindow_ = true;
        pip->setPictureInPictureWindowHiddenWithReason(true, reason());
    }
    // Has to be in place before an answer can arrive, because startDidFinish drops calls made
    // while this milestone isn't being waited for.
    addMilestone(kPiPTransitionMilestone);
    std::weak_ptr<HTAutoPiPWorkspaceTransaction> weakSelf =
        std::static_pointer_cast<HTAutoPiPWorkspaceTransaction>(shared_from_this());
    pip->startPictureInPictureForApplicationWithProcessIdentifierEnteringBackgroundAnimatedCompletionHandler(
        pidToPiP_, zoomsDown, [weakSelf](bool success, std::optional<FNError> error) {
            const std::string text = error ? error->description : std::string();
            // Moves the answer to the main queue, where the timeout also runs, and carries only
            // the error's text along. The weak reference keeps a late answer from extending the
            // transaction's life.
            FNQueue::main()->async([weakSelf, success, text] {
                if (auto self = weakSelf.lock())
                    self->startDidFinish(success, text);
            });
        });
    timeout_ = FNQueue::main()->asyncAfter(kStartTimeout, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->startDidFinish(false, {});
    });
}

void HTAutoPiPWorkspaceTransaction::startDidFinish(bool success, const std::string& error)
{
    // The first of the answer and the timeout acts.
    if (!isWaitingForMilestone(kPiPTransitionMilestone))
        return;
    if (timeout_)
        timeout_->cancel();
    const std::string identifier = entityToPiP_->identifier().value_or("");
    if (success) {
        AGClientAddValueForScalarKey(FNFormat("com.varnel.hearth.show.pip-overlay.%@", identifier), 1);
        satisfyMilestone(kPiPTransitionMilestone);
        return;
    }
    const std::string description = FNFormat("Couldn't start PiP for %@ (pid %d)", identifier, pidToPiP_);
    // A timeout brings no error text, so the description then stands alone, without a trailing
    // colon.
    _addAuditHistory(error.empty() ? description : FNFormat("%@: %@", description, error));
    FNLogError("%@%@%@", description, error.empty() ? "" : ": ", error);
    failWithReason("startingPiPFailed");
}

void HTAutoPiPWorkspaceTransaction::_didComplete()
{
    if (timeout_)
        timeout_->cancel();
    if (hidWindow_)
        if (auto pip = HTPIPController::sharedInstanceIfExists())
            pip->setPictureInPictureWindowHiddenWithReason(false, reason());
    HTWorkspaceTransaction::_didComplete();
}

FNValue::Dictionary HTAutoPiPWorkspaceTransaction::_customizedDescriptionProperties() const
{
    auto properties = HTWorkspaceTransaction::_customizedDescriptionProperties();
    // The pid and the entity appear only when set, while the style is the effective one, so an
    // Automatic setting shows as what was inferred.
    if (pidToPiP_ > 0)
        properties["pidToPiP"] = pidToPiP_;
    if (entityToPiP_)
        properties["entityToPiP"] = entityToPiP_->description();
    properties["transitionStyle"] = HTAutoPiPTransitionStyleDescription(effectiveStyle());
    return properties;
}
