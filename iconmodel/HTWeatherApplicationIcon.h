#pragma once

#include "iconmodel/HTApplicationIcon.h"

// The weather application's icon, whose artwork depends on the locale (its units): a locale change
// draws it anew.
class HTWeatherApplicationIcon : public HTApplicationIcon {
public:
    using HTApplicationIcon::HTApplicationIcon;
    static std::shared_ptr<HTWeatherApplicationIcon> withApplication(const std::shared_ptr<HTApplication>& application);

    void localeChanged() override;
};
