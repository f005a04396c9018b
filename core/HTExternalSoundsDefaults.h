#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The sound settings (domain "com.varnel.preferences.sounds"), read by the shell as typed properties.
class HTExternalSoundsDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalSoundsDefaults() : GWAbstractDefaultDomain("com.varnel.preferences.sounds") {}

    bool keyboardPlaysSounds() const { return boolForProperty("keyboardPlaysSounds"); }
    void setKeyboardPlaysSounds(bool value) { setValueForProperty(value, "keyboardPlaysSounds"); }

    void synchronizeSoundsPreferences() { synchronize(); }

protected:
    void _bindAndRegisterDefaults() override;
};
