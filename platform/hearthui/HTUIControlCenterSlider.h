#pragma once

#include "toolkit/PWSlider.h"

#include <memory>

// The control centre's slider (values 0 to 1): its track takes the controls' resting alpha so it
// sits with the panel's buttons.
class HTUIControlCenterSlider : public PWSlider {
public:
    explicit HTUIControlCenterSlider(const FNRect& frame) : PWSlider(frame) {}
    static std::shared_ptr<HTUIControlCenterSlider> make(const FNRect& frame = {});
};
