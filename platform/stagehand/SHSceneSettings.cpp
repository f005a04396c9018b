#include "stagehand/SHSceneSettings.h"

#include "foundation/FNFormat.h"

std::shared_ptr<SHSceneSettings> SHSceneSettings::copy() const
{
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
    return settings;
}

bool SHSceneSettings::deactivationReasonsContainReason(int reason) const
{
    return reason >= 0 && reason < 32 && (deactivationReasons_ & (1u << reason)) != 0;
}

bool SHSceneSettings::isEqualToSettings(const SHSceneSettings& other) const
{
    return changedKeys(other).empty();
}

std::vector<std::string> SHSceneSettings::changedKeysFromSettings(const std::shared_ptr<SHSceneSettings>& other) const
{
    if (!other)
        return {kFrameKey, kLevelKey, kInterfaceOrientationKey, kBackgroundedKey, kOccludedKey, kUnderLockKey, kIgnoringOcclusionsKey,
                kDeactivationReasonsKey, kIgnoreOcclusionReasonsKey, kCanShowAlertsKey, kStatusBarStyleOverridesToSuppressKey};
    return changedKeys(*other);
}

std::vector<std::string> SHSceneSettings::changedKeys(const SHSceneSettings& other) const
{
    const std::pair<bool, const char*> fields[] = {
        {frame_ != other.frame_, kFrameKey},
        {level_ != other.level_, kLevelKey},
        {interfaceOrientation_ != other.interfaceOrientation_, kInterfaceOrientationKey},
        {backgrounded_ != other.backgrounded_, kBackgroundedKey},
        {occluded_ != other.occluded_, kOccludedKey},
        {underLock_ != other.underLock_, kUnderLockKey},
        {ignoringOcclusions_ != other.ignoringOcclusions_, kIgnoringOcclusionsKey},
        {deactivationReasons_ != other.deactivationReasons_, kDeactivationReasonsKey},
        {ignoreOcclusionReasons_ != other.ignoreOcclusionReasons_, kIgnoreOcclusionReasonsKey},
        {canShowAlerts_ != other.canShowAlerts_, kCanShowAlertsKey},
        {statusBarStyleOverridesToSuppress_ != other.statusBarStyleOverridesToSuppress_, kStatusBarStyleOverridesToSuppressKey},
    };
    std::vector<std::string> keys;
    for (const auto& field : fields)
        if (field.first)
            keys.push_back(field.second);
    return keys;
}

bool SHSceneSettings::isEqual(const FNObject* other) const
{
    const auto* settings = dynamic_cast<const SHSceneSettings*>(other);
    return settings && isEqualToSettings(*settings);
}

std::size_t SHSceneSettings::hash() const
{
    return static_cast<std::size_t>(interfaceOrientation_) << 3 | backgrounded_ << 2 | occluded_ << 1 | ignoringOcclusions_;
}

std::string SHSceneSettings::description() const
{
    return FNFormat("<%@: %p; level = %g; orientation = %d; backgrounded = %d; occluded = %d>", className(),
                    static_cast<const void*>(this), level_, interfaceOrientation_, backgrounded_, occluded_);
}
