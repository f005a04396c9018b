#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class HTControlCenterSettingsSectionSettings;
class HTControlCenterShortcutSectionSettings;
class PWColor;
class TNSModule;

// The control centre's tunables: its two rows of buttons, the glyph alphas, the bounce of the
// panel when a present or dismiss gesture ends, and the darkening behind it.
class HTControlCenterSettings : public _PWSettings {
public:
    HTControlCenterSettings();

    void setDefaultValues() override;

    std::shared_ptr<HTControlCenterSettingsSectionSettings> settingsSectionSettings() const;
    std::shared_ptr<HTControlCenterShortcutSectionSettings> shortcutSectionSettings() const;

    float controlAlpha() const { return floatForKey("controlAlpha"); }
    void setControlAlpha(float alpha) { setFloatForKey(alpha, "controlAlpha"); }
    float controlAlpha1x() const { return floatForKey("controlAlpha1x"); }
    void setControlAlpha1x(float alpha) { setFloatForKey(alpha, "controlAlpha1x"); }
    float minControlAlpha() const { return floatForKey("minControlAlpha"); }
    void setMinControlAlpha(float alpha) { setFloatForKey(alpha, "minControlAlpha"); }
    float maxControlAlpha() const { return floatForKey("maxControlAlpha"); }
    void setMaxControlAlpha(float alpha) { setFloatForKey(alpha, "maxControlAlpha"); }
    float disabledAlpha() const { return floatForKey("disabledAlpha"); }
    void setDisabledAlpha(float alpha) { setFloatForKey(alpha, "disabledAlpha"); }
    float disabledAlpha1x() const { return floatForKey("disabledAlpha1x"); }
    void setDisabledAlpha1x(float alpha) { setFloatForKey(alpha, "disabledAlpha1x"); }
    float highlightAlpha() const { return floatForKey("highlightAlpha"); }
    void setHighlightAlpha(float alpha) { setFloatForKey(alpha, "highlightAlpha"); }
    bool highlightUsesPlusL() const { return boolForKey("highlightUsesPlusL"); }
    void setHighlightUsesPlusL(bool flag) { setBoolForKey(flag, "highlightUsesPlusL"); }
    bool forceVibrantControls() const { return boolForKey("forceVibrantControls"); }
    void setForceVibrantControls(bool flag) { setBoolForKey(flag, "forceVibrantControls"); }
    float glowAlpha() const { return floatForKey("glowAlpha"); }
    void setGlowAlpha(float alpha) { setFloatForKey(alpha, "glowAlpha"); }
    std::shared_ptr<PWColor> highlightColor() const { return colorForKey("highlightColor"); }
    void setHighlightColor(const PWColor& color) { setColorForKey(color, "highlightColor"); }

    // The panel bounces with a push, then an attachment (reduce motion off); otherwise the old
    // single dynamic animation runs with its friction.
    bool useNewBounce() const { return boolForKey("useNewBounce"); }
    void setUseNewBounce(bool flag) { setBoolForKey(flag, "useNewBounce"); }
    float oldBounceFriction() const { return floatForKey("oldBounceFriction"); }
    void setOldBounceFriction(float friction) { setFloatForKey(friction, "oldBounceFriction"); }
    float bounceDensityFactor() const { return floatForKey("bounceDensityFactor"); }
    void setBounceDensityFactor(float factor) { setFloatForKey(factor, "bounceDensityFactor"); }
    float bounceResistance() const { return floatForKey("bounceResistance"); }
    void setBounceResistance(float resistance) { setFloatForKey(resistance, "bounceResistance"); }
    float minVelocity() const { return floatForKey("minVelocity"); }
    void setMinVelocity(float velocity) { setFloatForKey(velocity, "minVelocity"); }
    float maxVelocity() const { return floatForKey("maxVelocity"); }
    void setMaxVelocity(float velocity) { setFloatForKey(velocity, "maxVelocity"); }
    // The share revealed at which the push gives way to the attachment.
    float attachmentThreshold() const { return floatForKey("attachmentThreshold"); }
    void setAttachmentThreshold(float share) { setFloatForKey(share, "attachmentThreshold"); }
    float attachmentFrequencyAbove() const { return floatForKey("attachmentFrequencyAbove"); }
    void setAttachmentFrequencyAbove(float frequency) { setFloatForKey(frequency, "attachmentFrequencyAbove"); }
    float attachmentFrequencyBelow() const { return floatForKey("attachmentFrequencyBelow"); }
    void setAttachmentFrequencyBelow(float frequency) { setFloatForKey(frequency, "attachmentFrequencyBelow"); }
    float attachmentVelocityDamping() const { return floatForKey("attachmentVelocityDamping"); }
    void setAttachmentVelocityDamping(float factor) { setFloatForKey(factor, "attachmentVelocityDamping"); }
    float attachmentMinDamping() const { return floatForKey("attachmentMinDamping"); }
    void setAttachmentMinDamping(float damping) { setFloatForKey(damping, "attachmentMinDamping"); }
    float attachmentMaxDamping() const { return floatForKey("attachmentMaxDamping"); }
    void setAttachmentMaxDamping(float damping) { setFloatForKey(damping, "attachmentMaxDamping"); }
    // On the alpha of the darkening colour behind the panel.
    float backgroundAlphaFactor() const { return floatForKey("backgroundAlphaFactor"); }
    void setBackgroundAlphaFactor(float factor) { setFloatForKey(factor, "backgroundAlphaFactor"); }

    // The 1x alphas on screens of scale below 2, the others on sharper ones.
    float resolvedControlAlpha() const;
    float resolvedDisabledAlpha() const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
