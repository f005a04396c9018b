#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class HTFParallaxSettings;

// The parallax tunables of the shell's own views: the icon badges' (also the close boxes').
class HTAppParallaxSettings : public _PWSettings {
public:
    HTAppParallaxSettings();

    std::shared_ptr<HTFParallaxSettings> iconBadgeSettings() const;
};
