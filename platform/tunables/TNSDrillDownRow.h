#pragma once

#include "tunables/TNSRow.h"

#include <functional>

class TNSModule;

// A row that opens another screen: the module of a child settings object (at a child key path)
// or, without one, another module of the same object; optionally with a fixed image.
class TNSDrillDownRow : public TNSRow {
public:
    using ModuleFactory = std::function<std::shared_ptr<TNSModule>()>;

    TNSDrillDownRow(std::string title, std::string childSettingsKeyPath, ModuleFactory moduleFactory);

    static std::shared_ptr<TNSDrillDownRow> rowWithTitleChildSettingsKeyPathModule(const std::string& title,
                                                                                  const std::string& childSettingsKeyPath,
                                                                                  ModuleFactory moduleFactory);

    const std::string& childSettingsKeyPath() const { return childSettingsKeyPath_; }
    const std::string& imageName() const { return imageName_; }
    std::shared_ptr<TNSDrillDownRow> imageNamed(const std::string& name);
    bool isEditable() const override { return false; }

    // The settings object and module of the screen it opens (no module when the child is missing).
    std::shared_ptr<_PWSettings> childSettings() const;
    std::shared_ptr<TNSModule> makeModule() const;

private:
    const std::string childSettingsKeyPath_;
    const ModuleFactory moduleFactory_;
    std::string imageName_;
};
