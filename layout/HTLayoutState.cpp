/*
 * Holds the elements shown on a display with an orientation, and derives the next state from a
 * transition context. Deriving works in two passes: the first picks the elements for the main
 * roles and writes substituted entities back into the context, the second files what each role
 * showed before. The receiving state keeps its own elements throughout, so the second pass can
 * still look up the old ones. Equality and hash ignore element order and use the resolved
 * orientation.
 */
#include "layout/HTLayoutState.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWHashBuilder.h"
#include "layout/HTLayoutElement.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include <algorithm>

// Values outside 1 to 4 give an empty string, which the description takes as a sign to leave the
// orientation out.
std::string HTInterfaceOrientationName(int orientation)
{
    switch (orientation) {
    case 1:
        return "PWInterfaceOrientationPortrait";
    case 2:
        return "PWInterfaceOrientationPortraitUpsideDown";
    case 3:
        return "PWInterfaceOrientationLandscapeRight";
    case 4:
        return "PWInterfaceOrientationLandscapeLeft";
    default:
        return {};
    }
}

HTLayoutState::HTLayoutState(Elements elements, int interfaceOrientation)
    : elements_(std::move(elements)), interfaceOrientation_(interfaceOrientation)
{
}

// Starts with no elements and a stored orientation of 0, which interfaceOrientation() replaces
// with the default.
std::shared_ptr<HTLayoutState> HTLayoutState::initialLayoutState()
{
    return std::shared_ptr<HTLayoutState>(new HTLayoutState({}, 0));
}

int HTLayoutState::interfaceOrientation() const
{
    return interfaceOrientation_ ? interfaceOrientation_ : _defaultOrientation();
}

// Returns the first match in list order, or null when the role is empty.
std::shared_ptr<HTLayoutElement> HTLayoutState::elementWithRole(HTLayoutRole role) const
{
    auto found = std::ranges::find_if(elements_, [&](const auto& element) { return element->role() == role; });
    return found == elements_.end() ? nullptr : *found;
}

std::shared_ptr<HTLayoutElement> HTLayoutState::elementWithIdentifier(const std::string& identifier) const
{
    auto found =
        std::ranges::find_if(elements_, [&](const auto& element) { return element->identifier() == identifier; });
    return found == elements_.end() ? nullptr : *found;
}

std::shared_ptr<HTLayoutState> HTLayoutState::layoutStateForTransitionContext(
    const std::shared_ptr<HTWorkspaceTransitionContext>& transitionContext) const
{
    // A null context fails the cast as well, so it raises the same inconsistency as one of the
    // wrong class.
    auto context = std::dynamic_pointer_cast<HTWorkspaceApplicationTransitionContext>(transitionContext);
    if (!context)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@",
                                              "[context isKindOfClass:[HTWorkspaceApplicationTransitionContext class]]"));
    // Has to run before the loop, which reads the context's entities after this call may have
    // replaced them.
    auto next = _layoutStateForTransitionContext(*context);
    HTLayoutRoleEnumerateAllRoles([&](HTLayoutRole role) {
        auto old = elementWithRole(role);
        auto previous = context->previousEntityForLayoutRole(role);
        // Nothing shown in the role and nothing filed for it before: there is nothing to file.
        if (!old && !previous)
            return;
        // A previous entity that already names the old element is filed again unchanged, as is one
        // for a role that showed nothing. Otherwise it is worked out from the old element.
        if (old && !(previous && previous->hasSameIdentityAsElement(old))) {
            auto target = context->entityForLayoutRole(role);
            if (target && target->hasSameIdentityAsElement(old)) {
                // The same thing stays in the role, so a copy is filed as previous and the current
                // entity is not used for both.
                previous = target->copy();
            } else {
                // The old element may have moved: if it went from side to primary, the side role's
                // target differs, but the context can still find its entity by identifier. Failing
                // that, the element makes an entity of itself.
                auto named = context->entityForIdentifier(old->identifier());
                previous = named ? named->copy() : old->workspaceEntity();
                // When a deactivating entity takes over the role, its settings are passed to the
                // entity that is leaving.
                if (previous && target && target->isDeactivatingEntity())
                    previous->applyDeactivationSettings(target->deactivationSettings());
            }
        }
        context->setPreviousEntityForLayoutRole(previous, role);
    });
    return next;
}

std::shared_ptr<HTLayoutState> HTLayoutState::_layoutStateForTransitionContext(
    HTWorkspaceApplicationTransitionContext& context) const
{
    Elements elements;
    auto keep = [&](const std::shared_ptr<HTLayoutElement>& element) {
        if (element)
            elements.push_back(element);
    };
    // Just the main roles are visited, so old elements in externally managed roles are not carried
    // over here.
    for (HTLayoutRole role : kHTLayoutMainRoles) {
        auto old = elementWithRole(role);
        auto entity = context.entityForLayoutRole(role);
        if (entity && !entity->isPlaceholderEntity()) {
            if (auto element = entity->layoutElementForRole(role)) {
                keep(element);
            } else if (old) {
                std::shared_ptr<HTWorkspaceEntity> replacement;
                if (role == HTLayoutRolePrimary && !entity->isHomeScreenEntity())
                    replacement = HTWorkspaceHomeScreenEntity::entity();
                else
                    replacement = HTWorkspaceDeactivatingEntity::entity();
                // Written back so that the second pass sees the substitute as the role's target.
                context.setEntityForLayoutRole(replacement, role);
                keep(replacement->layoutElementForRole(role));
            }
        } else if (old) {
            // A missing or placeholder entity means the old element stays. A placeholder with the
            // same identity is kept as the entity; otherwise the old element supplies one.
            auto kept = entity && entity->hasSameIdentityAsElement(old) ? entity : old->workspaceEntity();
            // The placeholder is about to be replaced in the context, so its activation settings
            // are moved to the entity that takes its place.
            if (kept && entity && entity != kept)
                kept->applyActivationSettings(entity->activationSettings());
            // The old element is reused when the context's entity was kept, and also when there is
            // neither a context entity nor one from the old element, as two null pointers compare
            // equal. A newly supplied entity makes its own element.
            keep(kept == entity ? old : (kept ? kept->layoutElementForRole(role) : nullptr));
            context.setEntityForLayoutRole(kept, role);
        }
    }
    // An orientation of 0 in the context means no request, so the current one carries over.
    int orientation = context.interfaceOrientation() ? context.interfaceOrientation() : interfaceOrientation();
    return _stateWithElementsInterfaceOrientation(std::move(elements), orientation);
}

std::shared_ptr<HTLayoutState> HTLayoutState::_stateWithElementsInterfaceOrientation(Elements elements,
                                                                                     int orientation) const
{
    return std::shared_ptr<HTLayoutState>(new HTLayoutState(std::move(elements), orientation));
}

bool HTLayoutState::isEqualToLayoutState(const HTLayoutState* other) const
{
    if (other == this)
        return true;
    if (!other || other->interfaceOrientation() != interfaceOrientation() || other->elements_.size() != elements_.size())
        return false;
    // With equal sizes, a one-way search compares the lists in any order, provided this one does
    // not hold equal elements twice.
    return std::ranges::all_of(elements_, [&](const auto& element) {
        return std::ranges::any_of(other->elements_, [&](const auto& theirs) { return element->isEqual(theirs.get()); });
    });
}

bool HTLayoutState::isEqual(const FNObject* other) const
{
    // The cast gives null for a null or foreign object, which then counts as unequal.
    auto state = dynamic_cast<const HTLayoutState*>(other);
    return state && isEqualToLayoutState(state);
}

std::size_t HTLayoutState::hash() const
{
    // Order-free over the elements, as the set is.
    std::size_t elementsHash = 0;
    for (const auto& element : elements_)
        elementsHash ^= element->hash();
    GWHashBuilder builder;
    // Takes the resolved orientation, as equality does, so a stored 0 and an explicitly stored
    // default hash alike.
    builder.appendInteger(interfaceOrientation()).appendUnsignedInteger(elementsHash);
    return builder.hash();
}

std::shared_ptr<GWDescriptionBuilder> HTLayoutState::succinctDescriptionBuilder() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendUnsignedInteger(elements_.size(), "elements");
    return builder;
}

void HTLayoutState::_appendElements(GWDescriptionBuilder& builder) const
{
    builder.appendArraySection(elements_, "elements", true);
}

std::shared_ptr<GWDescriptionBuilder> HTLayoutState::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBodySectionWithName("", prefix, [&] {
        if (auto name = HTInterfaceOrientationName(interfaceOrientation()); !name.empty())
            builder->appendString(name, "orientation");
        _appendElements(*builder);
    });
    return builder;
}
