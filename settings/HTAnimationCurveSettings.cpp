#include "settings/HTAnimationCurveSettings.h"

#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSEditStringRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSSection.h"

namespace {

// The curve object the rows edit, relative to the settings object of their module.
void invalidateCurveAt(const std::shared_ptr<_PWSettings>& settings, const std::string& prefix)
{
    if (auto curve = std::dynamic_pointer_cast<HTAnimationCurveSettings>(settings ? settings->settingsAtKeyPath(prefix) : nullptr))
        curve->_invalidate();
}

std::shared_ptr<TNSRow> controlPointRow(const std::string& title, const std::string& keyPath, const std::string& prefix,
                                        const std::string& curveKeyPath)
{
    auto row = TNSEditStringRow::rowWithTitleValueKeyPath(title, keyPath);
    row->setCondition(TNSPredicate::predicateWithFormat("%K == %d", curveKeyPath, kHTAnimationCurveCustom));
    row->setValueFormatter([](const FNValue& value, const std::shared_ptr<_PWSettings>&) {
        return FNStringFromPoint(_PWSettings::pointFromValue(value));
    });
    row->setValueValidator([prefix](const FNValue& value, const std::shared_ptr<_PWSettings>& settings) {
        auto point = FNPointFromString(value.stringValue());
        if (!point)
            return FNValue();
        invalidateCurveAt(settings, prefix);
        return _PWSettings::valueWithPoint(*point);
    });
    return row;
}

} // namespace

HTAnimationCurveSettings::HTAnimationCurveSettings()
{
    declareKey("curve", _PWSettingsKeyType::UnsignedInteger);
    declareKey("controlPoint1", _PWSettingsKeyType::Point);
    declareKey("controlPoint2", _PWSettingsKeyType::Point);
}

void HTAnimationCurveSettings::setDefaultValues()
{
    setCurve(kHTAnimationCurveEaseInOut);
    setControlPoint1({});
    setControlPoint2({});
}

std::vector<std::shared_ptr<TNSRow>> HTAnimationCurveSettings::_rowsRelativeToKeyPath(const std::string& prefix)
{
    auto path = [&prefix](const char* key) { return prefix.empty() ? std::string(key) : prefix + "." + key; };
    auto curve = TNSChoiceRow::rowWithTitleValueKeyPath("Curve", path("curve"))
                     ->possibleValuesTitles({kHTAnimationCurveEaseInOut, kHTAnimationCurveEaseIn, kHTAnimationCurveEaseOut,
                                             kHTAnimationCurveLinear, kHTAnimationCurveCustom},
                                            {"Ease In/Out", "Ease In", "Ease Out", "Linear", "Custom"});
    curve->setValueValidator([prefix](const FNValue& value, const std::shared_ptr<_PWSettings>& settings) {
        invalidateCurveAt(settings, prefix);
        return value;
    });
    return {curve, controlPointRow("Control Point 1", path("controlPoint1"), prefix, path("curve")),
            controlPointRow("Control Point 2", path("controlPoint2"), prefix, path("curve"))};
}

std::shared_ptr<TNSModule> HTAnimationCurveSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents("Animation Curve",
                                              {TNSModule::section(TNSSection::sectionWithRowsTitle(_rowsRelativeToKeyPath({})))});
}
