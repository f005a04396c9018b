/*
 * Declares the controller that ties the greeting overlay to the lock screen, with the cycle's
 * timing and its state. Notifications, appearance callbacks and the screen-off switch change a few
 * flags, and these flags decide whether the timer runs. The full language order stays as it was
 * read, while a working copy shrinks and is reordered as the greetings pass. The language guesses
 * only influence that working copy.
 */
#pragma once

#include "foundation/FNValue.h"
#include "lockscreen/HTLockOverlayViewController.h"
#include "lockscreen/HTLockScreenStewardView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class HTLockScreenViewController;
class HTStewardRegulatoryInfoViewController;
class HTStewardWiFiScanner;

// The welcome overlay over the lock screen of a device not yet set up: greets in one language
// after another (the likely ones first, from the carrier's country and the Wi-Fi countries
// nearby), and offers the slide in the same language. Main thread.
class HTLockScreenStewardViewController : public HTLockOverlayViewController, public HTLockScreenStewardViewDelegate {
public:
    // Must stay longer than two fades, or a step would begin before the last greeting is fully
    // visible.
    static constexpr double kCycleInterval = 4.0;
    static constexpr double kFadeDuration = 1.0;
    // Shorter than a full interval, so the logo gives way soon after the boot logo has gone.
    static constexpr double kFirstStepAfterLogo = 1.5;
    static constexpr double kIdleTimerDuration = 30.0;

    // Create the controller here: the strings, the observers and the carrier guess are set up
    // after construction, once a shared pointer exists.
    static std::shared_ptr<HTLockScreenStewardViewController>
    initWithLockScreenViewController(const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController);
    ~HTLockScreenStewardViewController() override;

    // The "Configure" text of the language on screen.
    std::string slideToUnlockText() const;
    // Turning the screen off stops the cycle; turning it on resumes it unless the boot logo shows,
    // and restarts the idle timer in either case.
    void setInScreenOffMode(bool screenOff);
    // May be called when nothing is running; it then changes nothing.
    void stopCyclingLocalizedStrings();

    std::shared_ptr<HTLockScreenViewController> lockScreenViewController() const { return lockScreenViewController_.lock(); }
    bool isShowingBootLogo() const { return showingBootLogo_; }
    // Decides the logo of a view made later by loadView.
    bool startsWithBlackBackground() const { return startsWithBlackBackground_; }
    bool cyclingLabels() const { return cyclingLabels_; }
    bool viewVisible() const { return viewVisible_; }
    const FNValue& localizedStrings() const { return localizedStrings_; }
    const std::vector<std::string>& stringsOrdering() const { return stringsOrdering_; }
    const std::vector<std::string>& currentStringsOrdering() const { return currentStringsOrdering_; }
    std::uint32_t currentStringIndex() const { return currentStringIndex_; }
    // The language on screen (none before the strings are read).
    std::optional<std::string> currentLanguage() const;
    const std::optional<std::string>& telephonyPrimaryLanguage() const { return telephonyPrimaryLanguage_; }
    const std::optional<std::string>& wifiPrimaryLanguage() const { return wifiPrimaryLanguage_; }
    bool shouldResetOrderingOnNextCycle() const { return shouldResetOrderingOnNextCycle_; }
    const std::shared_ptr<HTStewardRegulatoryInfoViewController>& regulatoryInfoViewController() const
    {
        return regulatoryInfoViewController_;
    }
    const std::shared_ptr<HTStewardWiFiScanner>& wifiScanner() const { return wifiScanner_; }
    std::shared_ptr<HTLockScreenStewardView> stewardView() const;

    // The language guess (HTLockScreenStewardViewController+Languages.cpp).
    void _fetchLanguageFromTelephony();
    void _startWifiScan();
    void _cancelWifiScan();
    // No value means the scan brought no answer, and the earlier guess is kept.
    void _updateWifiPrimaryLanguageFromGuessedCountries(const std::optional<std::vector<std::string>>& countries);
    std::vector<std::string> _importantLanguageIdentifiers() const;

    // HTLockScreenStewardViewDelegate
    void stewardViewDidChangeToStyle(HTLockScreenStewardView& view, unsigned style) override;
    // Required by the delegate interface; taps on the overlay itself do nothing here.
    void handleTapGestureFromView(HTUILockOverlayView&) override {}
    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void _infoButtonTapped();
    void _regulatoryInfoButtonTapped();
    // Keeps the screen lit longer while the welcome shows.
    void _restartIdleTimer();

private:
    void _readStrings();
    void _didShowBootSetupLogo();
    void _didHideBootSetupLogo();
    void _noteLogoVisible(bool visible);
    void _removeAllHiddenReasons();
    void _transitionFromFakeBootLogoToWelcomeStrings();
    void _startCyclingLocalizedStrings();
    // Does nothing unless the view is visible and no cycle is running.
    void _startCyclingLocalizedStringsWithDelay(double delay);
    void _cycleTimerDidFire();
    void _setGreetingShown(bool shown);
    // Pass true to show the first language at once, false when a fade will bring up the text.
    void _resetDisplayedLocalizedStringsImmediately(bool immediately);
    void _updateDisplayedStrings();
    static bool _colorMapAsksForBlack();

    // Starts as an empty dictionary, so lookups find no greeting when the strings can't be read.
    FNValue localizedStrings_ = FNValue::dictionary();
    // The order from the strings file, limited to languages with a greeting; not changed after
    // _readStrings.
    std::vector<std::string> stringsOrdering_;
    // What is left of the current pass, with the likely languages in front after a reset.
    std::vector<std::string> currentStringsOrdering_;
    // Index into currentStringsOrdering_, not into the full order; reset to 0 whenever the working
    // copy is rebuilt.
    std::uint32_t currentStringIndex_ = 0;
    std::shared_ptr<FNTimer> stringCycleTimer_;
    // True exactly while stringCycleTimer_ is scheduled; the two change together.
    bool cyclingLabels_ = false;
    bool viewVisible_ = false;
    bool showingBootLogo_ = false;
    bool startsWithBlackBackground_ = false;
    // Set when a Wi-Fi guess arrives during the cycle, and cleared by the next reset.
    bool shouldResetOrderingOnNextCycle_ = false;
    bool inScreenOffMode_ = false;
    std::optional<std::string> telephonyPrimaryLanguage_;
    std::optional<std::string> wifiPrimaryLanguage_;
    // Set while the page is open; the info button uses it to choose between opening and closing.
    std::shared_ptr<HTStewardRegulatoryInfoViewController> regulatoryInfoViewController_;
    std::shared_ptr<HTStewardWiFiScanner> wifiScanner_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    // Weak, so this overlay doesn't keep the lock screen alive; each use has to check for null.
    std::weak_ptr<HTLockScreenViewController> lockScreenViewController_;
};
