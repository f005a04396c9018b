#include "settings/HTLockScreenSlideUpAppSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSChoiceRow.h"

namespace {

struct Choice {
    const char* title;
    const char* bundleIdentifier;
    const char* imageName;
};

// By selection value; the first is no application.
constexpr Choice kChoices[] = {
    {"None", nullptr, nullptr},
    {"Clock", "com.varnel.clockapp", "clock-lockscreen"},
    {"Calculator", "com.varnel.calculator", "calculator-lockscreen"},
    {"Camera", "com.varnel.camera", "camera-lockscreen"},
};

const Choice* choiceForSelection(std::int64_t selection)
{
    if (selection < 1 || selection >= static_cast<std::int64_t>(std::size(kChoices)))
        return nullptr;
    return &kChoices[selection];
}

} // namespace

HTLockScreenSlideUpAppSettings::HTLockScreenSlideUpAppSettings()
{
    declareKey("slideUpAppSelection", _PWSettingsKeyType::Integer);
}

void HTLockScreenSlideUpAppSettings::setDefaultValues()
{
    setSlideUpAppSelection(0);
}

std::optional<std::string> HTLockScreenSlideUpAppSettings::bundleIdentifierForCurrentSelection() const
{
    if (const Choice* choice = choiceForSelection(slideUpAppSelection()))
        return choice->bundleIdentifier;
    return std::nullopt;
}

std::optional<std::string> HTLockScreenSlideUpAppSettings::imageNameForCurrentSelection() const
{
    if (const Choice* choice = choiceForSelection(slideUpAppSelection()))
        return choice->imageName;
    return std::nullopt;
}

std::shared_ptr<TNSModule> HTLockScreenSlideUpAppSettings::settingsControllerModule()
{
    auto row = HTSettingsRows::choice("Bottom left corner", "slideUpAppSelection",
                                      {{0, kChoices[0].title}, {1, kChoices[1].title}, {2, kChoices[2].title}, {3, kChoices[3].title}});
    return TNSModule::moduleWithTitleContents("Slide Up Apps", {HTSettingsRows::section({}, {row})});
}
