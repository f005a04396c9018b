#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"

#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceEntity.h"

std::shared_ptr<HTWorkspaceEntity> HTAurigaAppToAppWorkspaceTransactionFactory::primaryEntityForApplicationEntity(
    const std::shared_ptr<HTWorkspaceApplication>& entity, const HTAurigaScreenController& controller)
{
    const auto application = entity ? entity->application() : nullptr;
    if (!entity)
        return HTWorkspaceHomeScreenEntity::entity();
    if (application && application->supportsAurigaFullScreenForConfiguration(controller.sessionConfiguration().get()))
        return entity->copy();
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
    const auto& context = mainRequest->applicationContext();
    const auto primary = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
    auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
    auto entity = primaryEntityForApplicationEntity(primary, *controller);
    request->modifyApplicationContext(
        [&entity](HTWorkspaceApplicationTransitionContext& car) { car.setEntityForLayoutRole(entity, HTLayoutRolePrimary); });
    // An application that stands on the car as an alert goes there as itself: the car screen keeps
    // no alerts of its own yet.
    auto transaction = std::make_shared<HTAurigaAppToAppWorkspaceTransaction>(request);
    transaction->_noteWillActivateApplicationOnMainScreenUnderLock(context ? context->activatingApplication() : nullptr, underLock);
    SHWorkspaceLogger::sharedInstance()->logAtLevel(
        3, "SHTransactionLog", FNFormat("[Auriga] Running %@ for transition request: %@", transaction->description(), request->succinctDescription()));
    return transaction;
}
