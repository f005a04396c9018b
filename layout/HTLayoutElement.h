#pragma once

#include "foundation/FNObject.h"
#include "groundwork/GWDescriptionProviding.h"
#include "layout/HTLayoutElementDescriptor.h"

#include <memory>
#include <string>

// One entry of a display's layout: which thing stands in which role, what it can do and how it is
// shown. A value: it never changes after it is made, except for its entity generator.
class HTLayoutElement : public FNObject,
                        public HTLayoutElementDescriptor,
                        public HTWorkspaceEntityGenerating,
                        public GWDescriptionProviding {
public:
    HTLayoutElement(std::string identifier, HTLayoutRole role, HTLayoutRoleMask supportedRoles,
                    HTLayoutElementAttributes attributes, std::string viewControllerClass,
                    HTLayoutEntityGenerator entityGenerator);
    // The descriptor's identity, capabilities and generator standing in the given role (the
    // descriptor's own role is ignored).
    static std::shared_ptr<HTLayoutElement> elementWithDescriptorRole(const HTLayoutElementDescriptor& descriptor,
                                                                      HTLayoutRole role);

    const std::string& identifier() const { return identifier_; }
    HTLayoutRole role() const { return role_; }
    void setEntityGenerator(HTLayoutEntityGenerator generator) { entityGenerator_ = std::move(generator); }

    // HTLayoutElementDescriptor
    std::optional<std::string> layoutIdentifier() const override { return identifier_; }
    HTLayoutRole layoutRole() const override { return role_; }
    HTLayoutRoleMask supportedLayoutRoles() const override { return supportedRoles_; }
    HTLayoutElementAttributes layoutAttributes() const override { return attributes_; }
    std::string viewControllerClass() const override { return viewControllerClass_; }
    HTLayoutEntityGenerator entityGenerator() const override { return entityGenerator_; }

    // HTWorkspaceEntityGenerating
    // A new entity for the identifier, placed in the element's role; nothing without a generator.
    std::shared_ptr<HTWorkspaceEntity> workspaceEntity() const override;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override { return descriptionWithMultilinePrefix(""); }

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

private:
    const std::string identifier_;
    const HTLayoutRole role_;
    const HTLayoutRoleMask supportedRoles_;
    const HTLayoutElementAttributes attributes_;
    const std::string viewControllerClass_;
    HTLayoutEntityGenerator entityGenerator_;
};
