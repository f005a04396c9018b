#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The setup assistant's settings (domain "com.varnel.mauvelsteward"), read by the shell as typed properties.
class HTExternalSetupDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalSetupDefaults() : GWAbstractDefaultDomain("com.varnel.mauvelsteward") {}

    bool setupFinishedAllSteps() const { return boolForProperty("setupFinishedAllSteps"); }
    std::optional<std::string> setupState() const { return optionalStringForProperty("setupState"); }

    void synchronizeStewardPreferences() { synchronize(); }

protected:
    void _bindAndRegisterDefaults() override;
};
