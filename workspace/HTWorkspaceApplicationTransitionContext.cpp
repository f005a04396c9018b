#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "layout/HTLayoutState.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {
constexpr const char* kActivatingKey = "activating";

using Applications = std::vector<std::shared_ptr<HTWorkspaceApplication>>;

Applications applicationsAmong(const std::vector<std::shared_ptr<HTWorkspaceEntity>>& entities)
{
    Applications applications;
    for (const auto& entity : entities)
        if (auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(entity))
            applications.push_back(application);
    return applications;
}

std::shared_ptr<HTWorkspaceApplication> withBundleIdentifier(const Applications& applications, const std::string& identifier)
{
    for (const auto& application : applications)
        if (application->bundleIdentifier() == identifier)
            return application;
    return nullptr;
}

} // namespace

HTWorkspaceApplicationTransitionContext::~HTWorkspaceApplicationTransitionContext()
{
    // A requester left waiting for ever is a fault of whoever dropped the request; say so without
    // throwing out of a destructor.
    if (resultBlock_)
        FNLogError("request deallocated without executing result block");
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

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::previousApplicationForLayoutRole(
    HTLayoutRole role) const
{
    return std::dynamic_pointer_cast<HTWorkspaceApplication>(previousEntityForLayoutRole(role));
}

Applications HTWorkspaceApplicationTransitionContext::applications() const
{
    return applicationsAmong(entities());
}

Applications HTWorkspaceApplicationTransitionContext::previousApplications() const
{
    return applicationsAmong(previousEntities());
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::applicationForBundleID(
    const std::string& bundleIdentifier) const
{
    return withBundleIdentifier(applications(), bundleIdentifier);
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::previousApplicationForBundleID(
    const std::string& bundleIdentifier) const
{
    return withBundleIdentifier(previousApplications(), bundleIdentifier);
}

void HTWorkspaceApplicationTransitionContext::setActivatingApplication(const std::shared_ptr<HTWorkspaceEntity>& application)
{
    if (std::dynamic_pointer_cast<HTWorkspaceApplication>(application))
        setActivatingEntity(application);
}

std::shared_ptr<HTWorkspaceApplication> HTWorkspaceApplicationTransitionContext::activatingApplication() const
{
    return std::dynamic_pointer_cast<HTWorkspaceApplication>(activatingEntity());
}

void HTWorkspaceApplicationTransitionContext::sendActivationResultErrorCode(int code)
{
    if (sentActivationResult_)
        return;
    sentActivationResult_ = true;
    if (auto block = std::move(resultBlock_)) {
        resultBlock_ = nullptr;
        block(code);
    }
}

std::shared_ptr<SHSDisplay> HTWorkspaceApplicationTransitionContext::_display() const
{
    if (auto display = HTWorkspaceTransitionContext::display())
        return display;
    return SHDisplayManager::mainDisplay();
}

void HTWorkspaceApplicationTransitionContext::finalize()
{
    if (isFinalized())
        return;
    int orientation = interfaceOrientation_ ? interfaceOrientation_ : preferredInterfaceOrientation_;
    if (!orientation)
        if (auto previous = previousLayoutState())
            orientation = previous->interfaceOrientation();
    auto display = _display();
    if (orientation && display && display->isMainDisplay())
        for (const auto& entity : entities())
            entity->_setMainDisplayPreferredInterfaceOrientation(orientation);
    HTWorkspaceTransitionContext::finalize();
}
