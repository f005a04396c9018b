#pragma once

#include "toolkit/_PWBackdropView.h"

// The heavy, slightly lightened blur of a resize placeholder.
class HTAppBackdropViewSettings : public _PWBackdropViewSettings {
public:
    HTAppBackdropViewSettings() : _PWBackdropViewSettings(0) {}
    static std::shared_ptr<HTAppBackdropViewSettings> settingsWithDefaultValues();

    void setDefaultValues() override;
};
