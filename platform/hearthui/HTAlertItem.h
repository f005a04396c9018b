#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "toolkit/PWAlertView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

class HTAlertItem;
class HTAlertItemSheetController;
class HTUISound;
class PWImage;

// Posted with the item as object whenever it has made a new sheet.
inline constexpr const char* HTAlertItemDidPrepareNewAlertSheetNotification = "HTAlertItemDidPrepareNewAlertSheetNotification";

// Why an item goes away: 0 lock, 1 pend, 2 home button or system gesture, 3 the item's own
// button, 4 auto-dismiss, 5 programmatic, 6 lock-screen dismissal.
using HTAlertItemDeactivationReason = std::int32_t;
inline constexpr HTAlertItemDeactivationReason HTAlertItemDeactivationReasonLock = 0;
inline constexpr HTAlertItemDeactivationReason HTAlertItemDeactivationReasonPend = 1;
inline constexpr HTAlertItemDeactivationReason HTAlertItemDeactivationReasonMenuButtonOrSystemGesture = 2;
inline constexpr HTAlertItemDeactivationReason HTAlertItemDeactivationReasonButton = 3;
inline constexpr HTAlertItemDeactivationReason HTAlertItemDeactivationReasonAutoDismiss = 4;
inline constexpr HTAlertItemDeactivationReason HTAlertItemDeactivationReasonProgrammatic = 5;
inline constexpr HTAlertItemDeactivationReason HTAlertItemDeactivationReasonLockScreenDismissal = 6;
// Whether the user took the item away (a button, the home button or a system gesture, a dismissal
// on the lock screen) rather than the system (the lock, a pend, a timer, code).
inline bool HTAlertItemIsUserDeactivate(HTAlertItemDeactivationReason reason)
{
    return reason == HTAlertItemDeactivationReasonButton || reason == HTAlertItemDeactivationReasonMenuButtonOrSystemGesture ||
           reason == HTAlertItemDeactivationReasonLockScreenDismissal;
}

// Alert texts that come from outside (other processes' requests, the network, files) are cut where
// they arrive to what a sheet shows on a phone's screen, a message to the first length and a title
// (of the sheet, a button or a field) to the second: laying out megabytes held the main thread
// for seconds.
inline constexpr std::size_t kHTAlertItemMaximumTextLength = 1024;
inline constexpr std::size_t kHTAlertItemMaximumTitleLength = 128;
// The text cut to the length on a whole character, ending in an ellipsis when it was cut.
std::string HTAlertItemBoundedText(std::string_view text, std::size_t limit = kHTAlertItemMaximumTextLength);

// The queue that shows the items of the process; the application registers it when it makes it.
class HTAlertItemPresenter {
public:
    virtual ~HTAlertItemPresenter() = default;
    virtual void activateAlertItem(const std::shared_ptr<HTAlertItem>& item) = 0;
    virtual void deactivateAlertItemReason(const std::shared_ptr<HTAlertItem>& item,
                                           HTAlertItemDeactivationReason reason) = 0;
};

// The base of every alert item: a small dialog the queue shows as a sheet, hands to the lock
// screen, pends or refuses. A subclass states how the queue treats it through the flag
// operations, fills each new sheet in configure, and handles its buttons. Main thread only.
class HTAlertItem : public FNObject, public PWAlertViewDelegate {
public:
    HTAlertItem();
    ~HTAlertItem() override;

    // Hands the item to the registered queue; with none the item fails to activate.
    static void activateAlertItem(const std::shared_ptr<HTAlertItem>& item);
    static void setPresenter(const std::shared_ptr<HTAlertItemPresenter>& presenter);

    // How the queue treats the item.
    virtual bool ignoreIfAlreadyDisplaying() const { return false; }
    virtual bool allowInSetup() const { return false; }
    virtual bool pendInSetupIfNotAllowed() const { return false; }
    virtual bool behavesSuperModally() const { return false; }
    // The applications over which the item may show (nothing: over any).
    virtual std::optional<std::set<std::string>> allowedBundleIDs() const { return std::nullopt; }
    virtual bool pendWhileKeyBagLocked() const { return false; }
    virtual bool preventInterruption() const { return false; }
    virtual bool allowAutoUnlock() const { return false; }
    virtual bool undimsScreen() const { return true; }
    virtual double autoDismissInterval() const { return 0; }
    virtual bool preventLockOver() const { return false; }
    virtual bool dismissOnLock() const { return false; }
    virtual bool reappearsAfterLock() const { return false; }
    virtual bool reappearsAfterUnlock() const { return false; }
    virtual bool allowMenuButtonDismissal() const { return true; }
    // Whether a person may swipe the item's row on the lock screen to dismiss it.
    virtual bool allowLockScreenDismissal() const { return true; }
    virtual bool dismissOnModalDisplayActivation() const { return false; }
    // Ordered over full-screen alerts: one coming up neither takes the item down nor holds it back.
    bool orderOverHTAlert() const { return orderOverHTAlert_; }
    void setOrderOverHTAlert(bool order) { orderOverHTAlert_ = order; }
    // Whether its row on the lock screen offers the sheet's default button.
    virtual bool displayActionButtonOnLockScreen() const { return false; }
    // The icon its lock-screen row shows; none for the shared system icon.
    virtual std::shared_ptr<PWImage> iconImage() const { return iconImage_; }
    void setIconImage(std::shared_ptr<PWImage> image) { iconImage_ = std::move(image); }
    virtual bool shouldShowInLockScreen() const { return true; }
    // Shown over the lock screen, the item puts away the control and notification centres.
    virtual bool dismissesOverlaysOnLockScreen() const { return false; }
    virtual bool forcesModalAlertAppearance() const { return false; }
    // Over the lock screen: whether it may show while an emergency call is made, whether it is
    // critical (shown even where others wait), whether it unlocks the screen (from which unlock
    // source) and whether its sheet goes away by itself; the sound it plays when presented.
    virtual bool shouldShowInEmergencyCall() const { return true; }
    virtual bool isCriticalAlert() const { return false; }
    virtual bool unlocksScreen() const { return false; }
    virtual int unlockSource() const { return 0; }
    virtual bool dismissesAutomatically() const { return false; }
    virtual void playPresentationSound() {}
    virtual std::int64_t alertItemNotificationType() const { return 0; }
    virtual std::optional<std::string> alertItemNotificationSender() const { return std::nullopt; }
    virtual std::optional<FNDate> alertItemNotificationDate() const { return std::nullopt; }
    // Whether a connected car screen shows it as a banner, and the sheet's message there too.
    bool allowInCar() const { return allowInCar_; }
    void setAllowInCar(bool allow) { allowInCar_ = allow; }
    virtual bool allowMessageInCar() const { return false; }
    // What a car banner of the item plays; none by default.
    virtual std::shared_ptr<HTUISound> sound() const { return nullptr; }

    // Life cycle, as the queue goes through it.
    virtual void willActivate() {}
    virtual void didActivate() {}
    virtual void didFailToActivate() {}
    virtual void willDeactivateForReason(HTAlertItemDeactivationReason) {}
    virtual void didDeactivateForReason(HTAlertItemDeactivationReason) {}
    virtual void _noteDeactivated() {}
    virtual void noteVolumeOrLockPressed() {}
    // The queue marks the item once it has been shown; _didEverActivate answers it from then on.
    void _noteActivated() { didEverActivate_ = true; }
    bool _didEverActivate() const { return didEverActivate_; }
    // The queue marks the item when it takes it away; _didEverDeactivate answers it from then on.
    void _noteDidDeactivate() { didEverDeactivate_ = true; }
    bool _didEverDeactivate() const { return didEverDeactivate_; }

    // A new sheet, filled by configure (first flag: shown locked; second: actions need the passcode).
    std::shared_ptr<PWAlertView> prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(bool locked,
                                                                                              bool requirePasscode);
    // A sheet of the item's sheet class, before configure fills it.
    virtual std::shared_ptr<PWAlertView> newAlertSheet() const { return std::make_shared<PWAlertView>(); }
    // The current sheet; a subclass may build its own and answer it.
    virtual std::shared_ptr<PWAlertView> alertSheet() const { return sheet_; }
    // The controller that presents the current sheet over another controller's view; made once.
    std::shared_ptr<HTAlertItemSheetController> alertController();

    // Ends the item through the queue after one of its buttons was handled, or from code.
    void buttonDismissed();
    void dismiss();
    void dismiss(HTAlertItemDeactivationReason reason);
    // The lock screen's unlock gesture acts on the item.
    virtual void performUnlockAction() {}
    // What the unlock control says while the item waits on the lock screen (none: the default).
    virtual std::optional<std::string> lockLabel() const { return std::nullopt; }
    virtual std::optional<std::string> shortLockLabel() const { return std::nullopt; }

    // The text of the key in the shell's string table "Hearth" (the empty string when it has none).
    static std::string localizedString(const std::string& key);

    // PWAlertViewDelegate: a tap on any button ends the item.
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long) override { buttonDismissed(); }

protected:
    virtual void configureRequirePasscodeForActions(bool locked, bool requirePasscode) { (void)locked, (void)requirePasscode; }
    // Undoes what was set on an earlier sheet before a new one is made.
    virtual void cleanPreviousConfiguration() {}
    std::shared_ptr<PWAlertViewDelegate> asSheetDelegate();

private:
    std::shared_ptr<PWAlertView> sheet_;
    std::shared_ptr<HTAlertItemSheetController> alertController_;
    std::shared_ptr<PWImage> iconImage_;
    bool didEverActivate_ = false;
    bool orderOverHTAlert_ = false;
    bool didEverDeactivate_ = false;
    bool allowInCar_ = false;
};
