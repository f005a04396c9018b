#include "workspace/HTWorkspaceTransitionContext.h"

#include "workspace/HTWorkspaceEntity.h"

namespace {

using EntityMap = std::map<std::string, std::shared_ptr<HTWorkspaceEntity>>;

std::shared_ptr<HTWorkspaceEntity> lookUp(const EntityMap& map, const std::string& key)
{
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

std::shared_ptr<HTWorkspaceEntity> withIdentifier(const EntityMap& map, const std::string& identifier)
{
    for (const auto& [key, entity] : map)
        if (entity->identifier() == identifier)
            return entity;
    return nullptr;
}

std::vector<std::shared_ptr<HTWorkspaceEntity>> values(const EntityMap& map)
{
    std::vector<std::shared_ptr<HTWorkspaceEntity>> result;
    for (const auto& [key, entity] : map)
        result.push_back(entity);
    return result;
}

} // namespace

void HTWorkspaceTransitionContext::setEntityForKey(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                   const std::string& key)
{
    if (entity)
        entities_[key] = entity;
    else
        entities_.erase(key);
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceTransitionContext::entityForKey(const std::string& key) const
{
    return lookUp(entities_, key);
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceTransitionContext::entityForIdentifier(const std::string& identifier) const
{
    return withIdentifier(entities_, identifier);
}

std::vector<std::shared_ptr<HTWorkspaceEntity>> HTWorkspaceTransitionContext::entities() const
{
    return values(entities_);
}

void HTWorkspaceTransitionContext::setPreviousEntityForKey(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                           const std::string& key)
{
    if (!entity) {
        previousEntities_.erase(key);
        return;
    }
    auto copy = entity->copy();
    copy->clearActivationSettings();
    previousEntities_[key] = copy;
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceTransitionContext::previousEntityForKey(const std::string& key) const
{
    return lookUp(previousEntities_, key);
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceTransitionContext::previousEntityForIdentifier(
    const std::string& identifier) const
{
    return withIdentifier(previousEntities_, identifier);
}

std::vector<std::shared_ptr<HTWorkspaceEntity>> HTWorkspaceTransitionContext::previousEntities() const
{
    return values(previousEntities_);
}

void HTWorkspaceTransitionContext::_removeEntityForKeyIfItIs(const std::string& key, const HTWorkspaceEntity* entity)
{
    auto found = entities_.find(key);
    if (found != entities_.end() && found->second.get() == entity)
        entities_.erase(found);
}
