/*
 * Describes a row that leads to another screen: childSettings finds the object to show and
 * makeModule supplies the module that shows it. The row itself has an empty value key path.
 */
#include "tunables/TNSDrillDownRow.h"

#include "foundation/FNAssert.h"
#include "toolkit/_PWSettings.h"

TNSDrillDownRow::TNSDrillDownRow(std::string title, std::string childSettingsKeyPath, ModuleFactory moduleFactory)
    : TNSRow(std::move(title), {}), childSettingsKeyPath_(std::move(childSettingsKeyPath)),
      moduleFactory_(std::move(moduleFactory))
{
    // makeModule calls the factory unchecked, and calling an empty std::function throws.
    FN_PARAMETER_ASSERT(moduleFactory_ != nullptr);
}

std::shared_ptr<TNSDrillDownRow>
TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(const std::string& title, const std::string& childSettingsKeyPath,
                                                        ModuleFactory moduleFactory)
{
    return std::make_shared<TNSDrillDownRow>(title, childSettingsKeyPath, std::move(moduleFactory));
}

std::shared_ptr<TNSDrillDownRow> TNSDrillDownRow::imageNamed(const std::string& name)
{
    imageName_ = name;
    return std::static_pointer_cast<TNSDrillDownRow>(shared_from_this());
}

std::shared_ptr<_PWSettings> TNSDrillDownRow::childSettings() const
{
    auto bound = settings();
    return bound ? bound->settingsAtKeyPath(childSettingsKeyPath_) : nullptr;
}

std::shared_ptr<TNSModule> TNSDrillDownRow::makeModule() const
{
    // The factory runs on each call, so it decides whether callers share one module or get a new
    // one.
    return moduleFactory_();
}
