/*
 * Builds the car's request from a finalized main display request and chooses which of three
 * transaction classes runs it. The car's primary entity is worked out first, then the previous and
 * the incoming main display applications are checked for car alerts that impersonate them, and
 * those alerts go into the request's alert context. The transaction is constructed only after
 * that, because a variant may read the alert in its constructor. Leaving an impersonator takes
 * precedence over bringing one up.
 */
#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"

#include "alerts/HTAlertManager.h"
#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaAppToImpersonatedAppWorkspaceTransaction.h"
#include "car/HTAurigaImpersonatedAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceEntity.h"

namespace {
// The car display's workspace type for alert impersonators.
constexpr int kHTAurigaAppToAppCarWorkspaceType = 2;
} // namespace

std::shared_ptr<HTWorkspaceEntity> HTAurigaAppToAppWorkspaceTransactionFactory::primaryEntityForApplicationEntity(
    const std::shared_ptr<HTWorkspaceApplication>& entity, const HTAurigaScreenController& controller)
{
    const auto application = entity ? entity->application() : nullptr;
    if (!entity)
        return HTWorkspaceHomeScreenEntity::entity();
    // The order of the tests decides: an application that supports both full screen and car audio
    // is shown full screen, and now playing is considered only when full screen is not supported.
    if (application && application->supportsAurigaFullScreenForConfiguration(controller.sessionConfiguration().get()))
        return entity->copy();
    // The activation setting is asked of the entity rather than the application, so an entity
    // without an application can still lead to now playing.
    if ((application && (application->supportsAurigaAudio() || application->isNowPlayingApplication())) ||
        entity->boolForActivationSetting(HTActivationSettingAsNowPlaying))
        return HTAurigaWorkspaceNowPlayingEntity::entityForApplication(entity);
    return HTWorkspaceHomeScreenEntity::entity();
}

std::shared_ptr<HTAurigaAppToAppWorkspaceTransaction>
HTAurigaAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerUnderLock(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& mainRequest, const std::shared_ptr<HTAurigaScreenController>& controller,
    bool underLock)
{
    FN_ASSERT(mainRequest && mainRequest->isFinalized(), "Auriga transactions require a finalized main display transaction");
    FN_ASSERT(controller != nullptr, "Invalid parameter not satisfying: %@", "aurigaScreenController");
    // Without an application context both the primary and the previous entity stay null: the car
    // goes to its launcher, no alert is involved and the plain transaction is made.
    const auto& context = mainRequest->applicationContext();
    const auto primary = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
    auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
    auto entity = primaryEntityForApplicationEntity(primary, *controller);
    request->modifyApplicationContext(
        [&entity](HTWorkspaceApplicationTransitionContext& car) { car.setEntityForLayoutRole(entity, HTLayoutRolePrimary); });
    // Leaving the car alert that stands for the previous application: it goes as the car follows.
    const auto previous = context ? std::dynamic_pointer_cast<HTWorkspaceApplication>(context->previousEntityForLayoutRole(HTLayoutRolePrimary))
                                  : nullptr;
    // The cast gives null when the previous entity is not an application, and then there is no
    // impersonator to leave.
    const auto previousApplication = previous ? previous->application() : nullptr;
    const auto leaving = previousApplication ? previousApplication->_alertImpersonatorForWorkspaceType(kHTAurigaAppToAppCarWorkspaceType) : nullptr;
    const auto& alerts = controller->alertManager();
    // An impersonator counts as leaving only while it is the car's active alert. One that exists
    // but is not active is left alone, and the incoming application's alert can still be brought
    // up.
    const bool leavingImpersonator = leaving && alerts && alerts->activeAlert() == leaving;
    // The car alert that stands for the application coming in, which the car brings up instead.
    const auto application = primary ? primary->application() : nullptr;
    auto coming = application ? application->_alertImpersonatorForWorkspaceType(kHTAurigaAppToAppCarWorkspaceType) : nullptr;
    // Peers' alerts may stand for both applications: the car leaves the one and shows the
    // application itself rather than ending the shell.
    if (leavingImpersonator && coming) {
        FNLog("Going from an impersonated app and an impersonated app is unsupported at this time.");
        // With the incoming alert dropped, the alert context receives only the alert to
        // deactivate, and the class for leaving an impersonator is chosen below.
        coming = nullptr;
    }
    // The alert context is modified only when there is an alert to record. After the step above at
    // most one of the two is set, so a single request does not both deactivate and activate an
    // alert.
    if (leavingImpersonator || coming)
        request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& car) {
            if (leavingImpersonator)
                car.setAlertToDeactivate(HTWorkspaceAlert::entityForAlert(leaving));
            if (coming) {
                car.setAlertToActivate(HTWorkspaceAlert::entityForAlert(coming));
                car.setTransitionIsAlertActivation(true);
            }
        });
    std::shared_ptr<HTAurigaAppToAppWorkspaceTransaction> transaction;
    if (leavingImpersonator)
        transaction = std::make_shared<HTAurigaImpersonatedAppToAppWorkspaceTransaction>(request);
    else if (coming)
        transaction = std::make_shared<HTAurigaAppToImpersonatedAppWorkspaceTransaction>(request);
    else
        transaction = std::make_shared<HTAurigaAppToAppWorkspaceTransaction>(request);
    // The call is virtual, so it is made on the finished object and reaches the variant's
    // override. It has to come before the transaction performs, since the variant that waits for
    // the application learns here which one to wait for.
    transaction->_noteWillActivateApplicationOnMainScreenUnderLock(context ? context->activatingApplication() : nullptr, underLock);
    SHWorkspaceLogger::sharedInstance()->logAtLevel(
        3, "SHTransactionLog", FNFormat("[Auriga] Running %@ for transition request: %@", transaction->description(), request->succinctDescription()));
    return transaction;
}
