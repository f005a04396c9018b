/*
 * Derives new breadcrumb lists from an existing one by copying its identifiers, editing the copy
 * and moving it into a fresh object. The source list stays untouched, so a state can be held by
 * several owners while others push and pop. Popping the last entry is built on popping by value,
 * and the description code only reads the list.
 */
#include "layout/HTBreadcrumbState.h"

#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>

std::shared_ptr<HTBreadcrumbState> HTBreadcrumbState::breadcrumbStateAfterPushingIdentifier(
    const std::string& identifier) const
{
    auto identifiers = breadcrumbIdentifiers_;
    identifiers.push_back(identifier);
    return std::make_shared<HTBreadcrumbState>(std::move(identifiers));
}

std::shared_ptr<HTBreadcrumbState> HTBreadcrumbState::breadcrumbStateAfterPoppingIdentifier(
    const std::string& identifier) const
{
    auto identifiers = breadcrumbIdentifiers_;
    std::erase(identifiers, identifier);
    return std::make_shared<HTBreadcrumbState>(std::move(identifiers));
}

std::shared_ptr<HTBreadcrumbState> HTBreadcrumbState::breadcrumbStateAfterPoppingLastIdentifier() const
{
    // Calling back() on an empty vector is undefined, so this case must leave before the line
    // below.
    if (breadcrumbIdentifiers_.empty())
        return initialState();
    // Removal goes by value, so earlier copies of the last identifier go too: a, b, a becomes b.
    return breadcrumbStateAfterPoppingIdentifier(breadcrumbIdentifiers_.back());
}

bool HTBreadcrumbState::containsIdentifer(const std::string& identifier) const
{
    return std::ranges::find(breadcrumbIdentifiers_, identifier) != breadcrumbIdentifiers_.end();
}

std::shared_ptr<GWDescriptionBuilder> HTBreadcrumbState::succinctDescriptionBuilder() const
{
    return GWDescriptionBuilder::builderWithObject(this);
}

std::shared_ptr<GWDescriptionBuilder> HTBreadcrumbState::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this, prefix);
    FNValue::Array identifiers(breadcrumbIdentifiers_.begin(), breadcrumbIdentifiers_.end());
    builder->appendArraySection(identifiers, "breadcrumbIdentifiers", true);
    return builder;
}
