#include "toolkit/_PWLegibilityLabel.h"

#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"

_PWLegibilityLabel::_PWLegibilityLabel(std::shared_ptr<_PWLegibilitySettings> settings, double strength,
                                       std::optional<std::string> string, std::shared_ptr<PWFont> font)
    : strength_(strength)
{
    setOpaque(false);
    setFont(std::move(font));
    setText(std::move(string));
    setSettings(std::move(settings));
}

void _PWLegibilityLabel::setSettings(std::shared_ptr<_PWLegibilitySettings> settings)
{
    settings_ = std::move(settings);
    if (settings_ && settings_->primaryColor())
        setTextColor(settings_->primaryColor());
}
