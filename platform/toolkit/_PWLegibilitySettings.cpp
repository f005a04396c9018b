#include "toolkit/_PWLegibilitySettings.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWColor.h"

#include <map>
#include <mutex>

_PWLegibilitySettings::_PWLegibilitySettings(long style, std::shared_ptr<PWColor> contentColor)
    : style_(style), contentColor_(std::move(contentColor))
{
}

std::shared_ptr<_PWLegibilitySettings> _PWLegibilitySettings::sharedInstanceForStyle(long style)
{
    static std::mutex mutex;
    static std::map<long, std::shared_ptr<_PWLegibilitySettings>> shared;
    static const FNProcessStateReset kResetShared([] {
        std::lock_guard lock(mutex);
        for (auto& entry : shared)
            FNProcessState::retire(std::move(entry.second));
        shared.clear();
    });
    std::lock_guard lock(mutex);
    std::shared_ptr<_PWLegibilitySettings>& settings = shared[style];
    if (!settings)
        settings = std::make_shared<_PWLegibilitySettings>(style, PWColor::colorWithWhiteAlpha(style == 1 ? 1 : 0, 1));
    return settings;
}

bool _PWLegibilitySettings::isEqual(const FNObject* other) const
{
    const auto* settings = dynamic_cast<const _PWLegibilitySettings*>(other);
    if (!settings)
        return false;
    if (settings->style_ != style_)
        return false;
    if (!contentColor_ || !settings->contentColor_)
        return contentColor_ == settings->contentColor_;
    return contentColor_->isEqual(settings->contentColor_.get());
}

std::string _PWLegibilitySettings::description() const
{
    return FNFormat("<_PWLegibilitySettings %p; style = %ld; contentColor = %@>", static_cast<const void*>(this), style_,
                    contentColor_);
}
