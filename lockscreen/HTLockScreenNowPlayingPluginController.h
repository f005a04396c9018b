#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class FNNotificationObservation;
class HTLockScreenViewController;
class HTMediaController;
class PXPersistentTimer;

inline constexpr const char* HTLockScreenNowPlayingPluginBundleName = "NowPlayingArtLockScreen";

// Shows the now-playing plug-in, and the lock screen's media controls with it, while media plays
// or an application's media activity runs; after a pause both stay 480 s before they go, and go
// at once when playback simply stops or the paused application ends its activity. Main thread.
class HTLockScreenNowPlayingPluginController : public FNObject {
public:
    static constexpr double kDelayedDisableInterval = 480;

    static std::shared_ptr<HTLockScreenNowPlayingPluginController>
    withLockScreenViewControllerMediaController(const std::shared_ptr<HTLockScreenViewController>& viewController,
                                                std::shared_ptr<HTMediaController> mediaController);
    HTLockScreenNowPlayingPluginController(const std::shared_ptr<HTLockScreenViewController>& viewController,
                                           std::shared_ptr<HTMediaController> mediaController);
    ~HTLockScreenNowPlayingPluginController() override;

    bool isNowPlayingPluginActive() const;
    void invalidateDisableTimer();
    const std::shared_ptr<PXPersistentTimer>& disableTimer() const { return disableTimer_; }

    void _updateNowPlayingPlugin();

private:
    void _enableNowPlayingPlugin();
    void _disableNowPlayingPlugin();
    void _startDisableTimer();

    // Weak: the lock screen owns this controller.
    std::weak_ptr<HTLockScreenViewController> viewController_;
    const std::shared_ptr<HTMediaController> mediaController_;
    std::shared_ptr<PXPersistentTimer> disableTimer_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
