/*
 * Declares the parallax keys with their types, fills in their defaults, and turns a settings
 * object into a pair of tilt effects on a view. The effects hold distances computed at the time of
 * the call, so later settings changes need another call to show.
 */
#include "hearthfoundation/HTFParallaxSettings.h"

#include "toolkit/PWInterpolatingMotionEffect.h"
#include "toolkit/PWView.h"

HTFParallaxSettings::HTFParallaxSettings()
{
    declareKey("slideEnabled", _PWSettingsKeyType::Bool);
    for (const char* key : {"slideDirectionX", "slideDirectionY", "slidePixelsX", "slidePixelsY"})
        declareKey(key, _PWSettingsKeyType::Float);
}

void HTFParallaxSettings::setDefaultValues()
{
    setSlideEnabled(true);
    setSlideDirectionX(1);
    setSlideDirectionY(1);
    setSlidePixelsX(8);
    setSlidePixelsY(8);
}

void HTFApplyParallaxSettingsToView(const HTFParallaxSettings& settings, PWView& view, double factor)
{
    // Walks a copy of the list, because removing an effect may change the view's own list during
    // the loop.
    for (const auto& effect : std::vector(view.motionEffects()))
        view.removeMotionEffect(effect);
    // The slide switch is not consulted: the distances alone decide.
    const double x = settings.slidePixelsX() * settings.slideDirectionX() * 0.5 * factor;
    // Half the distance goes to each side of rest: the defaults give 8 * 1 * 0.5 * 1 = 4, so the
    // view moves from -4 to 4. A direction of -1 swaps the two ends.
    const double y = settings.slidePixelsY() * settings.slideDirectionY() * 0.5 * factor;
    auto horizontal = std::make_shared<PWInterpolatingMotionEffect>(
        "layer.transform", PWInterpolatingMotionEffect::Type::TiltAlongHorizontalAxis);
    horizontal->setMinimumRelativeValue(FNAffineTransform::translation(-x, 0));
    horizontal->setMaximumRelativeValue(FNAffineTransform::translation(x, 0));
    auto vertical = std::make_shared<PWInterpolatingMotionEffect>("layer.transform",
                                                                  PWInterpolatingMotionEffect::Type::TiltAlongVerticalAxis);
    vertical->setMinimumRelativeValue(FNAffineTransform::translation(0, -y));
    vertical->setMaximumRelativeValue(FNAffineTransform::translation(0, y));
    view.addMotionEffect(horizontal);
    view.addMotionEffect(vertical);
}
