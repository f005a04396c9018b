/*
 * Gives the software update tests a fixture that boots the demo shell, plays the part of the
 * update manager and reads back what the shell did. Stored defaults are written before the boot;
 * bootShell() fills in standard ones if a test has not, reloads the logger and starts the shell.
 * After that, downloads go through the shared simulated manager, while alerts, reminder, log and
 * badge are read from the shell's shared objects. The helpers that use the controller need a
 * booted shell.
 */
#pragma once

#include "softwareupdate/HTAutoInstallOperation+Hearth.h"
#include "softwareupdate/HTSoftwareUpdateAlertItems.h"
#include "softwareupdate/HTSoftwareUpdateController.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSettingsDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWDateFormatterCache.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "login/HTUserSessionController.h"
#include "osupdate/OUSimulatedManager.h"
#include "power/PXPersistentTimer.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSoftwareUpdateSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"
#include "tandem/TDSleepForAutoSu.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWAlertView.h"

// The software update on a booted demo device, its manager driven as the device would drive it.

inline std::shared_ptr<OUDescriptor> htUpdateTestDescriptor()
{
    // A new object with the same values comes back from each call, so two downloads in one test
    // describe the same update without sharing a descriptor.
    return std::make_shared<OUDescriptor>("Kestra 2.1", "2.1", "21A100", "These are the terms.");
}

inline std::string htUpdateTestDeviceVersion()
{
    // Uses the same form as the stored last version, for example 5.0.1:9A405, so the two can be
    // compared directly.
    return DQCopyAnswer("ProductVersion").stringValue() + ":" + DQCopyAnswer("BuildVersion").stringValue();
}

// 2027-01-01, the virtual clock's first day, is a Friday; the demo device keeps London time (GMT
// in winter).
inline FNDate htUpdateTestAt(int day, int hour, int minute = 0)
{
    // Days count from 0, so day 3 is 4 January: 1798761600 + 3 * 86400 + 9 * 3600 = 1799053200 for
    // 09:00. The result is plain GMT arithmetic without any summer time.
    return FNDate::withTimeIntervalSince1970(1798761600.0 + day * 86400.0 + hour * 3600.0 + minute * 60.0);
}

class HTSoftwareUpdateShellTest : public HTShellTestCase {
protected:
    std::shared_ptr<OUSimulatedManager> manager() { return OUSimulatedManager::sharedInstance(); }
    // Null until the shell has created its controller; bootShell() checks for that.
    std::shared_ptr<HTSoftwareUpdateController> controller() { return HTSoftwareUpdateController::sharedInstanceIfExists(); }
    std::shared_ptr<HTAlertItemsController> alerts() { return HTAlertItemsController::sharedInstance(); }
    template <typename T> std::shared_ptr<T> shown()
    {
        // Gives the first matching item, or null when there is none, so tests can assert on
        // presence and absence alike.
        auto items = alerts()->alertItemsOfClass<T>();
        return items.empty() ? nullptr : std::static_pointer_cast<T>(items.front());
    }
    // The shell's stored defaults before it starts: the version it knows, if any a stored flow
    // state, and other entries.
    void storeBeforeBoot(FNValue state, FNValue version = FNValue(),
                         std::initializer_list<std::pair<const std::string, FNValue>> extras = {})
    {
        // The logging entry is needed by logged(), and bootShell() also takes it as the sign that
        // a test has already stored its defaults.
        FNValue defaults = FNValue::dictionary({{"DontLockEver", true}, {"HTSoftwareUpdateLogging", true}});
        // Extras come after the two standard entries and can replace them, but before the version
        // and the state, which win over an extra of the same key.
        for (const auto& [key, value] : extras)
            defaults.set(key, value);
        // Without a version the device's own is stored, so an ordinary boot does not look like the
        // first start of a new system.
        defaults.set("HTSoftwareUpdateLastOSVersion", version.isNull() ? FNValue(htUpdateTestDeviceVersion()) : version);
        if (!state.isNull())
            defaults.set("HTSoftwareUpdateState", state);
        writePlist("/home/Library/Preferences/com.varnel.hearth.plist", defaults);
    }
    void bootShell()
    {
        // Defaults a test has prepared must not be overwritten. The existence check comes first,
        // so a missing file is not read.
        if (!device_.exists("/home/Library/Preferences/com.varnel.hearth.plist") ||
            device_.read("/home/Library/Preferences/com.varnel.hearth.plist").find("HTSoftwareUpdateLogging") == std::string::npos)
            storeBeforeBoot(FNValue());
        // The logger is reloaded before the boot, so that messages written during start-up already
        // reach the log file.
        HTSoftwareUpdateLogger::sharedInstance()->reloadFromDefaults();
        boot();
        runTransitions();
        ASSERT_TRUE(controller());
    }
    // A download the user starts and the manager finishes.
    void downloadManually(std::shared_ptr<OUDescriptor> descriptor = htUpdateTestDescriptor())
    {
        // The false marks the download as started by the user; the tests pass true for an
        // automatic one.
        manager()->startDownload(std::move(descriptor), OUDownloadMetadata{false, 0});
        manager()->finishDownload();
        runUntilIdle();
    }
    // Presses the sheet's button with that text, as a finger on it does.
    void press(const std::shared_ptr<HTAlertItem>& item, const std::string& key)
    {
        ASSERT_TRUE(item);
        auto sheet = item->alertSheet();
        ASSERT_TRUE(sheet);
        // Buttons are found by their localized title, so tests do not depend on the order of the
        // buttons.
        const std::string title = HTAlertItem::localizedString(key);
        for (long index = 0; index < sheet->numberOfButtons(); ++index)
            if (sheet->buttonTitleAtIndex(index) == title) {
                // Dismissing without animation still starts transitions, and these are run before
                // the caller looks at the outcome.
                sheet->dismissWithClickedButtonIndexAnimated(index, false);
                runTransitions();
                return;
            }
        FAIL() << "no button " << key;
    }
    std::optional<FNDate> reminderDate()
    {
        // A timer that has fired or been cancelled may still be held, so an invalid one counts as
        // no reminder.
        const auto& timer = controller()->installTimer();
        if (!timer || !timer->isValid())
            return std::nullopt;
        return timer->fireDate();
    }
    bool logged(const std::string& text)
    {
        const std::string path = "/Library/Logs/Hearth/HTSoftwareUpdateLog.log";
        // A log that does not exist yet means the text was not logged. The search covers the whole
        // file, so it tells whether a message was written, not when.
        return device_.exists(path) && device_.read(path).find(text) != std::string::npos;
    }
    FNValue storedState() { return HTDefaults::localDefaults()->softwareUpdateDefaults()->softwareUpdateState(); }
    std::shared_ptr<HTApplication> settingsApp()
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Preferences");
    }
};

