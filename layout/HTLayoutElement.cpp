/*
 * Builds layout elements, either field by field or from a descriptor and a role, and turns them
 * into workspace entities on demand. Identity rests on the five constant fields: comparison and
 * hashing both read them and both leave out the replaceable entity generator. The two description
 * methods share one builder, the long form adding to what the short form has written.
 */
#include "layout/HTLayoutElement.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWHashBuilder.h"
#include "workspace/HTWorkspaceEntity.h"

HTLayoutElement::HTLayoutElement(std::string identifier, HTLayoutRole role, HTLayoutRoleMask supportedRoles,
                                 HTLayoutElementAttributes attributes, std::string viewControllerClass,
                                 HTLayoutEntityGenerator entityGenerator)
    : identifier_(std::move(identifier)), role_(role), supportedRoles_(supportedRoles), attributes_(attributes),
      viewControllerClass_(std::move(viewControllerClass)), entityGenerator_(std::move(entityGenerator))
{
}

std::shared_ptr<HTLayoutElement> HTLayoutElement::elementWithDescriptorRole(const HTLayoutElementDescriptor& descriptor,
                                                                           HTLayoutRole role)
{
    // The role is taken as given and not compared with the descriptor's supported roles, so a
    // caller that needs the two to agree checks first.
    return std::make_shared<HTLayoutElement>(descriptor.layoutIdentifier().value_or(""), role,
                                             descriptor.supportedLayoutRoles(), descriptor.layoutAttributes(),
                                             descriptor.viewControllerClass(), descriptor.entityGenerator());
}

// Runs the generator anew on each call and keeps no reference to the result. The generator may
// itself return null, which is passed on, so callers must handle null even when a generator is
// set.
std::shared_ptr<HTWorkspaceEntity> HTLayoutElement::workspaceEntity() const
{
    if (!entityGenerator_)
        return nullptr;
    auto entity = entityGenerator_(identifier_);
    if (entity)
        entity->setLayoutRole(role_);
    return entity;
}

bool HTLayoutElement::isEqual(const FNObject* other) const
{
    if (other == this)
        return true;
    // A null pointer or an object of another class fails the cast and compares unequal. Since the
    // generator is not compared, replacing it changes neither equality nor hash, and an element
    // already stored in a hashed collection can still be found.
    auto element = dynamic_cast<const HTLayoutElement*>(other);
    return element && element->identifier_ == identifier_ && element->role_ == role_ &&
           element->supportedRoles_ == supportedRoles_ && element->attributes_ == attributes_ &&
           element->viewControllerClass_ == viewControllerClass_;
}

std::size_t HTLayoutElement::hash() const
{
    // Feeds in the same fields that isEqual compares. A field added here but not there could give
    // equal elements different hashes and break lookups.
    GWHashBuilder builder;
    builder.appendString(identifier_)
        .appendInteger(role_)
        .appendUnsignedInteger(supportedRoles_)
        .appendUnsignedInteger(attributes_)
        .appendString(viewControllerClass_);
    return builder.hash();
}

std::shared_ptr<GWDescriptionBuilder> HTLayoutElement::succinctDescriptionBuilder() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifier_, "identifier");
    builder->appendString(HTLayoutRoleDescription(role_).value_or("(null)"), "role");
    return builder;
}

std::shared_ptr<GWDescriptionBuilder> HTLayoutElement::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->appendBodySectionWithName("", prefix, [&] {
        builder->appendString(HTLayoutRoleMaskDescription(supportedRoles_), "supportedRoles");
        builder->appendString(HTLayoutElementAttributesDescription(attributes_), "attributes");
        builder->appendString(viewControllerClass_.empty() ? "(null)" : viewControllerClass_, "viewControllerClass");
    });
    return builder;
}
