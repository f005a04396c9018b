#pragma once

#include "applications/HTDisplayItem.h"

#include <memory>
#include <string>

class HTBestAppSuggestion;

// The switcher's item for an application suggested from another device or by usage: equal to
// another carryover item of the same application and suggestion only.
class HTCarryoverDisplayItem : public HTDisplayItem {
public:
    HTCarryoverDisplayItem(const std::string& type, const std::string& displayIdentifier,
                           std::shared_ptr<HTBestAppSuggestion> appSuggestion = nullptr)
        : HTDisplayItem(type, displayIdentifier), appSuggestion_(std::move(appSuggestion))
    {
    }

    const std::shared_ptr<HTBestAppSuggestion>& appSuggestion() const { return appSuggestion_; }

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;

private:
    const std::shared_ptr<HTBestAppSuggestion> appSuggestion_;
};
