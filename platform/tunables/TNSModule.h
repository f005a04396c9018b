#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class _PWSettings;
class TNSPredicate;
class TNSRow;
class TNSSection;

// The section of a settings screen as shown at one moment: its title and the rows whose
// conditions hold, bound to their settings objects.
struct TNSVisibleSection {
    std::string title;
    std::vector<std::shared_ptr<TNSRow>> rows;
};

// A settings screen for one settings object: sections, submodules placed among them (the module
// of a child object at its key path, or another module of the same object, optionally under a
// condition), and nested modules opened as screens of their own.
class TNSModule : public FNObject {
public:
    struct Entry {
        std::shared_ptr<TNSSection> section;
        std::shared_ptr<TNSModule> submodule;
        std::string childSettingsKeyPath;
        std::shared_ptr<TNSPredicate> condition;
    };

    TNSModule(std::string title, std::vector<Entry> contents);

    static std::shared_ptr<TNSModule> moduleWithTitleContents(const std::string& title, std::vector<Entry> contents);
    static Entry section(std::shared_ptr<TNSSection> section);
    static Entry submoduleWithModuleChildSettingsKeyPathCondition(std::shared_ptr<TNSModule> module,
                                                                  const std::string& childSettingsKeyPath = {},
                                                                  std::shared_ptr<TNSPredicate> condition = nullptr);
    // A nested module: a row titled after it that opens it, on the same settings object.
    static Entry nestedModule(std::shared_ptr<TNSModule> module);

    const std::string& title() const { return title_; }
    const std::vector<Entry>& contents() const { return contents_; }

    // The sections as the screen shows them now for the settings object, submodules in place.
    std::vector<TNSVisibleSection> visibleSectionsForSettings(const std::shared_ptr<_PWSettings>& settings) const;
    // Moves a row that one of its templates made, as TNSRowTemplate::moveRowToIndex does.
    bool moveRowToIndex(const std::shared_ptr<TNSRow>& row, std::size_t index) const;

private:
    void collectVisibleSections(const std::shared_ptr<_PWSettings>& settings, std::vector<TNSVisibleSection>& sections) const;

    const std::string title_;
    const std::vector<Entry> contents_;
};
