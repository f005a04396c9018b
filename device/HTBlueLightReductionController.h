#pragma once

#include "foundation/FNObject.h"

#include <memory>

class BQClient;

// The shell's client of the display-colour service, and whether the device can reduce its blue
// light, asked once when made at launch.
class HTBlueLightReductionController : public FNObject {
public:
    static std::shared_ptr<HTBlueLightReductionController> sharedInstance();
    HTBlueLightReductionController();

    bool supportsBlueLightReduction() const { return supportsBlueLightReduction_; }

private:
    const std::shared_ptr<BQClient> client_;
    const bool supportsBlueLightReduction_;
};
