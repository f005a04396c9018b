#pragma once

#include "foundation/FNValue.h"

#include <memory>
#include <optional>

class GWAnimationSettings;
class PWView;

// What the main display's layout asks of a launch or home zoom it composes with its own
// animation: the view to zoom when the layout leaves the application only part of the screen,
// and the timing its side application's animation follows.
class HTUIAnimationZoomUpDown {
public:
    virtual ~HTUIAnimationZoomUpDown() = default;
    virtual void setAnimatableWrapperView(std::shared_ptr<PWView> view) = 0;
    virtual std::shared_ptr<const GWAnimationSettings> animationSettings() = 0;
    virtual void setAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings) = 0;
};

// Seconds an activation or deactivation setting gives, when it gives a number.
inline std::optional<double> HTUIAnimationZoomSettingSeconds(const FNValue& value)
{
    return value.isNumber() ? std::optional<double>(value.doubleValue()) : std::nullopt;
}

