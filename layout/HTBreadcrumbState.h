#pragma once

#include "foundation/FNObject.h"
#include "groundwork/GWDescriptionProviding.h"

#include <memory>
#include <string>
#include <vector>

// The stack of applications the user came from on the main display, oldest first. Never changes;
// every operation makes a new state.
class HTBreadcrumbState : public FNObject, public GWDescriptionProviding {
public:
    explicit HTBreadcrumbState(std::vector<std::string> identifiers = {}) : breadcrumbIdentifiers_(std::move(identifiers)) {}
    static std::shared_ptr<HTBreadcrumbState> initialState() { return std::make_shared<HTBreadcrumbState>(); }

    const std::vector<std::string>& breadcrumbIdentifiers() const { return breadcrumbIdentifiers_; }
    // Appends even an identifier already present.
    std::shared_ptr<HTBreadcrumbState> breadcrumbStateAfterPushingIdentifier(const std::string& identifier) const;
    // Removes every occurrence.
    std::shared_ptr<HTBreadcrumbState> breadcrumbStateAfterPoppingIdentifier(const std::string& identifier) const;
    std::shared_ptr<HTBreadcrumbState> breadcrumbStateAfterPoppingLastIdentifier() const;
    bool containsIdentifer(const std::string& identifier) const;

    std::string description() const override { return descriptionWithMultilinePrefix(""); }

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

private:
    const std::vector<std::string> breadcrumbIdentifiers_;
};
