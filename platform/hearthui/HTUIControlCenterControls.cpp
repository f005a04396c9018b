/*
 * Decides the colour, alpha and blend mode of control-centre controls for a given state, and tells
 * observers when they should apply them again. Answers are computed on demand from one
 * process-wide record holding the settings, the observers and an optional alpha derived from
 * backdrop brightness. Settings are handed in by one function and announced key by key through
 * another, while the brightness update stores its alpha and notifies by itself. A label that
 * follows these colours and a factory for visual effects complete the set.
 */
#include "hearthui/HTUIControlCenterControls.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNWeakCollection.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWVisualEffectView.h"
#include "toolkit/_PWSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

struct HTUIControlCenterControlsState {
    std::shared_ptr<_PWSettings> settings;
    FNWeakCollection<HTUIControlCenterControlObserver> observers;
    // The resting alpha the brightness behind the panel asked for; none while reset.
    std::optional<double> brightnessAlpha;
};

HTUIControlCenterControlsState& controlCenterControlsState()
{
    // Created on first use and never deleted, so it can be used during static initialisation and
    // is still there while other statics are destroyed at exit.
    static auto* state = new HTUIControlCenterControlsState;
    return *state;
}

const FNProcessStateReset kResetControlCenterControls([] {
    auto& state = controlCenterControlsState();
    state.settings = nullptr;
    state.observers.removeAllObjects();
    state.brightnessAlpha.reset();
});

// Null for settings not handed over, or without the key.
FNValue controlCenterSettingValue(const std::string& key)
{
    const auto& settings = controlCenterControlsState().settings;
    if (!settings)
        return {};
    const auto keys = settings->keys();
    // The key is looked up among the known keys first, so valueForKey() is never asked for one the
    // settings do not list.
    return std::find(keys.begin(), keys.end(), key) != keys.end() ? settings->valueForKey(key) : FNValue();
}

// The tunables' defaults stand in for what the settings lack.
double controlCenterSettingOr(const std::string& key, double fallback)
{
    return controlCenterSettingValue(key).doubleValue(fallback);
}

bool controlCenterIsLowResolution()
{
    return PWScreen::mainScreen()->scale() < 2;
}

double controlCenterRestingAlpha()
{
    return controlCenterIsLowResolution() ? controlCenterSettingOr("controlAlpha1x", 0.6)
                                          : controlCenterSettingOr("controlAlpha", 0.65);
}

// The caller picks the callback with a member pointer; calling through it still dispatches
// virtually to the observer's override.
void notifyControlCenterControls(void (HTUIControlCenterControlObserver::*operation)(int), int state)
{
    for (const auto& observer : controlCenterControlsState().observers.allObjects())
        ((*observer).*operation)(state);
}

} // namespace

// Only the highlighted state consults the settings. A missing or unconvertible value falls through
// to the same opaque white that other states get.
std::shared_ptr<PWColor> HTUIControlCenterControlColorForState(int state)
{
    if (state == HTUIControlCenterControlStateHighlighted)
        if (const FNValue value = controlCenterSettingValue("highlightColor"); !value.isNull())
            if (auto color = _PWSettings::colorFromValue(value))
                return color;
    return PWColor::colorWithWhiteAlpha(1, 1);
}

double HTUIControlCenterControlAlphaForState(int state)
{
    switch (state) {
    case HTUIControlCenterControlStateHighlighted:
        return controlCenterSettingOr("highlightAlpha", 1.0);
    case HTUIControlCenterControlStateDisabled:
        return controlCenterIsLowResolution() ? controlCenterSettingOr("disabledAlpha1x", 0.3)
                                              : controlCenterSettingOr("disabledAlpha", 0.2);
    default:
        // An alpha set from brightness replaces the resting one here only; highlighted and
        // disabled controls do not react to brightness.
        return controlCenterControlsState().brightnessAlpha.value_or(controlCenterRestingAlpha());
    }
}

double _HTUIControlCenterControlAlphaForState(int state)
{
    return HTUIControlCenterControlAlphaForState(state);
}

// Alpha and blend mode are set together, so a view needs this call again after a configuration
// notice, not just a new alpha.
void HTUIControlCenterControlConfigureForState(PWView& view, int state)
{
    view.setAlpha(HTUIControlCenterControlAlphaForState(state));
    view.setDrawsAsBackdropOverlayWithBlendMode(_HTUIControlCenterVibrantControls(&view) ? 3 : 0);
}

void HTUIControlCenterControlAddObserver(const std::shared_ptr<HTUIControlCenterControlObserver>& observer)
{
    if (observer)
        controlCenterControlsState().observers.add(observer);
}

void HTUIControlCenterControlRemoveObserver(const HTUIControlCenterControlObserver* observer)
{
    controlCenterControlsState().observers.remove(observer);
}

bool _HTUIControlCenterControlShouldAnimateProperty(const std::string& key)
{
    return key == "opacity" || key == "alpha" || key == "backgroundColor";
}

// Maps brightness from 0 to 1 linearly onto the alpha range. With the defaults 0.3 and 0.6, a
// brightness of 0.5 gives 0.45; values outside 0 to 1 are clamped.
void _HTUIControlCenterControlUpdateControlAlphaForBrightness(double brightness, bool reset)
{
    auto& state = controlCenterControlsState();
    // Read before anything is stored, so that the end of the function can compare the effective
    // alpha and not just the stored value.
    const double before = HTUIControlCenterControlAlphaForState(HTUIControlCenterControlStateNormal);
    // NaN would pass through std::clamp unchanged and end up as the alpha, so non-finite input
    // counts as a reset.
    if (reset || !std::isfinite(brightness)) {
        state.brightnessAlpha.reset();
    } else {
        // White glyphs need more alpha to stand out from a bright backdrop.
        const double low = controlCenterSettingOr("minControlAlpha", 0.3);
        // Guards against a maximum below the minimum: 0.7 and 0.6 give a constant 0.7 instead of a
        // range that runs backwards.
        const double high = std::max(low, controlCenterSettingOr("maxControlAlpha", 0.6));
        state.brightnessAlpha = low + (high - low) * std::clamp(brightness, 0.0, 1.0);
    }
    // The tolerance swallows rounding noise and resets that change nothing. Only the normal state
    // is announced because it is the one that reads this alpha.
    if (std::abs(HTUIControlCenterControlAlphaForState(HTUIControlCenterControlStateNormal) - before) > 1e-6)
        notifyControlCenterControls(&HTUIControlCenterControlObserver::controlConfigurationDidChangeForState,
                                    HTUIControlCenterControlStateNormal);
}

bool _HTUIControlCenterVibrantControls(const PWView*)
{
    // The forced setting is tested first and so overrides the accessibility choice. The view
    // argument has no influence on the answer.
    if (controlCenterSettingValue("forceVibrantControls").boolValue())
        return true;
    return !PWAccessibilityIsEnhanceBackgroundContrastEnabled();
}

std::shared_ptr<_PWSettings> _HTControlCenterSettings()
{
    return controlCenterControlsState().settings;
}

// Storing settings notifies nobody; controls learn of changed values through the function below.
void _HTControlCenterSetSettings(const std::shared_ptr<_PWSettings>& settings)
{
    controlCenterControlsState().settings = settings;
}

void _HTControlCenterControlSettingsDidChangeForKey(const std::string& key)
{
    // Matching is by case-sensitive substring: "highlightColor" triggers the appearance callback,
    // "controlAlpha1x" the configuration one. A key containing both words counts as a colour, and
    // keys matching neither are ignored.
    if (key.find("Color") != std::string::npos) {
        for (int state : {HTUIControlCenterControlStateNormal, HTUIControlCenterControlStateHighlighted})
            notifyControlCenterControls(&HTUIControlCenterControlObserver::controlAppearanceDidChangeForState, state);
    } else if (key.find("Alpha") != std::string::npos || key == "forceVibrantControls") {
        for (int state : {HTUIControlCenterControlStateNormal, HTUIControlCenterControlStateHighlighted,
                          HTUIControlCenterControlStateDisabled})
            notifyControlCenterControls(&HTUIControlCenterControlObserver::controlConfigurationDidChangeForState, state);
    }
}

HTUIControlCenterLabel::HTUIControlCenterLabel(const FNRect& frame) : PWLabel(frame)
{
    setOpaque(false);
    setTextAlignment(Alignment::Center);
    setTextColor(HTUIControlCenterControlColorForState(controlState()));
}

void HTUIControlCenterLabel::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    setTextColor(HTUIControlCenterControlColorForState(controlState()));
}

void HTUIControlCenterLabel::setFontSize(double pointSize)
{
    // Derived from the current font, so a font set earlier keeps everything but its size;
    // assigning another font later replaces the size too.
    setFont(font()->fontWithSize(pointSize));
}

void HTUIControlCenterLabel::controlAppearanceDidChangeForState(int state)
{
    // Notices arrive once per state, and those for a state the label is not in are dropped.
    if (state == controlState())
        setTextColor(HTUIControlCenterControlColorForState(state));
}

std::shared_ptr<PWVisualEffect> HTUIControlCenterVisualEffect(int style)
{
    // Every style other than 1 gets the second effect. Each call makes a new object, so callers do
    // not share one.
    return style == 1 ? std::make_shared<PWVisualEffect>(7, 0.5) : std::make_shared<PWVisualEffect>(3, 0.12);
}
