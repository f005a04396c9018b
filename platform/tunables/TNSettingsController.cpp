/*
 * Keeps a stack of screens, each a settings object paired with the module that supplies its rows,
 * and answers reads from the top pair. The module is asked for its visible sections at each read,
 * so row lists are not held here between calls. Selecting a row either presses a button or pushes
 * a screen; popping stops at the first one.
 */
#include "tunables/TNSettingsController.h"

#include "foundation/FNClassRegistry.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/_PWSettings.h"
#include "tunables/TNSButtonRow.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSRow.h"

#include <algorithm>

// Whoever links the screens can find them by name.
FN_REGISTER_CLASS(TNSettingsController)

TNSettingsController::TNSettingsController(std::shared_ptr<_PWSettings> rootSettings, std::shared_ptr<TNSModule> rootModule)
    : rootSettings_(std::move(rootSettings))
{
    // Lacking either part, the stack stays empty: reads then give empty or null results, and
    // selecting, moving and popping answer false.
    if (rootSettings_ && rootModule)
        screens_.push_back({rootSettings_, std::move(rootModule)});
}

std::string TNSettingsController::title() const
{
    return screens_.empty() ? std::string() : screens_.back().module->title();
}

std::shared_ptr<_PWSettings> TNSettingsController::settings() const
{
    return screens_.empty() ? nullptr : screens_.back().settings;
}

std::vector<TNSVisibleSection> TNSettingsController::visibleSections() const
{
    return screens_.empty() ? std::vector<TNSVisibleSection>() : screens_.back().module->visibleSectionsForSettings(settings());
}

std::vector<std::shared_ptr<TNSRow>> TNSettingsController::visibleRows() const
{
    std::vector<std::shared_ptr<TNSRow>> rows;
    for (const TNSVisibleSection& section : visibleSections())
        rows.insert(rows.end(), section.rows.begin(), section.rows.end());
    return rows;
}

std::shared_ptr<TNSRow> TNSettingsController::visibleRowWithTitleOfAnyKind(const std::string& title) const
{
    for (const std::shared_ptr<TNSRow>& row : visibleRows())
        if (row->title() == title)
            return row;
    return nullptr;
}

bool TNSettingsController::selectRow(const std::shared_ptr<TNSRow>& row)
{
    const std::vector<std::shared_ptr<TNSRow>> rows = visibleRows();
    // Rows match by pointer, not by title, so a row that is hidden now or belongs to a covered
    // screen is refused.
    if (!row || std::find(rows.begin(), rows.end(), row) == rows.end())
        return false;
    if (auto button = std::dynamic_pointer_cast<TNSButtonRow>(row))
        return button->press();
    auto drillDown = std::dynamic_pointer_cast<TNSDrillDownRow>(row);
    if (!drillDown)
        return false;
    // The child and its module must both exist before the push, so a failed opening leaves the
    // current screen in place.
    auto child = drillDown->childSettings();
    auto module = child ? drillDown->makeModule() : nullptr;
    if (!module)
        return false;
    screens_.push_back({std::move(child), std::move(module)});
    return true;
}

bool TNSettingsController::moveRowToIndex(const std::shared_ptr<TNSRow>& row, std::size_t index)
{
    const std::vector<std::shared_ptr<TNSRow>> rows = visibleRows();
    if (!row || std::find(rows.begin(), rows.end(), row) == rows.end())
        return false;
    // Finding the row proves the stack is not empty, which back() requires.
    return screens_.back().module->moveRowToIndex(row, index);
}

bool TNSettingsController::popScreen()
{
    if (screens_.size() <= 1)
        return false;
    screens_.pop_back();
    return true;
}

void TNSettingsController::popToRootScreen()
{
    while (popScreen()) {
    }
}
