/*
 * Declares the alerts shown while a software update is downloaded, verified and installed, as a
 * small class tree over one base item. The base holds the update, the controller and a list of
 * button actions; subclasses fill the sheet in configureRequirePasscodeForActions and set their
 * lock, unlock and dismissal behaviour by overriding small predicates. The install and later
 * prompts both hold a life cycle handler for installing tonight and both carry state for bringing
 * the install alert back after dismissal. The two failure alerts that can be retried share an
 * intermediate class, while the download failure sits directly on the base.
 */
#pragma once

#include "hearthui/HTAlertItem.h"
#include "osupdate/OUTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTSoftwareUpdateVerifyingUpdateAlertViewController;
class FNTimer;
class HTSoftwareUpdateController;
class HTSoftwareUpdateInstallOperationLifeCycleHandler;
class HTSoftwareUpdateInstallOptions;
class OUAutoInstallOperation;

// The underlying type is fixed at 64 bits, and the install alert takes and stores the style as a
// plain std::uint64_t, so the compiler does not stop a value outside these three from being
// passed.
enum HTSoftwareUpdateInstallAlertStyle : std::uint64_t {
    HTSoftwareUpdateInstallAlertStyleAutoDownload = 0,
    HTSoftwareUpdateInstallAlertStyleInstallWithCountdown = 1,
    HTSoftwareUpdateInstallAlertStyleInstallWithoutCountdown = 2,
};
// The result is optional because any 64-bit number can be passed in; callers must handle an empty
// result before using the text.
std::optional<std::string> HTStringFromSoftwareUpdateInstallAlertStyle(std::uint64_t style);

// Where the settings application shows the software update.
inline constexpr const char* kHTSoftwareUpdateSettingsURL = "prefs:root=General&path=SOFTWARE_UPDATE_LINK";

// Every update alert: the update it is about and the controller it reports to.
class HTBaseSoftwareUpdateAlertItem : public HTAlertItem {
public:
    HTBaseSoftwareUpdateAlertItem(std::shared_ptr<OUDescriptor> descriptor, std::shared_ptr<HTSoftwareUpdateController> controller);

    const std::shared_ptr<OUDescriptor>& descriptor() const { return descriptor_; }
    const std::shared_ptr<HTSoftwareUpdateController>& softwareUpdateController() const { return controller_; }
    std::string updateName() const;
    void activateSoftwareUpdateSettingsDisplay();
    void activateDisplayWithURL(const std::string& url);
    // The device model's own text for the key when the table has one, else the key's.
    static std::string modelSpecificLocalizedString(const std::string& key);

    bool forcesModalAlertAppearance() const override { return true; }
    bool shouldShowInLockScreen() const override { return false; }
    bool undimsScreen() const override { return false; }
    // Calls the virtual undimsScreen, so a subclass that overrides undimsScreen changes the
    // unlocking answer too. The install alert does so; override both if the two must differ.
    bool unlocksScreen() const override { return undimsScreen(); }
    // The default is to go away on lock. The install prompt, the retry failures, the available
    // alert and the verifying alert override this with false, while the later prompt and the
    // download failure keep it.
    bool dismissOnLock() const override { return true; }
    // The install, later and retry failure items override this again. An override replaces this
    // version, so it must call it if the base step is still wanted.
    void willDeactivateForReason(HTAlertItemDeactivationReason reason) override;

protected:
    // The sheet's buttons run the action kept at their index.
    void addButton(const std::string& title, std::function<void()> action);
    // Actions are found by button index, so the list has to match the buttons on the current
    // sheet. If two old actions stayed behind when a sheet is rebuilt, index 0 would still run the
    // old first action.
    void forgetButtonActions() { buttonActions_.clear(); }
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;
    // Gives a strong pointer. An action that captures it and is stored in buttonActions_ keeps
    // this item alive until the actions are forgotten.
    std::shared_ptr<HTBaseSoftwareUpdateAlertItem> selfItem();

private:
    // Both references are strong, so the update and the controller live at least as long as the
    // alert does.
    std::shared_ptr<OUDescriptor> descriptor_;
    std::shared_ptr<HTSoftwareUpdateController> controller_;
    // The position in this vector is the button index reported by the sheet; reordering entries
    // would attach actions to the wrong buttons.
    std::vector<std::function<void()>> buttonActions_;
};

// The prompt to install a downloaded update: announcing an automatic download, counting down ten
// seconds to install, or without a countdown; install now, later (tonight) or remind me later.
class HTSoftwareUpdateInstallAlertItem : public HTBaseSoftwareUpdateAlertItem {
public:
    HTSoftwareUpdateInstallAlertItem(std::shared_ptr<OUDescriptor> descriptor, std::uint64_t style,
                                     std::shared_ptr<HTSoftwareUpdateController> controller,
                                     std::shared_ptr<OUAutoInstallOperation> operation,
                                     std::shared_ptr<HTSoftwareUpdateInstallOptions> options);
    ~HTSoftwareUpdateInstallAlertItem() override;

    std::uint64_t style() const { return style_; }
    const std::shared_ptr<HTSoftwareUpdateInstallOptions>& installOptions() const { return options_; }
    // Returned by value, so the caller shares ownership of the operation. The class has no field
    // of its own for it; the wrapper in handler_ is what the item keeps.
    std::shared_ptr<OUAutoInstallOperation> tryTonightOperation() const;
    const std::shared_ptr<HTSoftwareUpdateInstallOperationLifeCycleHandler>& _tryTonightOperationWrapper() const { return handler_; }
    unsigned timeLeftUntilInstall() const { return timeLeft_; }
    bool choseInstallTonight() const { return choseInstallTonight_; }
    std::string description() const override;

    // Depends on the style: 1, the countdown, gives true, while 0 and 2 give false and the prompt
    // stays off the lock screen. A countdown goes on by itself, so it has to be visible on a
    // locked device.
    bool shouldShowInLockScreen() const override { return style_ == HTSoftwareUpdateInstallAlertStyleInstallWithCountdown; }
    // Also decides unlocksScreen, which the base class derives from this answer.
    bool undimsScreen() const override;
    // Locking leaves the prompt in place, which a running countdown needs in order to finish.
    bool dismissOnLock() const override { return false; }
    // Together with the next override this rules out dismissal by the menu button and from the
    // lock screen, so the user answers through the choices offered.
    bool allowMenuButtonDismissal() const override { return false; }
    bool allowLockScreenDismissal() const override { return false; }
    std::optional<std::string> lockLabel() const override;
    std::optional<std::string> shortLockLabel() const override;
    void performUnlockAction() override;
    void willPresentAlertView(const std::shared_ptr<PWAlertView>& sheet) override;
    void willDeactivateForReason(HTAlertItemDeactivationReason reason) override;
    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    void _setTryTonightOperation(std::shared_ptr<OUAutoInstallOperation> operation);
    void _scheduleInstallAlertRepopOnDismissWithReason(std::optional<std::string> reason);
    void _countdownTimerFired();
    void _updateBodyTextForCountdown();
    // The flag separates an install begun by the countdown running out from one the user asked
    // for.
    void _installUpdateNowFromTimer(bool fromTimer);
    void _clearCountdownTimer();
    void laterAction();
    void showInstallTonightPrompt();

    std::uint64_t style_;
    std::shared_ptr<HTSoftwareUpdateInstallOptions> options_;
    bool choseInstallTonight_ = false;
    bool scheduleRepopOnDismiss_ = false;
    // The reason arrives as an optional but is kept as a plain string, so an absent reason and an
    // empty one look the same here. scheduleRepopOnDismiss_ is what tells whether a repop was
    // requested.
    std::string repopReason_;
    std::shared_ptr<FNTimer> countdownTimer_;
    // Seconds remaining. The type is unsigned, so taking one from 0 would wrap to a huge number
    // instead of going negative; check for 0 before counting down.
    unsigned timeLeft_ = 10;
    // Held by shared pointer so that it can be handed to the later prompt, whose constructor takes
    // the same type, and outlive this alert.
    std::shared_ptr<HTSoftwareUpdateInstallOperationLifeCycleHandler> handler_;
};

// Names the tonight window and offers installing in it, or being reminded later.
class HTSoftwareUpdateInstallLaterAlertItem : public HTBaseSoftwareUpdateAlertItem {
public:
    HTSoftwareUpdateInstallLaterAlertItem(std::shared_ptr<OUDescriptor> descriptor,
                                          std::shared_ptr<HTSoftwareUpdateController> controller,
                                          std::shared_ptr<HTSoftwareUpdateInstallOperationLifeCycleHandler> handler);

    const std::shared_ptr<HTSoftwareUpdateInstallOperationLifeCycleHandler>& tryTonightOperationLifeCycleHandler() const { return handler_; }
    bool choseInstallTonight() const { return choseInstallTonight_; }
    // Neither the menu button nor the lock screen can dismiss it, but unlike the install prompt it
    // keeps the base default of going away on lock.
    bool allowMenuButtonDismissal() const override { return false; }
    bool allowLockScreenDismissal() const override { return false; }
    void willDeactivateForReason(HTAlertItemDeactivationReason reason) override;
    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    void _scheduleInstallAlertRepopOnDismissWithReason(std::optional<std::string> reason);

    // Shared with whoever passed it in, so the handler stays valid here even after the alert that
    // supplied it is gone.
    std::shared_ptr<HTSoftwareUpdateInstallOperationLifeCycleHandler> handler_;
    std::string repopReason_;
    bool choseInstallTonight_ = false;
    bool scheduleRepopOnDismiss_ = false;
};

// A failure to install that offers to retry; dismissed without a choice it re-pops the install alert.
class HTBaseSoftwareUpdateInstallFailureAlertItem : public HTBaseSoftwareUpdateAlertItem {
public:
    using HTBaseSoftwareUpdateAlertItem::HTBaseSoftwareUpdateAlertItem;

    bool actionTaken() const { return actionTaken_; }
    // Must be set once the user has chosen something; while it is false, a dismissal counts as no
    // choice.
    void setActionTaken(bool taken) { actionTaken_ = taken; }
    bool allowInSetup() const override { return true; }
    // Stays through a lock, and with the two overrides below it also shows on the lock screen and
    // comes back after locking, so a failure is not lost when the device locks.
    bool dismissOnLock() const override { return false; }
    bool reappearsAfterLock() const override { return true; }
    bool shouldShowInLockScreen() const override { return true; }
    bool allowMenuButtonDismissal() const override { return false; }
    void willDeactivateForReason(HTAlertItemDeactivationReason reason) override;

protected:
    // Remind me later (cancel) and retry, unless shown locked.
    void addRetryButtons(bool locked);
    // Hook for choosing the repop delay. The default false applies to the verification failure;
    // the unable to install alert answers from its disk space flag.
    virtual bool repopsAfterAWeek() const { return false; }

private:
    bool actionTaken_ = false;
};

// Tells the user that installing failed, with the error as detail. Supply the error before the
// sheet is configured, since error_ is empty until setError is called.
class HTSoftwareUpdateUnableToInstallAlertItem : public HTBaseSoftwareUpdateInstallFailureAlertItem {
public:
    using HTBaseSoftwareUpdateInstallFailureAlertItem::HTBaseSoftwareUpdateInstallFailureAlertItem;

    const std::optional<OUError>& error() const { return error_; }
    void setError(OUError error) { error_ = std::move(error); }
    bool unableToInstallDueToInsufficientDiskSpace() const { return insufficientDiskSpace_; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
    // True only when space ran out. With the flag at its initial false the shorter, default repop
    // applies.
    bool repopsAfterAWeek() const override { return insufficientDiskSpace_; }

private:
    void buildDefaultSheet(std::optional<std::string> body, bool locked);

    std::optional<OUError> error_;
    // Has no public setter, unlike the error, so only this class can change it.
    bool insufficientDiskSpace_ = false;
};

// Carries no error object, so its text can draw only on the update itself. It inherits the retry
// and lock behaviour and the default repop delay.
class HTSoftwareUpdateVerificationFailedAlertItem : public HTBaseSoftwareUpdateInstallFailureAlertItem {
public:
    using HTBaseSoftwareUpdateInstallFailureAlertItem::HTBaseSoftwareUpdateInstallFailureAlertItem;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
};

// Derives from the plain base and not the retry failure class, so it has no actionTaken flag and
// no repop hook, stays off the lock screen and goes away on lock.
class HTSoftwareUpdateDownloadFailedAlertItem : public HTBaseSoftwareUpdateAlertItem {
public:
    using HTBaseSoftwareUpdateAlertItem::HTBaseSoftwareUpdateAlertItem;

    const std::optional<OUError>& error() const { return error_; }
    void setError(OUError error) { error_ = std::move(error); }
    bool allowInSetup() const override { return true; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::optional<OUError> error_;
};

// An update the user never heard of could not be downloaded automatically.
class HTSoftwareUpdateAvailableAlertItem : public HTBaseSoftwareUpdateAlertItem {
public:
    using HTBaseSoftwareUpdateAlertItem::HTBaseSoftwareUpdateAlertItem;

    // Not dismissed by locking, yet still hidden from the lock screen by the base default, so it
    // has to reappear after unlocking to be seen again.
    bool dismissOnLock() const override { return false; }
    bool reappearsAfterUnlock() const override { return true; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
};

// Shown, without buttons, while the manager prepares the installation.
class HTSoftwareUpdateVerifyingUpdateAlertItem : public HTBaseSoftwareUpdateAlertItem {
public:
    using HTBaseSoftwareUpdateAlertItem::HTBaseSoftwareUpdateAlertItem;

    bool dismissOnLock() const override { return false; }
    bool reappearsAfterUnlock() const override { return true; }
    bool reappearsAfterLock() const override { return true; }
    bool shouldShowInLockScreen() const override { return true; }
    bool allowMenuButtonDismissal() const override { return false; }
    bool allowInSetup() const override { return true; }
    // With menu button dismissal refused and no buttons to press, the user has no way past this
    // alert; code has to take it down when preparation ends.
    bool behavesSuperModally() const override { return true; }
    bool dismissesAutomatically() const override { return true; }

    // What the alert shows: the spinner beside its line.
    const std::shared_ptr<HTSoftwareUpdateVerifyingUpdateAlertViewController>& activityViewController() const
    {
        return activityViewController_;
    }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    // Null until it is created, so callers of the accessor must allow for an empty pointer.
    std::shared_ptr<HTSoftwareUpdateVerifyingUpdateAlertViewController> activityViewController_;
};
