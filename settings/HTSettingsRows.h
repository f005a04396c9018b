#pragma once

#include "foundation/FNValue.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSSliderRow.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The row and section shapes that the settings screens of the tree share.
namespace HTSettingsRows {

// A choice row whose values and titles come in pairs, in the order shown.
std::shared_ptr<TNSChoiceRow> choice(const std::string& title, const std::string& keyPath,
                                     std::initializer_list<std::pair<FNValue, const char*>> choices);
std::shared_ptr<TNSSliderRow> slider(const std::string& title, const std::string& keyPath, double minValue,
                                     double maxValue);
TNSModule::Entry section(const std::string& title, std::vector<std::shared_ptr<TNSRow>> rows);
// The "Restore Defaults" button of the whole object, in a section of its own.
TNSModule::Entry restoreDefaultsSection();

} // namespace HTSettingsRows
