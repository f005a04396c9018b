/*
 * Builds the panel's slider in two steps, the object and then its parts, and keeps its starting
 * alpha at 0.6 or more.
 */
#include "hearthui/HTUIControlCenterSlider.h"

#include "hearthui/HTUIControlCenterControls.h"

#include <algorithm>

std::shared_ptr<HTUIControlCenterSlider> HTUIControlCenterSlider::make(const FNRect& frame)
{
    auto slider = std::make_shared<HTUIControlCenterSlider>(frame);
    slider->_addParts();
    slider->setAlpha(std::max(HTUIControlCenterControlAlphaForState(HTUIControlCenterControlStateNormal), 0.6));
    return slider;
}
