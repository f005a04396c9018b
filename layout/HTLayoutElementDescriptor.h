#pragma once

#include "layout/HTLayoutRole.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTLayoutElement;
class HTWorkspaceEntity;

// Makes a new workspace entity for a layout identifier, or nothing when it knows none.
using HTLayoutEntityGenerator = std::function<std::shared_ptr<HTWorkspaceEntity>(const std::string& identifier)>;

// What names the thing a layout element stands for.
class HTLayoutElementIdentity {
public:
    virtual ~HTLayoutElementIdentity() = default;
    virtual std::optional<std::string> layoutIdentifier() const = 0;
    // Equal identifiers; never true when either side has none.
    virtual bool hasSameIdentityAsElement(const HTLayoutElementIdentity* other) const;
    template <typename T> bool hasSameIdentityAsElement(const std::shared_ptr<T>& other) const
    {
        return hasSameIdentityAsElement(static_cast<const HTLayoutElementIdentity*>(other.get()));
    }
};

// What a layout element is made from: its identity, role, capabilities and how it is shown.
class HTLayoutElementDescriptor : public HTLayoutElementIdentity {
public:
    virtual HTLayoutRole layoutRole() const = 0;
    virtual HTLayoutRoleMask supportedLayoutRoles() const = 0;
    virtual HTLayoutElementAttributes layoutAttributes() const = 0;
    virtual bool supportsLayoutRole(HTLayoutRole role) const
    {
        return HTLayoutRoleMaskContainsRole(supportedLayoutRoles(), role);
    }
    virtual bool hasLayoutAttributes(HTLayoutElementAttributes attributes) const
    {
        return (layoutAttributes() & attributes) == attributes;
    }
    // The name of the element view controller class that shows it; empty for none.
    virtual std::string viewControllerClass() const = 0;
    virtual HTLayoutEntityGenerator entityGenerator() const = 0;
};

// What yields layout elements of itself (workspace entities do).
class HTLayoutElementProviding : public HTLayoutElementDescriptor {
public:
    std::shared_ptr<HTLayoutElement> layoutElement() const { return layoutElementForRole(layoutRole()); }
    virtual std::shared_ptr<HTLayoutElement> layoutElementForRole(HTLayoutRole role) const = 0;
};

// What can make a workspace entity of itself.
class HTWorkspaceEntityGenerating {
public:
    virtual ~HTWorkspaceEntityGenerating() = default;
    virtual std::shared_ptr<HTWorkspaceEntity> workspaceEntity() const = 0;
};
