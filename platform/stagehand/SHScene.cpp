#include "stagehand/SHScene.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWindowContextManager.h"

SHScene::SHScene(std::string identifier, std::shared_ptr<SHSceneSettings> settings)
    : SHScene(std::move(identifier), SHDisplayManager::mainDisplay(), nullptr, std::move(settings))
{
}

SHScene::SHScene(std::string identifier, std::shared_ptr<SHSDisplay> display,
                 std::shared_ptr<SHApplicationProcess> clientProcess, std::shared_ptr<SHSceneSettings> settings)
    : identifier_(std::move(identifier)), display_(display ? std::move(display) : SHDisplayManager::mainDisplay()),
      clientProcess_(std::move(clientProcess)),
      settings_(settings ? settings->copy() : std::make_shared<SHSceneSettings>()),
      clientSettings_(std::make_shared<SHSceneClientSettings>()),
      contextManager_(std::make_shared<SHWindowContextManager>()),
      contextHostManager_(std::make_shared<SHSceneContextHostManager>())
{
}

std::string SHScene::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifier_, "identifier");
    builder->appendUnsignedInteger(display_->displayID(), "display");
    if (clientProcess_)
        builder->appendInt(clientProcess_->pid(), "client");
    builder->appendBoolIfYes(!valid_, "invalid");
    return builder->build();
}
