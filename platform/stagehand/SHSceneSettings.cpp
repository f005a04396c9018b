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
    settings->ignoringOcclusions_ = ignoringOcclusions_;
    return settings;
}

bool SHSceneSettings::isEqualToSettings(const SHSceneSettings& other) const
{
    return frame_ == other.frame_ && level_ == other.level_ && interfaceOrientation_ == other.interfaceOrientation_ && backgrounded_ == other.backgrounded_ &&
           occluded_ == other.occluded_ && ignoringOcclusions_ == other.ignoringOcclusions_;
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
