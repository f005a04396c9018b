/*
 * Holds a screen as an ordered list of entries, each a section or a submodule, and flattens it
 * into the sections to show for one settings object. Submodules are walked recursively with their
 * child settings, so their sections land in the same list at the entry's position. Moving a row
 * walks the same entries to find the template that owns it.
 */
#include "tunables/TNSModule.h"

#include "foundation/FNAssert.h"
#include "toolkit/_PWSettings.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSRowTemplate.h"
#include "tunables/TNSSection.h"

TNSModule::TNSModule(std::string title, std::vector<Entry> contents) : title_(std::move(title)), contents_(std::move(contents))
{
    // Exactly one of the two must be set, because the walks below take an entry without a
    // submodule to have a section.
    for (const Entry& entry : contents_)
        FN_PARAMETER_ASSERT((entry.section != nullptr) != (entry.submodule != nullptr));
}

std::shared_ptr<TNSModule> TNSModule::moduleWithTitleContents(const std::string& title, std::vector<Entry> contents)
{
    return std::make_shared<TNSModule>(title, std::move(contents));
}

TNSModule::Entry TNSModule::section(std::shared_ptr<TNSSection> section)
{
    FN_PARAMETER_ASSERT(section != nullptr);
    return {std::move(section), nullptr, {}, nullptr};
}

TNSModule::Entry TNSModule::submoduleWithModuleChildSettingsKeyPathCondition(std::shared_ptr<TNSModule> module,
                                                                             const std::string& childSettingsKeyPath,
                                                                             std::shared_ptr<TNSPredicate> condition)
{
    FN_PARAMETER_ASSERT(module != nullptr);
    return {nullptr, std::move(module), childSettingsKeyPath, std::move(condition)};
}

TNSModule::Entry TNSModule::nestedModule(std::shared_ptr<TNSModule> module)
{
    FN_PARAMETER_ASSERT(module != nullptr);
    const std::string title = module->title();
    // The lambda holds a strong reference, so the nested module lives as long as the row and the
    // same instance is returned each time.
    auto row = TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(title, {}, [module] { return module; });
    return section(TNSSection::sectionWithRowsTitle({row}));
}

std::vector<TNSVisibleSection> TNSModule::visibleSectionsForSettings(const std::shared_ptr<_PWSettings>& settings) const
{
    std::vector<TNSVisibleSection> sections;
    // The recursive walk dereferences settings, so null stops here and gives an empty list.
    if (settings)
        collectVisibleSections(settings, sections);
    return sections;
}

void TNSModule::collectVisibleSections(const std::shared_ptr<_PWSettings>& settings,
                                       std::vector<TNSVisibleSection>& sections) const
{
    for (const Entry& entry : contents_) {
        // A submodule's condition is judged on the parent's settings, before the child is looked
        // up.
        const std::shared_ptr<TNSPredicate>& condition = entry.section ? entry.section->condition() : entry.condition;
        if (condition && !condition->evaluateWithObject(*settings))
            continue;
        if (entry.submodule) {
            // A missing child skips the submodule and leaves the other entries unaffected.
            if (auto child = settings->settingsAtKeyPath(entry.childSettingsKeyPath))
                entry.submodule->collectVisibleSections(child, sections);
            continue;
        }
        TNSVisibleSection visible{entry.section->title(), {}};
        for (const std::shared_ptr<TNSRow>& row : entry.section->rows()) {
            // A template is not shown itself; the rows it makes for these settings take its place,
            // in order.
            if (auto rowTemplate = std::dynamic_pointer_cast<TNSRowTemplate>(row)) {
                for (auto& member : rowTemplate->rowsForSettings(settings))
                    visible.rows.push_back(std::move(member));
                continue;
            }
            // Binding comes before the visibility test so that the test sees these settings. The
            // row objects belong to the section, so a later call with other settings rebinds the
            // same rows.
            row->setSettings(settings);
            if (row->isVisible())
                visible.rows.push_back(row);
        }
        // A section left with no rows is dropped, title included.
        if (!visible.rows.empty())
            sections.push_back(std::move(visible));
    }
}

bool TNSModule::moveRowToIndex(const std::shared_ptr<TNSRow>& row, std::size_t index) const
{
    for (const Entry& entry : contents_) {
        if (entry.submodule) {
            // The search goes depth first and stops at the first template that accepts the move.
            // Conditions are not consulted, so hidden sections are searched too.
            if (entry.submodule->moveRowToIndex(row, index))
                return true;
            continue;
        }
        for (const std::shared_ptr<TNSRow>& candidate : entry.section->rows())
            if (auto rowTemplate = std::dynamic_pointer_cast<TNSRowTemplate>(candidate))
                if (rowTemplate->moveRowToIndex(row, index))
                    return true;
    }
    return false;
}
