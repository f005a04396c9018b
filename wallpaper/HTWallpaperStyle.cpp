/*
 * Answers questions about wallpaper styles from one constant table and works out what a transition
 * between two styles shows. The lookups go through rowFor, which gives null outside 0 to 31, so
 * each caller chooses its own answer for an unknown style: no name, the style itself, or false.
 * The transition functions build on those lookups, comparing base styles rather than raw numbers
 * where a whole family of styles counts. The code keeps no mutable state, so calls may come in any
 * order.
 */
#include "wallpaper/HTWallpaperStyle.h"

#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <array>
#include <cmath>

namespace {

// The base is itself a style number: a row's own, as for Blur, or that of a related row, as for
// the tinted blurs that point at their blur-only row.
struct StyleRow {
    const char* name;
    HTWallpaperStyle base;
    bool blurred;
    bool tinted;
};

// A row's position is its style number, so a row moved or inserted in the middle renumbers the
// styles after it. For example, row 14 is DarkTintedBlur with base 8, which puts it in the same
// family as DarkBlurOnly.
constexpr std::array<StyleRow, 32> kStyles = {{
    {"Normal", 0, false, false},
    {"Hidden", 1, false, false},
    {"Black", 2, false, true},
    {"Blur", 3, true, false},
    {"UltraLightBlurOnly", 4, true, false},
    {"SemiLightBlurOnly", 5, true, false},
    {"FlatSemiLightBlurOnly", 6, true, false},
    {"LightBlurOnly", 7, true, false},
    {"DarkBlurOnly", 8, true, false},
    {"UltraLightTintedBlur", 4, true, true},
    {"SemiLightTintedBlur", 5, true, true},
    {"FlatSemiLightTintedBlur", 6, true, true},
    {"LightTintedBlur", 7, true, true},
    {"MediumTintedBlur", 13, true, false},
    {"DarkTintedBlur", 8, true, true},
    {"UltraLightTintOnly", 15, false, true},
    {"SemiLightTintOnly", 0, false, true},
    {"FlatSemiLightTintOnly", 0, false, true},
    {"LightTintOnly", 0, false, true},
    {"DarkTintOnly", 0, false, true},
    {"BackgroundLightBlurOnly", 20, true, false},
    {"BackgroundLightTintedBlur", 20, true, true},
    {"BackgroundLightTintOnly", 0, false, true},
    {"ForegroundLightBlurOnly", 23, true, false},
    {"ForegroundLightTintedBlur", 23, true, true},
    {"ForegroundLightTintOnly", 0, false, true},
    {"SwitcherBackgroundLightBlurOnly", 26, true, false},
    {"SwitcherBackgroundLightTintedBlur", 26, true, true},
    {"SwitcherBackgroundLightTintOnly", 0, false, true},
    {"SwitcherForegroundLightBlurOnly", 29, true, false},
    {"SwitcherForegroundLightTintedBlur", 29, true, true},
    {"SwitcherForegroundLightTintOnly", 0, false, true},
}};

// The sign is tested before the cast to an unsigned index, so a negative style gives null instead
// of a huge index.
const StyleRow* rowFor(HTWallpaperStyle style)
{
    return style >= 0 && style < static_cast<int>(kStyles.size()) ? &kStyles[static_cast<std::size_t>(style)] : nullptr;
}

constexpr float kFloatEpsilon = 1.1920929e-7f;

} // namespace

std::optional<std::string> HTStringFromWallpaperStyle(HTWallpaperStyle style)
{
    const StyleRow* row = rowFor(style);
    return row ? std::optional<std::string>(row->name) : std::nullopt;
}

// Style 24 gives 23 and style 16 gives 0. A number outside the table comes back unchanged, so two
// different unknown styles still compare as different.
HTWallpaperStyle HTWallpaperStyleBaseStyle(HTWallpaperStyle style)
{
    const StyleRow* row = rowFor(style);
    return row ? row->base : style;
}

bool HTWallpaperStyleIsBlurred(HTWallpaperStyle style)
{
    const StyleRow* row = rowFor(style);
    return row && row->blurred;
}

bool HTWallpaperStyleIncludesTint(HTWallpaperStyle style)
{
    const StyleRow* row = rowFor(style);
    return row && row->tinted;
}

std::string HTStringFromWallpaperStylePriority(HTWallpaperStylePriority priority)
{
    static constexpr std::array<const char*, 14> names = {
        "Default", "Application",  "ApplicationAnimation", "Mosaic", "MosaicAnimation", "Recoil",         "MosaicGesture",
        "Lockstep", "SideSwitcher", "Switcher",             "SystemGesture", "Alert",     "AlertAnimation", "TestingOnly"};
    // Priority 14, which stands for none, fails the range check and reads "INVALID" instead of
    // running past the end of the names.
    return priority >= 0 && priority < HTWallpaperStylePriorityCount ? names[static_cast<std::size_t>(priority)]
                                                                    : "INVALID";
}

std::optional<HTWallpaperStyle> HTWallpaperStyleTransitionState::effectiveStyle() const
{
    // Equal ends are tested first, so a steady state has a style whatever its fraction says. Going
    // from 0 to 3, a fraction of 1 or more gives 3, 0 or less gives 0, and 0.5 gives none.
    if (startStyle == endStyle || transitionFraction >= 1)
        return endStyle;
    if (transitionFraction <= 0)
        return startStyle;
    return std::nullopt;
}

HTWallpaperStyleTransitionState HTWallpaperStyleTransitionStateMake(HTWallpaperStyle start, HTWallpaperStyle end,
                                                                    float fraction)
{
    return {start, end, fraction};
}

std::string HTStringFromWallpaperStyleTransitionState(const HTWallpaperStyleTransitionState& state)
{
    // From 0 to 3 at 0.5 this reads "Normal -> Blur (0.50)"; a style without a name prints as
    // "(null)".
    return FNFormat("%@ -> %@ (%.02f)", HTStringFromWallpaperStyle(state.startStyle).value_or("(null)"),
                    HTStringFromWallpaperStyle(state.endStyle).value_or("(null)"),
                    static_cast<double>(state.transitionFraction));
}

bool HTWallpaperStyleTransitionStateNeedsMotionEffectSuspension(const HTWallpaperStyleTransitionState& state)
{
    // Comparing bases lets style 14 count as dark along with style 8, since both have base 8.
    const bool startDark = HTWallpaperStyleBaseStyle(state.startStyle) == HTWallpaperStyleDarkBlurOnly;
    const bool endDark = HTWallpaperStyleBaseStyle(state.endStyle) == HTWallpaperStyleDarkBlurOnly;
    // The fraction is compared with a tolerance of one float epsilon, so rounding at either end
    // does not matter. Going from 0 to 14 this holds at 1 but not at 0.5; going from 8 to 14 it
    // holds at every fraction, because both ends are dark.
    return (endDark && std::fabs(state.transitionFraction - 1) <= 1.1920928955078125e-7) ||
           (startDark && std::fabs(state.transitionFraction) < kFloatEpsilon) || (startDark && endDark);
}

std::string HTWallpaperStyleTransitionStateWrapper::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    // With equal ends the fraction changes nothing that is shown, so only the one style is
    // printed.
    if (state_.startStyle == state_.endStyle) {
        builder->appendString(HTStringFromWallpaperStyle(state_.startStyle).value_or("(null)"), "style");
    } else {
        builder->appendString(HTStringFromWallpaperStyle(state_.startStyle).value_or("(null)"), "start");
        builder->appendString(HTStringFromWallpaperStyle(state_.endStyle).value_or("(null)"), "end");
        builder->appendDouble(state_.transitionFraction, "transitionFraction", 2);
    }
    return builder->build();
}

HTWallpaperStyle HTWallpaperStyleForAppBackgroundStyle(unsigned int backgroundStyle)
{
    // The index is the application background style: 2 gives wallpaper style 9 and 6 gives 13. The
    // parameter is unsigned, so the upper bound is the only check needed, and larger values become
    // Hidden.
    static constexpr std::array<HTWallpaperStyle, 7> styles = {1, 0, 9, 12, 14, 19, 13};
    return backgroundStyle < styles.size() ? styles[backgroundStyle] : HTWallpaperStyleHidden;
}

// Styles without a case of their own share the answer 0, so a round trip can lose the value:
// background style 6 goes out as 13, and 13 comes back as 0.
unsigned int HTAppBackgroundStyleForWallpaperStyle(unsigned int style)
{
    switch (style) {
    case 0:
        return 1;
    case 9:
        return 2;
    case 10:
        return 6;
    case 12:
        return 3;
    case 14:
        return 4;
    case 19:
        return 5;
    default:
        return 0;
    }
}
