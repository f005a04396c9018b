#include "workspace/HTMainDisplaySceneManager.h"

#include "core/HTDefaults.h"
#include "foundation/FNLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "layout/HTSideAppState.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

// A stored state must be a dictionary whose keys, when present, hold values of their types.
bool isWellFormed(const FNValue& stored)
{
    if (!stored.isDictionary())
        return false;
    const auto& identifier = stored[kHTSideAppStateAppIdentifierKey];
    return (identifier.isNull() || identifier.isString()) && stored[kHTSideAppStatePresentationStyleKey].isInteger() &&
           stored[kHTSideAppStatePresentationWidthKey].isInteger();
}

} // namespace

HTMainDisplaySceneManager::HTMainDisplaySceneManager(std::shared_ptr<HTWorkspaceDefaults> defaults)
    : defaults_(defaults ? std::move(defaults) : HTDefaults::localDefaults()->workspaceDefaults())
{
    auto stored = defaults_->sideAppState();
    if (!stored.isNull() && !isWellFormed(stored)) {
        FNLogError("Ignoring the saved side app state, which is not one: %@", stored);
        stored = FNValue();
    }
    sideAppState_ = HTSideAppState::withSerializedState(stored);
}

std::shared_ptr<HTMainDisplaySceneManager> HTMainDisplaySceneManager::sharedInstance()
{
    static auto instance = std::make_shared<HTMainDisplaySceneManager>();
    return instance;
}

std::shared_ptr<HTSideAppState> HTMainDisplaySceneManager::sideAppState()
{
    if (const auto& identifier = sideAppState_->sideAppIdentifier()) {
        auto entity = HTWorkspaceApplication::sharedEntityGenerator()(*identifier);
        if (!entity || !entity->supportsLayoutRole(HTLayoutRoleSide))
            sideAppState_ = HTSideAppState::initialState();
    }
    return sideAppState_;
}

void HTMainDisplaySceneManager::setSideAppState(const std::shared_ptr<HTSideAppState>& state)
{
    auto kept = state ? state->copy() : HTSideAppState::initialState();
    if (kept->isEqual(sideAppState_.get()))
        return;
    sideAppState_ = kept;
    defaults_->setSideAppState(kept->serializedState());
}
