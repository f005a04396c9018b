/*
 * Creates buttons in two steps, construction and then _prepareButton on the shared pointer, and
 * runs the base state update inside an animation block.
 */
#include "controlcenter/HTControlCenterButton.h"

std::shared_ptr<HTControlCenterButton> HTControlCenterButton::buttonWithType(int type)
{
    auto button = std::make_shared<HTControlCenterButton>(type);
    _prepareButton(button);
    return button;
}

void HTControlCenterButton::_updateForStateChange()
{
    PWView::animateWithDurationAnimations(0.25, [this] { HTUIControlCenterButton::_updateForStateChange(); });
}
