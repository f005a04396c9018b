/*
 * Keeps a label's text and shadow colours in step with its settings and strength. Changing either
 * one recomputes the shadow through updateShadow().
 */
#include "toolkit/_PWLegibilityLabel.h"

#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>

namespace {

// The shadow colour at the strength: medium (0.25) keeps its alpha, stronger deepens it, none
// takes it away. The same scale as the shadows of legibility images.
std::shared_ptr<PWColor> legibilityShadowColor(const std::shared_ptr<PWColor>& shadow, double strength)
{
    if (!shadow)
        return nullptr;
    // Any negative strength counts as automatic, not only -1.
    const double level = strength < 0 ? _PWLegibilityStrengthMedium : strength;
    double first = 0, second = 0, third = 0, alpha = 0;
    const bool white = shadow->getWhiteAlpha(&first, &alpha);
    if (!white && !shadow->getRedGreenBlueAlpha(&first, &second, &third, &alpha))
        return nullptr;
    // The factor 4 makes medium neutral, as 0.25 * 4 = 1. A shadow alpha of 0.25 becomes 0.5 at
    // high strength (0.25 * 0.5 * 4), and results above 1 are capped.
    alpha = std::clamp(alpha * level * 4, 0.0, 1.0);
    if (alpha <= 0)
        return nullptr;
    return white ? PWColor::colorWithWhiteAlpha(first, alpha) : PWColor::colorWithRedGreenBlueAlpha(first, second, third, alpha);
}

} // namespace

_PWLegibilityLabel::_PWLegibilityLabel(std::shared_ptr<_PWLegibilitySettings> settings, double strength,
                                       std::optional<std::string> string, std::shared_ptr<PWFont> font)
    : strength_(strength)
{
    setOpaque(false);
    setFont(std::move(font));
    setText(std::move(string));
    // Comes last and needs strength_ already initialised, since it computes the shadow.
    setSettings(std::move(settings));
}

void _PWLegibilityLabel::setSettings(std::shared_ptr<_PWLegibilitySettings> settings)
{
    settings_ = std::move(settings);
    // Without settings the text keeps its present colour, while updateShadow() clears the shadow.
    if (settings_ && settings_->primaryColor())
        setTextColor(settings_->primaryColor());
    updateShadow();
}

void _PWLegibilityLabel::setStrength(double strength)
{
    strength_ = strength;
    updateShadow();
}

void _PWLegibilityLabel::setHidesImage(bool hides)
{
    hidesImage_ = hides;
    setDrawsShadowOnly(hides);
}

void _PWLegibilityLabel::updateShadow()
{
    setShadowColor(legibilityShadowColor(settings_ ? settings_->shadowColor() : nullptr, strength_));
}
