#pragma once

#include "toolkit/PWLabel.h"

#include <memory>
#include <string>

class PWColor;
class PWView;
class _PWSettings;

// Told when the look of the control centre's controls changes: their colour for a state
// (appearance) or their alpha and drawing for a state (configuration). Held weakly.
class HTUIControlCenterControlObserver {
public:
    virtual ~HTUIControlCenterControlObserver() = default;
    virtual void controlAppearanceDidChangeForState(int /*state*/) {}
    virtual void controlConfigurationDidChangeForState(int /*state*/) {}
};

// A control view of the panel: it takes its colour and configuration from the functions below.
class HTUIControlCenterControl : public HTUIControlCenterControlObserver {};

// Control states: 0 resting, 1 highlighted (a status text, a selected glyph), 2 disabled.
inline constexpr int HTUIControlCenterControlStateNormal = 0;
inline constexpr int HTUIControlCenterControlStateHighlighted = 1;
inline constexpr int HTUIControlCenterControlStateDisabled = 2;

std::shared_ptr<PWColor> HTUIControlCenterControlColorForState(int state);
// The alpha of the state: resting controls follow the brightness behind the panel within the
// tunables' range; highlighted and disabled ones use their tunables as they stand.
double HTUIControlCenterControlAlphaForState(int state);
double _HTUIControlCenterControlAlphaForState(int state);
// Gives the view the state's alpha, and draws it blended onto the backdrop while controls are
// vibrant there.
void HTUIControlCenterControlConfigureForState(PWView& view, int state);
void HTUIControlCenterControlAddObserver(const std::shared_ptr<HTUIControlCenterControlObserver>& observer);
void HTUIControlCenterControlRemoveObserver(const HTUIControlCenterControlObserver* observer);
// Alpha and background colour animate with the control; the rest changes at once.
bool _HTUIControlCenterControlShouldAnimateProperty(const std::string& key);
// Brightness is the average brightness (0 to 1) of what lies behind the panel; reset goes back to
// the tunables' resting alpha. Observers hear a configuration change of state 0 when the alpha moves.
void _HTUIControlCenterControlUpdateControlAlphaForBrightness(double brightness, bool reset);
// Vibrant unless enhanced background contrast asks for plain drawing, or always when forced.
bool _HTUIControlCenterVibrantControls(const PWView* view);

// The tunable control-centre settings the shell's settings tree owns; the shell hands them over
// at start. Keys read: "controlAlpha", "controlAlpha1x", "minControlAlpha", "maxControlAlpha",
// "highlightAlpha", "disabledAlpha", "disabledAlpha1x", "forceVibrantControls". Nullptr before.
std::shared_ptr<_PWSettings> _HTControlCenterSettings();
void _HTControlCenterSetSettings(const std::shared_ptr<_PWSettings>& settings);
// A changed key of those settings: an alpha key reconfigures every control, a colour key
// changes their appearance.
void _HTControlCenterControlSettingsDidChangeForKey(const std::string& key);

// A label of the panel: its text in the control colour, highlighted for the state 1 look.
class HTUIControlCenterLabel : public PWLabel, public HTUIControlCenterControl {
public:
    explicit HTUIControlCenterLabel(const FNRect& frame);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Keeps the face, at the size.
    void setFontSize(double pointSize);

    // HTUIControlCenterControl
    void controlAppearanceDidChangeForState(int state) override;

private:
    int controlState() const { return highlighted_ ? HTUIControlCenterControlStateHighlighted : HTUIControlCenterControlStateNormal; }
    bool highlighted_ = false;
};

class PWVisualEffect;

// The effect sections draw their backgrounds through while controls are vibrant: style 0 resting
// (a faint overlay), style 1 highlighted (brighter, dodging the backdrop).
std::shared_ptr<PWVisualEffect> HTUIControlCenterVisualEffect(int style);
