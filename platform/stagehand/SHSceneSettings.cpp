#include "stagehand/SHSceneSettings.h"

#include "foundation/FNFormat.h"

#include <algorithm>
#include <iterator>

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
    return changedKeys(&other).empty();
}

std::vector<std::string> SHSceneSettings::changedKeysFromSettings(const std::shared_ptr<SHSceneSettings>& other) const
{
    return changedKeys(other.get());
}

std::vector<std::string> SHSceneSettings::changedKeys(const SHSceneSettings* other) const
{
    const bool all = !other;
    const std::pair<bool, const char*> fields[] = {
        {all || frame_ != other->frame_, kFrameKey},
        {all || level_ != other->level_, kLevelKey},
        {all || interfaceOrientation_ != other->interfaceOrientation_, kInterfaceOrientationKey},
        {all || backgrounded_ != other->backgrounded_, kBackgroundedKey},
        {all || occluded_ != other->occluded_, kOccludedKey},
        {all || underLock_ != other->underLock_, kUnderLockKey},
        {all || ignoringOcclusions_ != other->ignoringOcclusions_, kIgnoringOcclusionsKey},
        {all || deactivationReasons_ != other->deactivationReasons_, kDeactivationReasonsKey},
        {all || ignoreOcclusionReasons_ != other->ignoreOcclusionReasons_, kIgnoreOcclusionReasonsKey},
        {all || canShowAlerts_ != other->canShowAlerts_, kCanShowAlertsKey},
        {all || statusBarStyleOverridesToSuppress_ != other->statusBarStyleOverridesToSuppress_,
         kStatusBarStyleOverridesToSuppressKey},
    };
    std::vector<std::string> keys;
    keys.reserve(std::count_if(std::begin(fields), std::end(fields), [](const auto& field) { return field.first; }));
    for (const auto& field : fields)
        if (field.first)
            keys.emplace_back(field.second);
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
