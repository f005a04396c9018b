#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include "foundation/FNAssert.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {
constexpr const char* kActivatingKey = "activating";
}

void HTWorkspaceApplicationTransitionContext::setEntityForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                                     HTLayoutRole role)
{
    if (entity) {
        entity->setLayoutRole(role);
        _removeEntityForKeyIfItIs(kActivatingKey, entity.get());
    }
    setEntityForKey(entity, HTStringFromLayoutRole(role));
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceApplicationTransitionContext::entityForLayoutRole(HTLayoutRole role) const
{
    return entityForKey(HTStringFromLayoutRole(role));
}

void HTWorkspaceApplicationTransitionContext::setPreviousEntityForLayoutRole(
    const std::shared_ptr<HTWorkspaceEntity>& entity, HTLayoutRole role)
{
    auto key = HTStringFromLayoutRole(role);
    setPreviousEntityForKey(entity, key);
    if (auto stored = previousEntityForKey(key)) {
        FN_ASSERT(stored != entity, "this entity is supposed to be a copy");
        stored->setLayoutRole(role);
    }
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceApplicationTransitionContext::previousEntityForLayoutRole(
    HTLayoutRole role) const
{
    return previousEntityForKey(HTStringFromLayoutRole(role));
}

void HTWorkspaceApplicationTransitionContext::setApplicationForLayoutRole(
    const std::shared_ptr<HTWorkspaceEntity>& application, HTLayoutRole role)
{
    if (std::dynamic_pointer_cast<HTWorkspaceApplication>(application))
        setEntityForLayoutRole(application, role);
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::applicationForLayoutRole(
    HTLayoutRole role) const
{
    return std::dynamic_pointer_cast<HTWorkspaceApplication>(entityForLayoutRole(role));
}

void HTWorkspaceApplicationTransitionContext::setActivatingEntity(const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    setEntityForKey(entity, kActivatingKey);
}

std::shared_ptr<HTWorkspaceEntity> HTWorkspaceApplicationTransitionContext::activatingEntity() const
{
    if (auto entity = entityForKey(kActivatingKey))
        return entity;
    if (auto primary = entityForLayoutRole(HTLayoutRolePrimary))
        return primary;
    return entityForLayoutRole(HTLayoutRoleSide);
}
