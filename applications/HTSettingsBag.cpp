#include "applications/HTSettingsBag.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWMutableSettings.h"

namespace {

constexpr GWSettingKey kNotASetting = 0;

} // namespace

HTSettingsBag::HTSettingsBag(std::span<const char* const> keyNames)
    : settings_(std::make_shared<GWMutableSettings>()), keyNames_(keyNames)
{
    settings_->setDescriptionProvider(this);
}

HTSettingsBag::~HTSettingsBag()
{
    settings_->setDescriptionProvider(nullptr);
}

void HTSettingsBag::setFlagForSetting(GWSettingFlag flag, GWSettingKey setting)
{
    if (setting != kNotASetting)
        settings_->setFlagForSetting(flag, setting);
}

GWSettingFlag HTSettingsBag::flagForSetting(GWSettingKey setting) const
{
    return settings_->flagForSetting(setting);
}

bool HTSettingsBag::boolForSetting(GWSettingKey setting) const
{
    return settings_->boolForSetting(setting);
}

void HTSettingsBag::setObjectForSetting(const FNValue& object, GWSettingKey setting)
{
    if (setting != kNotASetting)
        settings_->setObjectForSetting(object, setting);
}

FNValue HTSettingsBag::objectForSetting(GWSettingKey setting) const
{
    return settings_->objectForSetting(setting);
}

void HTSettingsBag::applySettings(const HTSettingsBag* other)
{
    if (other && other != this)
        settings_->applySettings(other->settings_.get());
}

void HTSettingsBag::clearSettings()
{
    settings_->removeAllSettings();
}

bool HTSettingsBag::isEmpty() const
{
    return settings_->isEmpty();
}

std::optional<std::string> HTSettingsBag::keyDescriptionForSetting(GWSettingKey setting) const
{
    if (setting >= keyNames_.size() || !keyNames_[setting])
        return std::nullopt;
    return std::string(keyNames_[setting]);
}

std::shared_ptr<GWDescriptionBuilder> HTSettingsBag::succinctDescriptionBuilder() const
{
    return GWDescriptionBuilder::builderWithObject(this);
}

std::shared_ptr<GWDescriptionBuilder> HTSettingsBag::descriptionBuilderWithMultilinePrefix(const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    // The container names its keys through this bag.
    builder->appendString("-> " + (isEmpty() ? std::string("(empty)") : settings_->descriptionWithMultilinePrefix(prefix)));
    return builder;
}

std::string HTSettingsBag::description() const
{
    return descriptionWithMultilinePrefix("");
}
