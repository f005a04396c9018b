#include "settings/HTControlCenterSettings.h"

#include "core/HTCommon.h"
#include "settings/HTControlCenterSettingsSectionSettings.h"
#include "settings/HTControlCenterShortcutSectionSettings.h"
#include "settings/HTSettingsRows.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWDynamicAnimationFriction.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSSwitchRow.h"

#include <limits>

namespace {

constexpr const char* kFloatKeys[] = {
    "controlAlpha",        "controlAlpha1x",           "minControlAlpha",          "maxControlAlpha",
    "disabledAlpha",       "disabledAlpha1x",          "highlightAlpha",           "glowAlpha",
    "oldBounceFriction",   "bounceDensityFactor",      "bounceResistance",         "minVelocity",
    "maxVelocity",         "attachmentThreshold",      "attachmentFrequencyAbove", "attachmentFrequencyBelow",
    "attachmentVelocityDamping", "attachmentMinDamping", "attachmentMaxDamping",   "backgroundAlphaFactor",
};

bool isLowResolutionScreen()
{
    return HTScreenScale() < 2.0f;
}

} // namespace

HTControlCenterSettings::HTControlCenterSettings()
{
    declareChild<HTControlCenterSettingsSectionSettings>("settingsSectionSettings");
    declareChild<HTControlCenterShortcutSectionSettings>("shortcutSectionSettings");
    for (const char* key : kFloatKeys)
        declareKey(key, _PWSettingsKeyType::Float);
    for (const char* key : {"highlightUsesPlusL", "forceVibrantControls", "useNewBounce"})
        declareKey(key, _PWSettingsKeyType::Bool);
    declareKey("highlightColor", _PWSettingsKeyType::Color);
}

void HTControlCenterSettings::setDefaultValues()
{
    setForceVibrantControls(false);
    setControlAlpha(0.65f);
    setControlAlpha1x(0.6f);
    setMinControlAlpha(0.3f);
    setMaxControlAlpha(0.6f);
    setDisabledAlpha(0.2f);
    setDisabledAlpha1x(0.3f);
    setHighlightAlpha(1.0f);
    setHighlightUsesPlusL(false);
    setHighlightColor(*PWColor::colorWithWhiteAlpha(1, 1));
    setUseNewBounce(true);
    setOldBounceFriction(_PWDynamicAnimationFrictionHigh);
    setBounceDensityFactor(0.6f);
    setBounceResistance(0.1f);
    setMinVelocity(5.0f);
    setMaxVelocity(15.0f);
    setAttachmentThreshold(0.8f);
    setAttachmentFrequencyAbove(7.0f);
    setAttachmentFrequencyBelow(6.0f);
    setAttachmentVelocityDamping(0.05f);
    setAttachmentMinDamping(0.2f);
    setAttachmentMaxDamping(0.35f);
    setBackgroundAlphaFactor(1.0f);
}

std::shared_ptr<HTControlCenterSettingsSectionSettings> HTControlCenterSettings::settingsSectionSettings() const
{
    return childForKey<HTControlCenterSettingsSectionSettings>("settingsSectionSettings");
}

std::shared_ptr<HTControlCenterShortcutSectionSettings> HTControlCenterSettings::shortcutSectionSettings() const
{
    return childForKey<HTControlCenterShortcutSectionSettings>("shortcutSectionSettings");
}

float HTControlCenterSettings::resolvedControlAlpha() const
{
    return isLowResolutionScreen() ? controlAlpha1x() : controlAlpha();
}

float HTControlCenterSettings::resolvedDisabledAlpha() const
{
    return isLowResolutionScreen() ? disabledAlpha1x() : disabledAlpha();
}

std::shared_ptr<TNSModule> HTControlCenterSettings::settingsControllerModule()
{
    using HTSettingsRows::slider;
    const auto newBounce = TNSPredicate::predicateWithText("useNewBounce == YES");
    const auto shownWithNewBounce = [&newBounce](std::shared_ptr<TNSRow> row) {
        row->setCondition(newBounce);
        return row;
    };
    auto oldFriction = slider("Friction", "oldBounceFriction", 0, 1);
    oldFriction->setCondition(TNSPredicate::predicateWithText("useNewBounce == NO"));
    std::vector<std::shared_ptr<TNSRow>> bounce = {TNSSwitchRow::rowWithTitleValueKeyPath("Use New Bounce", "useNewBounce"),
                                                   oldFriction};
    for (auto row : std::initializer_list<std::shared_ptr<TNSRow>>{
             slider("Density Factor", "bounceDensityFactor", 0, 1),
             TNSEditFloatRow::rowWithTitleValueKeyPath("Resistance", "bounceResistance")
                 ->minValueMaxValue(0, std::numeric_limits<float>::max()),
             slider("Min Velocity", "minVelocity", 1, 10),
             slider("Max Velocity", "maxVelocity", 5, 25),
             slider("Attachment Threshold", "attachmentThreshold", 0, 1),
             slider("Attachment Frequency Above", "attachmentFrequencyAbove", 0, 10),
             slider("Attachment Frequency Below", "attachmentFrequencyBelow", 0, 10),
             TNSEditFloatRow::rowWithTitleValueKeyPath("Attachment Vel-to-damp Factor", "attachmentVelocityDamping")
                 ->minValueMaxValue(0, 1),
             slider("Attachment Min Damping", "attachmentMinDamping", 0, 1),
             slider("Attachment Max Damping", "attachmentMaxDamping", 0, 1),
         })
        bounce.push_back(shownWithNewBounce(std::move(row)));

    return TNSModule::moduleWithTitleContents(
        "Control Center",
        {HTSettingsRows::section(
             "Sections", {TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(
                              "Settings Buttons", "settingsSectionSettings",
                              &HTControlCenterSettingsSectionSettings::settingsControllerModule),
                          TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(
                              "Shortcut Buttons", "shortcutSectionSettings",
                              &HTControlCenterShortcutSectionSettings::settingsControllerModule)}),
         HTSettingsRows::section("Controls", {TNSSwitchRow::rowWithTitleValueKeyPath("Force Vibrant Controls", "forceVibrantControls"),
                                              slider("Glyph Alpha", "controlAlpha", 0.1, 0.9)}),
         HTSettingsRows::section("Bounce", std::move(bounce)),
         HTSettingsRows::section("Background Darkening", {slider("BG Alpha Factor", "backgroundAlphaFactor", 0, 1)}),
         HTSettingsRows::restoreDefaultsSection()});
}
