#pragma once

#include "foundation/FNObject.h"
#include "groundwork/GWDescriptionProviding.h"
#include "layout/HTLayoutRole.h"

#include <memory>
#include <string>
#include <vector>

class HTLayoutElement;
class HTWorkspaceApplicationTransitionContext;
class HTWorkspaceTransitionContext;

// The name of an interface orientation (1 to 4) in descriptions; empty for other values.
std::string HTInterfaceOrientationName(int orientation);

// What a display shows: its layout elements, at most one per role, and the interface orientation.
// Immutable; a new state comes only from the initial state or from applying a transition context.
class HTLayoutState : public FNObject, public GWDescriptionProviding {
public:
    using Elements = std::vector<std::shared_ptr<HTLayoutElement>>;

    static std::shared_ptr<HTLayoutState> initialLayoutState();

    const Elements& elements() const { return elements_; }
    // The stored orientation, or the class default when none is stored.
    int interfaceOrientation() const;
    int _storedInterfaceOrientation() const { return interfaceOrientation_; }
    virtual int _defaultOrientation() const { return 1; }

    std::shared_ptr<HTLayoutElement> elementWithRole(HTLayoutRole role) const;
    std::shared_ptr<HTLayoutElement> elementWithIdentifier(const std::string& identifier) const;
    bool layoutContainsRole(HTLayoutRole role) const { return elementWithRole(role) != nullptr; }

    // The next state for a transition, which must be an application transition context; records
    // in the context the entities that filled the roles before.
    std::shared_ptr<HTLayoutState> layoutStateForTransitionContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context) const;
    // The next-state computation proper; may rewrite the context's entities per role.
    virtual std::shared_ptr<HTLayoutState> _layoutStateForTransitionContext(HTWorkspaceApplicationTransitionContext& context) const;
    // A new state of the receiver's class.
    virtual std::shared_ptr<HTLayoutState> _stateWithElementsInterfaceOrientation(Elements elements, int orientation) const;

    // Same class (or a subclass), effective orientation and element set.
    virtual bool isEqualToLayoutState(const HTLayoutState* other) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override { return descriptionWithMultilinePrefix(""); }

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

protected:
    HTLayoutState(Elements elements, int interfaceOrientation);
    void _appendElements(GWDescriptionBuilder& builder) const;

private:
    const Elements elements_;
    const int interfaceOrientation_;
};
