#include "workspace/HTWorkspaceTransitionContext.h"

#include "foundation/FNAssert.h"
#include "layout/HTLayoutState.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransitionLayoutDelegate.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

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

HTWorkspaceTransitionLayoutDelegate* HTWorkspaceTransitionContext::layoutDelegate() const
{
    if (auto delegate = layoutDelegate_.lock())
        return delegate.get();
    return request_.lock().get();
}

std::shared_ptr<HTLayoutState> HTWorkspaceTransitionContext::layoutState()
{
    if (!layoutStateCached_) {
        if (auto* delegate = layoutDelegate()) {
            layoutState_ = delegate->layoutStateForTransitionContext(*this);
            layoutStateCached_ = true;
        }
    }
    return layoutState_;
}

std::shared_ptr<HTLayoutState> HTWorkspaceTransitionContext::previousLayoutState()
{
    if (!previousLayoutStateCached_) {
        if (auto* delegate = layoutDelegate()) {
            previousLayoutState_ = delegate->originalLayoutStateForTransitionContext(*this);
            previousLayoutStateCached_ = true;
        }
    }
    return previousLayoutState_;
}

void HTWorkspaceTransitionContext::finalize()
{
    FN_ASSERT(layoutDelegate() != nullptr, "we have no layout delegate");
    if (finalized_)
        return;
    finalized_ = true;
    layoutStateCached_ = previousLayoutStateCached_ = false;
    layoutState_ = previousLayoutState_ = nullptr;
    layoutState();
    previousLayoutState();
}

std::shared_ptr<SHSDisplay> HTWorkspaceTransitionContext::display() const
{
    auto request = request_.lock();
    return request ? request->display() : nullptr;
}
