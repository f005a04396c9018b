#include "settings/HTAnimationFactorySettings.h"

#include "foundation/FNFormat.h"
#include "tunables/TNSButtonRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSRestoreDefaultSettingsRowAction.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSliderRow.h"
#include "tunables/TNSSwitchRow.h"

#include <cmath>

HTAnimationFactorySettings::HTAnimationFactorySettings()
{
    declareKey("slowAnimations", _PWSettingsKeyType::Bool);
    declareKey("slowDownFactor", _PWSettingsKeyType::Float);
}

void HTAnimationFactorySettings::setDefaultValues()
{
    _storeValueForKey(false, "slowAnimations");
    _storeValueForKey(1.0f, "slowDownFactor");
}

FNValue HTAnimationFactorySettings::valueForKey(const std::string& key) const
{
    if (key == "slowAnimations")
        return floatForKey("slowDownFactor") > 1 ? 1 : 0;
    return _PWSettings::valueForKey(key);
}

void HTAnimationFactorySettings::setValueForKey(const FNValue& value, const std::string& key)
{
    if (isArchiveValue_)
        return _PWSettings::setValueForKey(value, key);
    if (key == "slowAnimations") {
        if (value.isNumber())
            _PWSettings::setValueForKey(value.boolValue() ? 4.0f : 1.0f, "slowDownFactor");
        return;
    }
    _PWSettings::setValueForKey(value, key);
    if (key == "slowDownFactor")
        _storeValueForKey(floatForKey("slowDownFactor") > 1, "slowAnimations");
}

void HTAnimationFactorySettings::applyArchiveValueForKey(const FNValue& value, const std::string& key)
{
    isArchiveValue_ = true;
    _PWSettings::applyArchiveValueForKey(value, key);
    isArchiveValue_ = false;
}

std::shared_ptr<TNSModule> HTAnimationFactorySettings::settingsControllerModule()
{
    auto slow = TNSSwitchRow::rowWithTitleValueKeyPath("Slow Animations", "slowAnimations");
    auto factor = TNSSliderRow::rowWithTitleValueKeyPath("Slow Factor", "slowDownFactor")->minValueMaxValue(0.2, 5.0);
    factor->setValueFormatter([](const FNValue& value, const std::shared_ptr<_PWSettings>&) {
        return FNFormat("%g", std::round(value.doubleValue() / 0.05) * 0.05);
    });
    auto restore = TNSButtonRow::rowWithTitleAction("Restore Defaults",
                                                    TNSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath({}));
    return TNSModule::moduleWithTitleContents(
        "Animation Overrides", {TNSModule::section(TNSSection::sectionWithRowsTitle({slow, factor}, "Slow Animations")),
                                TNSModule::section(TNSSection::sectionWithRowsTitle({restore}))});
}
