#pragma once

#include "toolkit/_PWSettings.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSRow.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSettingsController.h"

#include <memory>
#include <string>
#include <vector>

class HTRootSettings;

// A fresh settings tree, every value its default.
template <typename Root = HTRootSettings> std::shared_ptr<Root> freshSettingsTree()
{
    return _PWSettings::withDefaultValues<Root>();
}

// What a person sees of a settings screen: each visible section as its title and its rows' titles.
struct HTSeenSection {
    std::string title;
    std::vector<std::string> rows;
    bool operator==(const HTSeenSection&) const = default;
};

inline std::vector<HTSeenSection> seenSections(const TNSettingsController& screens)
{
    std::vector<HTSeenSection> seen;
    for (const TNSVisibleSection& section : screens.visibleSections()) {
        HTSeenSection entry{section.title, {}};
        for (const auto& row : section.rows)
            entry.rows.push_back(row->title());
        seen.push_back(std::move(entry));
    }
    return seen;
}

// The screens over one settings object, its own module first.
template <typename Settings> std::shared_ptr<TNSettingsController> screensFor(const std::shared_ptr<Settings>& settings)
{
    return std::make_shared<TNSettingsController>(settings, Settings::settingsControllerModule());
}
