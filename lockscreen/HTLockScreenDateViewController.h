#pragma once

#include "device/HTDateTimeOverrideObserver.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTFLockScreenDateView;
class PWColor;
class _PWLegibilitySettings;

// Keeps the lock screen's big clock on the current minute through the precise minute clock, or
// frozen on the date-time controller's override date, and lets its owner stop the updates while
// the lock screen is away. Observes the date-time caches, the backlight and the text size.
// Main thread.
class HTLockScreenDateViewController : public PWViewController, public HTDateTimeOverrideObserver {
public:
    HTLockScreenDateViewController();
    ~HTLockScreenDateViewController() override;

    // Loads the view.
    std::shared_ptr<HTFLockScreenDateView> dateView();
    std::shared_ptr<HTFLockScreenDateView> dateViewIfExists() const;
    bool isDateHidden() const;
    void setDateHidden(bool hidden);
    void setContentAlphaWithDateVisible(double alpha, bool dateVisible);
    void setCustomSubtitleTextWithColor(const std::optional<std::string>& text, const std::shared_ptr<PWColor>& color);

    bool disablesUpdates() const { return disablesUpdates_; }
    void setDisablesUpdates(bool disables);
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) { legibilitySettings_ = settings; }
    // Whether minute updates are registered with the precise clock.
    bool isRegisteredForMinuteUpdates() const { return timerToken_.has_value(); }

    // PWViewController
    void loadView() override;
    void willMoveToParentViewController(const std::shared_ptr<PWViewController>& parent) override;
    // Releasing the view gives the minute updates back.
    void setView(const std::shared_ptr<PWView>& view) override;

    // HTDateTimeOverrideObserver
    void controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                 const std::optional<FNDate>& previousOverrideDate) override;

private:
    void _startUpdateTimer();
    void _stopUpdateTimer();
    void _updateView();
    void _updateFormat();
    void _backlightChanged();

    std::optional<unsigned> timerToken_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    bool disablesUpdates_ = false;
};
