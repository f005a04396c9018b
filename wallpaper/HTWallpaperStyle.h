#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class GWDescriptionBuilder;

// Wallpaper styles (0 Normal, 1 Hidden, 2 Black, 3 Blur, ... 31) and their properties.
using HTWallpaperStyle = int;
inline constexpr HTWallpaperStyle HTWallpaperStyleNormal = 0;
inline constexpr HTWallpaperStyle HTWallpaperStyleHidden = 1;
inline constexpr HTWallpaperStyle HTWallpaperStyleBlack = 2;
inline constexpr HTWallpaperStyle HTWallpaperStyleBlur = 3;
inline constexpr HTWallpaperStyle HTWallpaperStyleDarkBlurOnly = 8;
inline constexpr HTWallpaperStyle HTWallpaperStyleForegroundLightTintedBlur = 24;

// The debug name, none outside 0...31.
std::optional<std::string> HTStringFromWallpaperStyle(HTWallpaperStyle style);
HTWallpaperStyle HTWallpaperStyleBaseStyle(HTWallpaperStyle style);
bool HTWallpaperStyleIsBlurred(HTWallpaperStyle style);
bool HTWallpaperStyleIncludesTint(HTWallpaperStyle style);

// Style priorities: a higher one wins; 14 stands for none and is never stored.
using HTWallpaperStylePriority = int;
inline constexpr HTWallpaperStylePriority HTWallpaperStylePriorityDefault = 0;
inline constexpr HTWallpaperStylePriority HTWallpaperStylePriorityApplication = 1;
inline constexpr HTWallpaperStylePriority HTWallpaperStylePriorityApplicationAnimation = 2;
inline constexpr HTWallpaperStylePriority HTWallpaperStylePriorityMosaic = 3;
inline constexpr HTWallpaperStylePriority HTWallpaperStylePrioritySwitcher = 9;
inline constexpr HTWallpaperStylePriority HTWallpaperStylePriorityAlert = 11;
inline constexpr HTWallpaperStylePriority HTWallpaperStylePriorityTestingOnly = 13;
inline constexpr int HTWallpaperStylePriorityCount = 14;
std::string HTStringFromWallpaperStylePriority(HTWallpaperStylePriority priority);

// A wallpaper style on its way from a start style to an end style.
struct HTWallpaperStyleTransitionState {
    HTWallpaperStyle startStyle = 0;
    HTWallpaperStyle endStyle = 0;
    float transitionFraction = 0;
    bool operator==(const HTWallpaperStyleTransitionState&) const = default;

    bool isSteady() const { return startStyle == endStyle; }
    // The style shown, none while mixed.
    std::optional<HTWallpaperStyle> effectiveStyle() const;
    bool involvesStyle(HTWallpaperStyle style) const { return startStyle == style || endStyle == style; }
};
HTWallpaperStyleTransitionState HTWallpaperStyleTransitionStateMake(HTWallpaperStyle start, HTWallpaperStyle end,
                                                                    float fraction);
// "start -> end (0.50)".
std::string HTStringFromWallpaperStyleTransitionState(const HTWallpaperStyleTransitionState& state);
// Whether showing the state keeps motion effects suspended (its effective style is dark blur based).
bool HTWallpaperStyleTransitionStateNeedsMotionEffectSuspension(const HTWallpaperStyleTransitionState& state);

// A transition state as an object, for dictionaries.
class HTWallpaperStyleTransitionStateWrapper : public FNObject {
public:
    explicit HTWallpaperStyleTransitionStateWrapper(HTWallpaperStyleTransitionState state = {}) : state_(state) {}
    static std::shared_ptr<HTWallpaperStyleTransitionStateWrapper> wrapperWithState(HTWallpaperStyleTransitionState state)
    {
        return std::make_shared<HTWallpaperStyleTransitionStateWrapper>(state);
    }

    HTWallpaperStyleTransitionState state() const { return state_; }
    void setState(HTWallpaperStyleTransitionState state) { state_ = state; }

    std::string description() const override;

private:
    HTWallpaperStyleTransitionState state_;
};

// Between application background styles (0...6) and wallpaper styles; not inverses.
HTWallpaperStyle HTWallpaperStyleForAppBackgroundStyle(unsigned int backgroundStyle);
unsigned int HTAppBackgroundStyleForWallpaperStyle(unsigned int style);
