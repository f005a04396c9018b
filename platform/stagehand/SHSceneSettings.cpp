/*
 * Compares, copies and hashes scene settings, all through one fixed order of twelve fields.
 * differingFields turns a comparison into a bit mask; equality asks whether that mask is zero, and
 * the changed-key list reads its set bits back into names. A new field therefore needs its place
 * in the count, the comparison array, the key array and copy alike.
 */
#include "stagehand/SHSceneSettings.h"

#include "foundation/FNFormat.h"

#include <bit>

namespace {

constexpr std::size_t kSettingsFieldCount = 12;

// Bit n for the nth key, in the order changedKeysFromSettings names them, whose field differs;
// every one against none.
std::uint32_t differingFields(const SHSceneSettings& settings, const SHSceneSettings* other)
{
    // Twelve low bits set, 4095, so a comparison against none reports each key as changed.
    if (!other)
        return (1u << kSettingsFieldCount) - 1;
    // The position in this array is the bit number, so it must match the key array in changedKeys.
    // If only level (1) and occluded (4) differ, the mask is 2 + 16 = 18.
    const bool differs[kSettingsFieldCount] = {
        settings.frame() != other->frame(),
        settings.level() != other->level(),
        settings.interfaceOrientation() != other->interfaceOrientation(),
        settings.isBackgrounded() != other->isBackgrounded(),
        settings.isOccluded() != other->isOccluded(),
        settings.isUnderLock() != other->isUnderLock(),
        settings.isIgnoringOcclusions() != other->isIgnoringOcclusions(),
        settings.deactivationReasons() != other->deactivationReasons(),
        settings.ignoreOcclusionReasons() != other->ignoreOcclusionReasons(),
        settings.canShowAlerts() != other->canShowAlerts(),
        settings.statusBarStyleOverridesToSuppress() != other->statusBarStyleOverridesToSuppress(),
        settings.deviceOrientationEventsEnabled() != other->deviceOrientationEventsEnabled(),
    };
    std::uint32_t fields = 0;
    for (std::size_t field = 0; field < kSettingsFieldCount; ++field)
        fields |= std::uint32_t(differs[field]) << field;
    return fields;
}

} // namespace

std::shared_ptr<SHSceneSettings> SHSceneSettings::copy() const
{
    // Starts from the defaults, so a field left out below would silently return to its default in
    // the copy. The set of reasons is copied by value, so later edits to either object leave the
    // other alone.
    auto settings = std::make_shared<SHSceneSettings>();
    settings->frame_ = frame_;
    settings->level_ = level_;
    settings->interfaceOrientation_ = interfaceOrientation_;
    settings->backgrounded_ = backgrounded_;
    settings->occluded_ = occluded_;
    settings->underLock_ = underLock_;
    settings->ignoringOcclusions_ = ignoringOcclusions_;
    settings->deactivationReasons_ = deactivationReasons_;
    settings->ignoreOcclusionReasons_ = ignoreOcclusionReasons_;
    settings->canShowAlerts_ = canShowAlerts_;
    settings->statusBarStyleOverridesToSuppress_ = statusBarStyleOverridesToSuppress_;
    settings->deviceOrientationEventsEnabled_ = deviceOrientationEventsEnabled_;
    return settings;
}

bool SHSceneSettings::deactivationReasonsContainReason(int reason) const
{
    // The range is tested first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. With reasons 5 (bits 0 and 2), reason 2 gives true, reason 1 false.
    return reason >= 0 && reason < 32 && (deactivationReasons_ & (1u << reason)) != 0;
}

bool SHSceneSettings::isEqualToSettings(const SHSceneSettings& other) const
{
    return differingFields(*this, &other) == 0;
}

std::vector<std::string> SHSceneSettings::changedKeysFromSettings(const std::shared_ptr<SHSceneSettings>& other) const
{
    return changedKeys(other.get());
}

std::vector<std::string> SHSceneSettings::changedKeys(const SHSceneSettings* other) const
{
    static constexpr const char* keys[kSettingsFieldCount] = {
        kFrameKey, kLevelKey, kInterfaceOrientationKey, kBackgroundedKey, kOccludedKey, kUnderLockKey,
        kIgnoringOcclusionsKey, kDeactivationReasonsKey, kIgnoreOcclusionReasonsKey, kCanShowAlertsKey,
        kStatusBarStyleOverridesToSuppressKey, kDeviceOrientationEventsEnabledKey,
    };
    const std::uint32_t fields = differingFields(*this, other);
    std::vector<std::string> changed;
    // One slot per set bit: mask 18 reserves two and yields "level", then "occluded".
    changed.reserve(std::popcount(fields));
    for (std::size_t field = 0; field < kSettingsFieldCount; ++field)
        if (fields & (1u << field))
            changed.emplace_back(keys[field]);
    return changed;
}

bool SHSceneSettings::isEqual(const FNObject* other) const
{
    const auto* settings = dynamic_cast<const SHSceneSettings*>(other);
    return settings && isEqualToSettings(*settings);
}

std::size_t SHSceneSettings::hash() const
{
    // Uses only fields that equality also compares, so equal settings hash alike; settings
    // differing elsewhere may collide. The defaults give 8 + 4 = 12.
    return static_cast<std::size_t>(interfaceOrientation_) << 3 | backgrounded_ << 2 | occluded_ << 1 | ignoringOcclusions_;
}

std::string SHSceneSettings::description() const
{
    return FNFormat("<%@: %p; level = %g; orientation = %d; backgrounded = %d; occluded = %d>", className(),
                    static_cast<const void*>(this), level_, interfaceOrientation_, backgrounded_, occluded_);
}
