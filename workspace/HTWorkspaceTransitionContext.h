#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GWAnimationSettings;
class HTLayoutState;
class HTWorkspaceEntity;
class HTWorkspaceTransitionLayoutDelegate;
class HTWorkspaceTransitionRequest;
class SHSDisplay;

// What a workspace transition is to put on a display: entities filed by key (the layout roles'
// key strings), copies of the entities that filled those roles before, and animation wishes.
class HTWorkspaceTransitionContext : public FNObject {
public:
    static std::shared_ptr<HTWorkspaceTransitionContext> context() { return std::make_shared<HTWorkspaceTransitionContext>(); }

    // Nothing removes the key; the entity is stored as given.
    void setEntityForKey(const std::shared_ptr<HTWorkspaceEntity>& entity, const std::string& key);
    std::shared_ptr<HTWorkspaceEntity> entityForKey(const std::string& key) const;
    // The first stored entity, in key order, with that identifier.
    std::shared_ptr<HTWorkspaceEntity> entityForIdentifier(const std::string& identifier) const;
    std::vector<std::shared_ptr<HTWorkspaceEntity>> entities() const;

    // Stores a copy of the entity with its activation settings cleared; nothing removes the key.
    void setPreviousEntityForKey(const std::shared_ptr<HTWorkspaceEntity>& entity, const std::string& key);
    std::shared_ptr<HTWorkspaceEntity> previousEntityForKey(const std::string& key) const;
    std::shared_ptr<HTWorkspaceEntity> previousEntityForIdentifier(const std::string& identifier) const;
    std::vector<std::shared_ptr<HTWorkspaceEntity>> previousEntities() const;

    bool animationDisabled() const { return animationDisabled_; }
    void setAnimationDisabled(bool flag) { animationDisabled_ = flag; }
    // The curve and duration of the transition, when it asks for its own.
    const std::shared_ptr<GWAnimationSettings>& animationSettings() const { return animationSettings_; }
    void setAnimationSettings(std::shared_ptr<GWAnimationSettings> settings) { animationSettings_ = std::move(settings); }

    // The owning request, held weakly.
    std::shared_ptr<HTWorkspaceTransitionRequest> request() const { return request_.lock(); }
    void setRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request) { request_ = request; }
    // The delegate when one is set and alive, else the request.
    HTWorkspaceTransitionLayoutDelegate* layoutDelegate() const;
    void setLayoutDelegate(const std::shared_ptr<HTWorkspaceTransitionLayoutDelegate>& delegate) { layoutDelegate_ = delegate; }
    // The target and the original layout, asked of the delegate once and kept.
    std::shared_ptr<HTLayoutState> layoutState();
    std::shared_ptr<HTLayoutState> previousLayoutState();
    // Fixes both layouts once; a context without a layout delegate is a programming error.
    virtual void finalize();
    bool isFinalized() const { return finalized_; }
    // The request's display.
    std::shared_ptr<SHSDisplay> display() const;

protected:
    using EntityMap = std::map<std::string, std::shared_ptr<HTWorkspaceEntity>>;
    void _removeEntityForKeyIfItIs(const std::string& key, const HTWorkspaceEntity* entity);
    // The entities as filed, for walks that want no copy of the list.
    const EntityMap& _entitiesByKey() const { return entities_; }
    const EntityMap& _previousEntitiesByKey() const { return previousEntities_; }

private:
    EntityMap entities_;
    EntityMap previousEntities_;
    bool animationDisabled_ = false;
    std::shared_ptr<GWAnimationSettings> animationSettings_;
    bool finalized_ = false;
    bool layoutStateCached_ = false;
    bool previousLayoutStateCached_ = false;
    std::shared_ptr<HTLayoutState> layoutState_;
    std::shared_ptr<HTLayoutState> previousLayoutState_;
    std::weak_ptr<HTWorkspaceTransitionLayoutDelegate> layoutDelegate_;
    std::weak_ptr<HTWorkspaceTransitionRequest> request_;
};
