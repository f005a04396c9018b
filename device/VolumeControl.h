#pragma once

#include "device/HTVolumeButtonRepeat.h"
#include "foundation/FNObject.h"

#include <memory>
#include <set>
#include <string>

class FNNotification;
class FNNotificationObservation;
class FNTimer;
class HTVolumeHUDView;
struct GRKeyEvent;

inline constexpr const char* HTVolumeControlAllCategoriesHidden = "AllCategoriesHidden";

// The volume buttons when nothing else takes them: steps the active audio category, repeats while
// a button is held, shows the volume HUD for the user's own changes, and carries the shell's side
// of the European listening limit. Observes the audio system's volume and limit changes. Main thread.
class VolumeControl : public FNObject {
public:
    static std::shared_ptr<VolumeControl> sharedVolumeControl();
    VolumeControl();
    ~VolumeControl() override;

    void handleVolumeEvent(const GRKeyEvent& event);
    void increaseVolume();
    void decreaseVolume();
    void cancelVolumeEvent();

    float volume() const;
    float volumeStepUp() const;
    float volumeStepDown() const;
    bool headphonesPresent() const;
    void toggleMute();
    float getMediaVolume() const;
    void setMediaVolume(float volume);

    void addAlwaysHiddenCategory(const std::string& category);
    void removeAlwaysHiddenCategory(const std::string& category);
    void clearAlwaysHiddenCategories() { alwaysHiddenCategories_.clear(); }
    const std::set<std::string>& alwaysHiddenCategories() const { return alwaysHiddenCategories_; }
    void hideVolumeHUDIfVisible();
    std::shared_ptr<HTVolumeHUDView> volumeHUDForCurrentCategory() const;
    // The category of the volume HUD last presented; empty before the first.
    const std::string& lastDisplayedCategory() const { return lastDisplayedCategory_; }
    void sendEUVolumeLimitAcknowledgementIfNecessary();

    static int _volumeModeForCategory(const std::string& category);

private:
    void _changeVolumeBy(float delta);
    void _effectiveVolumeChanged(const std::shared_ptr<FNNotification>& notification);
    bool _HUDIsDisplayableForCategory(const std::string& category) const;
    bool _isCategoryAlwaysHidden(const std::string& category) const;
    bool _isMusicPlayingSomewhere() const;
    void _presentVolumeHUDWithModeVolume(int mode, float volume);
    std::shared_ptr<HTVolumeHUDView> _volumeHUDViewWithModeVolume(int mode, float volume) const;
    bool _isVolumeHUDVisible() const;
    bool _isVolumeHUDVisibleOrFading() const;
    bool _turnOnScreenIfNecessaryForEULimit(bool fromChange);
    void _userAcknowledgedEUEnforcement();
    void _initializeEUVolumeLimits();
    void _registerForAQSystemControllerNotifications();
    void _unregisterForAQSystemControllerNotifications();

    bool volumeUpButtonIsDown_ = false;
    bool volumeDownButtonIsDown_ = false;
    int numberOfVolumeDecreasesSinceDownButtonDown_ = 0;
    int mode_ = 0;
    std::set<std::string> alwaysHiddenCategories_;
    std::string lastDisplayedCategory_;
    std::string lastEventCategory_;
    bool hudHandledLastVolumeChange_ = false;
    bool lastVolumeChangedWasBlocked_ = false;
    bool euDevice_ = false;
    float euVolumeLimit_ = 1.0f;
    bool euVolumeLimitEnforced_ = false;
    HTVolumeButtonRepeat repeat_;
    std::shared_ptr<FNNotificationObservation> observations_[4];
};
