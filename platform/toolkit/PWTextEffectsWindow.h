#pragma once

#include "toolkit/PWWindow.h"

#include <memory>

// Where the text-effects window lies: over the application windows and the lock screen, under the
// notification window; while the notification centre shows it is raised over that window, so a
// keyboard brought up there is not hidden under the sheet.
inline constexpr PWWindowLevel PWTextEffectsWindowLevel = PWHearthLockScreenWindowLevel + 1;
inline constexpr PWWindowLevel PWTextEffectsWindowLevelForNotificationCenter = PWHearthLockScreenWindowLevel + 9;

// The toolkit's own window that hosts the keyboard, one per process, made on first use. It shows
// only while the keyboard is ordered in (or still sliding out), and never lies below the key
// window it types for. Only the keyboard takes touches; the rest of the window lets them through.
// Main thread.
class PWTextEffectsWindow : public PWWindow {
public:
    PWTextEffectsWindow();
    ~PWTextEffectsWindow() override;

    static std::shared_ptr<PWTextEffectsWindow> sharedTextEffectsWindow();
    static std::shared_ptr<PWTextEffectsWindow> sharedTextEffectsWindowIfExists();
    static void raiseTextEffectsWindowsForShowNotificationCenter();
    static void lowerTextEffectsWindowsForHideNotificationCenter();

    bool isRaisedForNotificationCenter() const { return raisedForNotificationCenter_; }
    // The drawn keyboard: a plate of keys at the foot of the interface.
    const std::shared_ptr<PWView>& keyboardView() const { return keyboardView_; }
    // Brings the keyboard in or takes it away, sliding for the duration (0: at once).
    void _orderKeyboard(bool in, double duration);
    // How tall the keyboard stands at the foot of an interface of that size.
    static double keyboardHeightForInterfaceSize(FNSize size);
    // Lays the keyboard out for the interface turned to the orientation, over the duration (0: at
    // once); a keyboard not ordered in is left where it is.
    void _rotateKeyboardToInterfaceOrientation(int orientation, double duration);

    bool _isInternalWindow() const override { return true; }
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;

private:
    void _updateWindowLevel();
    void _layOutKeyboardContainer(int orientation);
    void _makeKeyboardView(bool shown);
    FNRect _keyboardFrame(bool shown) const;

    std::shared_ptr<PWView> container_;
    std::shared_ptr<PWView> keyboardView_;
    std::uint64_t orderGeneration_ = 0;
    bool keyboardIn_ = false;
    bool raisedForNotificationCenter_ = false;
};
