#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class FNObject;
class HTNumberPadWithDelegate;
class PWButton;
class PWColor;
class HTUIPasscodeLockView;

// Told what the user does in a passcode view: typed (or deleted), submitted a whole passcode,
// matched a finger instead, pressed cancel or emergency, or put a finger on a key of the view's
// number pad and took it off again. Every operation is optional.
class HTUIPasscodeLockViewDelegate {
public:
    virtual ~HTUIPasscodeLockViewDelegate() = default;
    virtual void passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>&) {}
    virtual void passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>&) {}
    virtual void passcodeLockViewPasscodeEnteredViaPlinth(const std::shared_ptr<HTUIPasscodeLockView>&) {}
    virtual void passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&) {}
    virtual void passcodeLockViewEmergencyCallButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&) {}
    virtual void passcodeLockViewKeypadKeyDown(const std::shared_ptr<HTUIPasscodeLockView>&) {}
    virtual void passcodeLockViewKeypadKeyUp(const std::shared_ptr<HTUIPasscodeLockView>&) {}
};

// Passcode styles: 0 four digits, 1 six digits, 2 a longer number, 3 letters and digits.
inline constexpr int HTUIPasscodeStyleFourDigit = 0;
inline constexpr int HTUIPasscodeStyleSixDigit = 1;
inline constexpr int HTUIPasscodeStyleLongNumeric = 2;
inline constexpr int HTUIPasscodeStyleAlphanumeric = 3;

// A view in which the user enters the device's passcode: its style, and the background it lays
// over what lies under it (a colour, an alpha, and whoever tells it how legible that is).
class HTUIPasscodeLockView : public PWView {
public:
    explicit HTUIPasscodeLockView(int style) : style_(style) { setOpaque(false); }

    int style() const { return style_; }
    const std::shared_ptr<PWColor>& customBackgroundColor() const { return customBackgroundColor_; }
    void setCustomBackgroundColor(const std::shared_ptr<PWColor>& color)
    {
        customBackgroundColor_ = color;
        updateBackground();
    }
    double backgroundAlpha() const { return backgroundAlpha_; }
    void setBackgroundAlpha(double alpha)
    {
        backgroundAlpha_ = alpha;
        updateBackground();
    }
    const std::shared_ptr<FNObject>& backgroundLegibilitySettingsProvider() const { return legibilityProvider_; }
    void setBackgroundLegibilitySettingsProvider(const std::shared_ptr<FNObject>& provider) { legibilityProvider_ = provider; }

    // Held weakly.
    std::shared_ptr<HTUIPasscodeLockViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTUIPasscodeLockViewDelegate>& delegate) { delegate_ = delegate; }
    // What has been typed so far (the view never keeps it past a reset).
    virtual std::string passcode() const { return {}; }
    // Empties the entry; after a failed attempt the view also says so until the next key.
    virtual void reset() {}
    virtual void resetForFailedPasscode() { reset(); }
    bool showsEmergencyCallButton() const { return showsEmergencyCallButton_; }
    void setShowsEmergencyCallButton(bool shows)
    {
        showsEmergencyCallButton_ = shows;
        setNeedsLayout();
    }
    // Only where the delegate takes the view away on a cancel.
    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows)
    {
        showsCancelButton_ = shows;
        setNeedsLayout();
    }
    // What a matched finger does while the view shows: 0 nothing, 1 it authenticates (a passcode
    // alert), 2 it unlocks the device (the lock screen).
    int biometricMatchMode() const { return biometricMatchMode_; }
    void setBiometricMatchMode(int mode) { biometricMatchMode_ = mode; }
    // Whether the screen it stands on is lit.
    bool isScreenOn() const { return screenOn_; }
    void setScreenOn(bool on) { screenOn_ = on; }
    // Whether the passcode has opened the device since it started (a finger cannot before).
    bool deviceHasBeenUnlockedOnceSinceBoot() const { return unlockedOnceSinceBoot_; }
    void noteDeviceHasBeenUnlockedOnceSinceBoot(bool unlocked) { unlockedOnceSinceBoot_ = unlocked; }
    // While the smart cover's opening lights the screen.
    bool isAppearingForSmartCoverUnlock() const { return appearingForSmartCover_; }
    void _noteAppearingForSmartCoverUnlock(bool appearing) { appearingForSmartCover_ = appearing; }
    // What the view says above the entry in place of its own prompt, and a line under it (a
    // failed attempt still says so); none gives the prompt back. Nothing animates here.
    void updateStatusTextSubtitleAnimated(std::optional<std::string> text, std::optional<std::string> subtitle, bool animated);
    const std::optional<std::string>& statusText() const { return statusText_; }
    const std::optional<std::string>& statusSubtitle() const { return statusSubtitle_; }

protected:
    virtual void _statusTextDidChange() {}
    // Tells the delegate a finger went down on a key (or left it).
    void _noteKeypadKeyTouched(bool down);
    // A text button under the entry ("Emergency", "Cancel") whose tap tells the delegate; made
    // once the view is shared.
    using DelegateReport = void (HTUIPasscodeLockViewDelegate::*)(const std::shared_ptr<HTUIPasscodeLockView>&);
    std::shared_ptr<PWButton> _makeReportingButton(const char* title, DelegateReport report);
    // The emergency and cancel buttons under a laid-out pad's first and last columns, in the
    // margin below it, each shown while the view shows it.
    void _layoutButtonsUnderPad(const HTNumberPadWithDelegate& pad, PWButton& emergency, PWButton& cancel, double margin);

private:
    // The view's own background is the custom colour at the background alpha.
    void updateBackground();

    const int style_;
    std::shared_ptr<PWColor> customBackgroundColor_;
    double backgroundAlpha_ = 0;
    std::shared_ptr<FNObject> legibilityProvider_;
    std::weak_ptr<HTUIPasscodeLockViewDelegate> delegate_;
    bool showsEmergencyCallButton_ = true;
    bool showsCancelButton_ = false;
    int biometricMatchMode_ = 0;
    bool screenOn_ = true;
    bool unlockedOnceSinceBoot_ = false;
    bool appearingForSmartCover_ = false;
    std::optional<std::string> statusText_;
    std::optional<std::string> statusSubtitle_;
};
