#include "stagehand/SHScene.h"

#include "foundation/FNFormat.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"

std::string SHSceneSettings::description() const
{
    return FNFormat("<%@: %p; orientation = %d; backgrounded = %d; occluded = %d>", className(),
                    static_cast<const void*>(this), interfaceOrientation_, backgrounded_, occluded_);
}

SHScene::SHScene(std::string identifier, std::shared_ptr<SHSceneSettings> settings)
    : identifier_(std::move(identifier)), settings_(settings ? std::move(settings) : std::make_shared<SHSceneSettings>())
{
}

std::string SHScene::description() const
{
    return FNFormat("<%@: %p; identifier = %@>", className(), static_cast<const void*>(this), identifier_);
}

std::shared_ptr<SHSceneManager> SHSceneManager::sharedInstance()
{
    static const std::shared_ptr<SHSceneManager> manager = std::make_shared<SHSceneManager>();
    return manager;
}

std::shared_ptr<SHScene> SHSceneManager::createSceneWithIdentifier(const std::string& identifier,
                                                                   std::shared_ptr<SHSceneSettings> settings)
{
    auto scene = std::make_shared<SHScene>(identifier, std::move(settings));
    scenes_[identifier] = scene;
    return scene;
}

std::shared_ptr<SHScene> SHSceneManager::sceneWithIdentifier(const std::string& identifier) const
{
    auto found = scenes_.find(identifier);
    return found == scenes_.end() ? nullptr : found->second;
}

void SHSceneManager::enumerateScenesWithBlock(const std::function<void(const std::shared_ptr<SHScene>&)>& block) const
{
    const auto snapshot = scenes_;
    for (const auto& [identifier, scene] : snapshot)
        block(scene);
}

void SHSceneManager::destroyScene(const std::shared_ptr<SHScene>& scene)
{
    if (scene && sceneWithIdentifier(scene->identifier()) == scene)
        scenes_.erase(scene->identifier());
}
