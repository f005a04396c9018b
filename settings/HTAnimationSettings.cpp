#include "settings/HTAnimationSettings.h"

#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "settings/HTReadonlyRow.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSSection.h"

namespace {

std::shared_ptr<LYMediaTimingFunction> timingFunctionForCurve(std::uint64_t curve, FNPoint first, FNPoint second)
{
    switch (curve) {
    case kHTAnimationCurveEaseInOut:
        return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut);
    case kHTAnimationCurveEaseIn:
        return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseIn);
    case kHTAnimationCurveEaseOut:
        return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseOut);
    case kHTAnimationCurveLinear:
        return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionLinear);
    case kHTAnimationCurveCustom:
        return LYMediaTimingFunction::functionWithControlPoints(first.x, first.y, second.x, second.y);
    default:
        return nullptr;
    }
}

enum class Validation { Invalidate, InvalidateAndRecompute };

TNSRow::ValueValidator validator(Validation validation)
{
    return [validation](const FNValue& value, const std::shared_ptr<_PWSettings>& settings) {
        if (auto animation = std::dynamic_pointer_cast<HTAnimationSettings>(settings)) {
            animation->_invalidate();
            if (validation == Validation::InvalidateAndRecompute) {
                std::weak_ptr<HTAnimationSettings> weakAnimation = animation;
                FNQueue::main()->async([weakAnimation] {
                    if (auto animation = weakAnimation.lock())
                        animation->setCalculatedDuration(animation->GWAnimationSettings()->duration());
                });
            }
        }
        return value;
    };
}

std::shared_ptr<TNSEditFloatRow> floatRow(const std::string& title, const std::string& key, double minimum, double maximum,
                                          Validation validation, std::shared_ptr<TNSPredicate> condition)
{
    auto row = TNSEditFloatRow::rowWithTitleValueKeyPath(title, key)->minValueMaxValue(minimum, maximum);
    row->setValueValidator(validator(validation));
    row->setCondition(std::move(condition));
    return row;
}

std::shared_ptr<TNSPredicate> whileType(std::int64_t type)
{
    return TNSPredicate::predicateWithFormat("animationType == %d", type);
}

} // namespace

HTAnimationSettings::HTAnimationSettings()
{
    declareKey("animationType", _PWSettingsKeyType::Integer);
    declareKey("duration", _PWSettingsKeyType::Double);
    declareKey("delay", _PWSettingsKeyType::Double);
    declareKey("mass", _PWSettingsKeyType::Float);
    declareKey("stiffness", _PWSettingsKeyType::Float);
    declareKey("damping", _PWSettingsKeyType::Float);
    declareKey("epsilon", _PWSettingsKeyType::Float);
    declareKey("calculatedDuration", _PWSettingsKeyType::Double);
}

void HTAnimationSettings::setDefaultValues()
{
    HTAnimationCurveSettings::setDefaultValues();
    setAnimationType(kBasicAnimation);
    setDuration(0.3);
    setDelay(0);
    setMass(1.0f);
    setStiffness(1000.0f);
    setDamping(500.0f);
}

std::shared_ptr<::GWAnimationSettings> HTAnimationSettings::GWAnimationSettings() const
{
    if (exportedSettings_)
        return exportedSettings_;
    auto timingFunction = timingFunctionForCurve(curve(), controlPoint1(), controlPoint2());
    if (animationType() == kSpringAnimation)
        exportedSettings_ = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
            mass(), stiffness(), damping(), epsilon(), delay(), std::move(timingFunction));
    else
        exportedSettings_ = ::GWAnimationSettings::settingsWithDurationDelayTimingFunction(duration(), delay(),
                                                                                            std::move(timingFunction));
    return exportedSettings_;
}

void HTAnimationSettings::_invalidate()
{
    exportedSettings_.reset();
}

std::shared_ptr<TNSModule> HTAnimationSettings::settingsControllerModule()
{
    return _moduleWithSectionTitle("Animation");
}

std::shared_ptr<TNSModule> HTAnimationSettings::_moduleWithSectionTitle(const std::string& title)
{
    return _moduleWithSectionTitleDelay(title, true);
}

std::shared_ptr<TNSModule> HTAnimationSettings::_moduleWithSectionTitleDelay(const std::string& title, bool includeDelay)
{
    auto type = TNSChoiceRow::rowWithTitleValueKeyPath("Animation", "animationType")
                    ->possibleValuesTitles({kBasicAnimation, kSpringAnimation}, {"Basic", "Spring"});
    type->setValueValidator(validator(Validation::Invalidate));
    std::vector<std::shared_ptr<TNSRow>> rows = {type};
    rows.push_back(floatRow("Duration", "duration", 0, 10, Validation::Invalidate, whileType(kBasicAnimation)));
    if (includeDelay)
        rows.push_back(floatRow("Delay", "delay", -1, 10, Validation::Invalidate, nullptr));
    const auto spring = Validation::InvalidateAndRecompute;
    rows.push_back(floatRow("Mass", "mass", 0, 10000, spring, whileType(kSpringAnimation)));
    rows.push_back(floatRow("Stiffness", "stiffness", 0, 10000, spring, whileType(kSpringAnimation))->precision(0));
    rows.push_back(floatRow("Damping", "damping", 0, 10000, spring, whileType(kSpringAnimation))->precision(0));
    rows.push_back(floatRow("Epsilon", "epsilon", 0, 0.5, spring, whileType(kSpringAnimation))->precision(4));
    auto calculated = HTReadonlyRow::rowWithTitleValueKeyPath("Calculated Duration", "calculatedDuration");
    calculated->setCondition(whileType(kSpringAnimation));
    calculated->setValueFormatter([](const FNValue&, const std::shared_ptr<_PWSettings>& settings) {
        auto animation = std::dynamic_pointer_cast<HTAnimationSettings>(settings);
        return animation ? FNFormat("%g", animation->GWAnimationSettings()->duration()) : std::string();
    });
    rows.push_back(calculated);
    for (const std::shared_ptr<TNSRow>& curveRow : _rowsRelativeToKeyPath({}))
        rows.push_back(curveRow);
    return TNSModule::moduleWithTitleContents({}, {TNSModule::section(TNSSection::sectionWithRowsTitle(rows, title))});
}

std::shared_ptr<HTAnimationSettings> HTAnimationSettings::copy() const
{
    auto copy = withDefaultValues<HTAnimationSettings>();
    copy->setValuesFromModel(*this);
    return copy;
}
