#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"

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
