/*
 * Keeps four settings bags, for activation, deactivation, state and process, and routes reads and
 * writes to the right one. Writes go through bagForWrite, which creates a missing bag only when
 * there is something to store; reads check for a missing bag and fall back to a default. The first
 * three families clear through clearBag, which either empties the bag or drops it, depending on
 * the constructor used, while the process bag is emptied in place. Copies are made by applying
 * each bag to a fresh holder.
 */
#include "applications/HTDisplaySettings.h"

#include "groundwork/GWDescriptionBuilder.h"

// processSettings_ is left null, and dropsBagsOnClear_ keeps its default of false, so clearing
// such a holder empties its bags and keeps the objects.
HTDisplaySettings::HTDisplaySettings()
    : activationSettings_(std::make_shared<HTActivationSettings>()),
      deactivationSettings_(std::make_shared<HTDeactivationSettings>()),
      stateSettings_(std::make_shared<HTStateSettings>())
{
}

// All four pointers start null. With dropsBagsOnClear_ set, a clear releases this holder's
// reference without emptying the bag, so anyone else sharing that bag still sees its settings.
HTDisplaySettings::HTDisplaySettings(LazyBags) : dropsBagsOnClear_(true) {}

void HTDisplaySettings::setFlagForActivationSetting(GWSettingFlag flag, GWSettingKey setting)
{
    // Writing GWSettingFlagNotSet must still reach an existing bag, where it can replace an
    // earlier flag, but it is no reason to make one. With no bag, that write gets null here and
    // does nothing, while any other flag creates the bag and is stored.
    if (auto* bag = bagForWrite(activationSettings_, flag != GWSettingFlagNotSet))
        bag->setFlagForSetting(flag, setting);
}

GWSettingFlag HTDisplaySettings::flagForActivationSetting(GWSettingKey setting) const
{
    // The bag can be missing even after the default constructor, since setActivationSettings
    // accepts a null pointer.
    return activationSettings_ ? activationSettings_->flagForSetting(setting) : GWSettingFlagNotSet;
}

bool HTDisplaySettings::boolForActivationSetting(GWSettingKey setting) const
{
    return activationSettings_ && activationSettings_->boolForSetting(setting);
}

void HTDisplaySettings::setObjectForActivationSetting(const FNValue& object, GWSettingKey setting)
{
    // A null object follows the same rule as an unset flag: it is passed to an existing bag but
    // does not create one.
    if (auto* bag = bagForWrite(activationSettings_, !object.isNull()))
        bag->setObjectForSetting(object, setting);
}

FNValue HTDisplaySettings::objectForActivationSetting(GWSettingKey setting) const
{
    // This is the virtual read. Copying and applying use the bag directly, so an answer that a
    // subclass supplies by overriding this is not carried into copies.
    return activationSettings_ ? activationSettings_->objectForSetting(setting) : FNValue();
}

std::shared_ptr<HTActivationSettings> HTDisplaySettings::copyActivationSettings() const
{
    // Returns null when there is no bag, so callers must check the result before using it.
    return activationSettings_ ? activationSettings_->copy() : nullptr;
}

void HTDisplaySettings::applyActivationSettings(const HTActivationSettings* other)
{
    // A null other only prevents a bag from being created; if one exists, the null is still handed
    // to applySettings.
    if (auto* bag = bagForWrite(activationSettings_, other != nullptr))
        bag->applySettings(other);
}

void HTDisplaySettings::clearActivationSettings()
{
    // When the bag is kept, it is cleared in place, so everyone holding the pointer from
    // activationSettings() sees it emptied.
    clearBag(activationSettings_);
}

void HTDisplaySettings::setFlagForDeactivationSetting(GWSettingFlag flag, GWSettingKey setting)
{
    // The deactivation family follows the same creation rule as activation, on its own bag, so a
    // key number used in both families does not collide.
    if (auto* bag = bagForWrite(deactivationSettings_, flag != GWSettingFlagNotSet))
        bag->setFlagForSetting(flag, setting);
}

GWSettingFlag HTDisplaySettings::flagForDeactivationSetting(GWSettingKey setting) const
{
    return deactivationSettings_ ? deactivationSettings_->flagForSetting(setting) : GWSettingFlagNotSet;
}

bool HTDisplaySettings::boolForDeactivationSetting(GWSettingKey setting) const
{
    return deactivationSettings_ && deactivationSettings_->boolForSetting(setting);
}

void HTDisplaySettings::setObjectForDeactivationSetting(const FNValue& object, GWSettingKey setting)
{
    if (auto* bag = bagForWrite(deactivationSettings_, !object.isNull()))
        bag->setObjectForSetting(object, setting);
}

FNValue HTDisplaySettings::objectForDeactivationSetting(GWSettingKey setting) const
{
    return deactivationSettings_ ? deactivationSettings_->objectForSetting(setting) : FNValue();
}

std::shared_ptr<HTDeactivationSettings> HTDisplaySettings::copyDeactivationSettings() const
{
    return deactivationSettings_ ? deactivationSettings_->copy() : nullptr;
}

void HTDisplaySettings::applyDeactivationSettings(const HTDeactivationSettings* other)
{
    if (auto* bag = bagForWrite(deactivationSettings_, other != nullptr))
        bag->applySettings(other);
}

void HTDisplaySettings::clearDeactivationSettings()
{
    // Under the lazy constructor this leaves the pointer null, and the next storing write makes a
    // new bag.
    clearBag(deactivationSettings_);
}

void HTDisplaySettings::setFlagForStateSetting(GWSettingFlag flag, GWSettingKey setting)
{
    if (auto* bag = bagForWrite(stateSettings_, flag != GWSettingFlagNotSet))
        bag->setFlagForSetting(flag, setting);
}

GWSettingFlag HTDisplaySettings::flagForStateSetting(GWSettingKey setting) const
{
    return stateSettings_ ? stateSettings_->flagForSetting(setting) : GWSettingFlagNotSet;
}

bool HTDisplaySettings::boolForStateSetting(GWSettingKey setting) const
{
    return stateSettings_ && stateSettings_->boolForSetting(setting);
}

void HTDisplaySettings::setObjectForStateSetting(const FNValue& object, GWSettingKey setting)
{
    if (auto* bag = bagForWrite(stateSettings_, !object.isNull()))
        bag->setObjectForSetting(object, setting);
}

FNValue HTDisplaySettings::objectForStateSetting(GWSettingKey setting) const
{
    return stateSettings_ ? stateSettings_->objectForSetting(setting) : FNValue();
}

std::shared_ptr<HTStateSettings> HTDisplaySettings::copyStateSettings() const
{
    return stateSettings_ ? stateSettings_->copy() : nullptr;
}

void HTDisplaySettings::applyStateSettings(const HTStateSettings* other)
{
    if (auto* bag = bagForWrite(stateSettings_, other != nullptr))
        bag->applySettings(other);
}

void HTDisplaySettings::clearStateSettings()
{
    clearBag(stateSettings_);
}

void HTDisplaySettings::setFlagForProcessSetting(GWSettingFlag flag, GWSettingKey setting)
{
    // For this family the creating branch matters in both kinds of holder, because neither
    // constructor makes a process bag.
    if (auto* bag = bagForWrite(processSettings_, flag != GWSettingFlagNotSet))
        bag->setFlagForSetting(flag, setting);
}

GWSettingFlag HTDisplaySettings::flagForProcessSetting(GWSettingKey setting) const
{
    return processSettings_ ? processSettings_->flagForSetting(setting) : GWSettingFlagNotSet;
}

bool HTDisplaySettings::boolForProcessSetting(GWSettingKey setting) const
{
    return processSettings_ && processSettings_->boolForSetting(setting);
}

void HTDisplaySettings::setObjectForProcessSetting(const FNValue& object, GWSettingKey setting)
{
    if (auto* bag = bagForWrite(processSettings_, !object.isNull()))
        bag->setObjectForSetting(object, setting);
}

FNValue HTDisplaySettings::objectForProcessSetting(GWSettingKey setting) const
{
    return processSettings_ ? processSettings_->objectForSetting(setting) : FNValue();
}

std::shared_ptr<HTProcessSettings> HTDisplaySettings::copyProcessSettings() const
{
    return processSettings_ ? processSettings_->copy() : nullptr;
}

void HTDisplaySettings::applyProcessSettings(const HTProcessSettings* other)
{
    if (auto* bag = bagForWrite(processSettings_, other != nullptr))
        bag->applySettings(other);
}

void HTDisplaySettings::clearProcessSettings()
{
    // The process bag outlives its clearing: it is made once, on the first write.
    if (processSettings_)
        processSettings_->clearSettings();
}

std::shared_ptr<HTDisplaySettings> HTDisplaySettings::copyDisplaySettings() const
{
    // The result is a plain HTDisplaySettings even when called on a subclass, and it uses the
    // default constructor. It therefore has three bags from the start, even if the source lacks
    // them, and clearing it does not drop them.
    auto copy = std::make_shared<HTDisplaySettings>();
    copy->applyActivationSettings(activationSettings_.get());
    copy->applyDeactivationSettings(deactivationSettings_.get());
    copy->applyStateSettings(stateSettings_.get());
    // The copy gets a process bag only if this holder has one; a null source leaves it absent.
    copy->applyProcessSettings(processSettings_.get());
    return copy;
}

std::shared_ptr<GWDescriptionBuilder> HTDisplaySettings::succinctDescriptionBuilder() const
{
    // The short form identifies the object only; the bags are added by the multiline form.
    return GWDescriptionBuilder::builderWithObject(this);
}

void HTDisplaySettings::appendSettingsBags(GWDescriptionBuilder& builder) const
{
    builder.appendObject(activationSettings_, "activation");
    builder.appendObject(deactivationSettings_, "deactivation");
    builder.appendObject(processSettings_, "process");
    builder.appendObject(stateSettings_, "state");
}

std::shared_ptr<GWDescriptionBuilder> HTDisplaySettings::descriptionBuilderWithMultilinePrefix(const std::string& prefix) const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this, prefix);
    // The lambda refers to the local builder by reference, so the section has to be filled before
    // this function returns.
    builder->appendBodySectionWithName("", [&] { appendSettingsBags(*builder); });
    return builder;
}

std::string HTDisplaySettings::description() const
{
    return descriptionWithMultilinePrefix("");
}
