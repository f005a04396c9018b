#pragma once

#include "core/HTWindowLevelRange.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "stagehand/SHSceneMonitorDelegate.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FNNotificationObservation;
class HTWindowHideRequest;
class HTWindowHideState;
class PWScreen;
class PWWindow;

// Tracks every shell window on the main screen and, while contexts ask (an alert showing the
// wallpaper through itself, the voice assistant), hides those whose level lies strictly inside
// the union of the asked ranges, giving each its own alpha back when the asking ends. The
// keyboard's scene is hidden the same way, by hosting it into a hidden view. Main thread only.
class HTWindowHidingManager : public FNObject, public SHSceneMonitorDelegate {
public:
    HTWindowHidingManager();
    ~HTWindowHidingManager() override;

    // Makes the shared manager if needed.
    static void start();
    static std::shared_ptr<HTWindowHidingManager> sharedInstance();
    static std::shared_ptr<HTWindowHidingManager> sharedInstanceIfExists();
    static void resetForTesting();

    void startHidingWindowsExclusivelyFromLevelToLevelForContextReason(float fromLevel, float toLevel,
                                                                      const std::shared_ptr<FNObject>& context,
                                                                      const std::string& reason);
    void stopHidingWindowsForContext(const std::shared_ptr<FNObject>& context);
    // How other subsystems change a shell window's alpha while hiding may be in force.
    void setAlphaForWindow(double alpha, const std::shared_ptr<PWWindow>& window);

    HTWindowLevelRange hideRange() const { return hideRange_; }
    std::string dumpHidingState() const;
    std::string dumpKnownWindows() const;

    // SHSceneMonitorDelegate
    void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(SHSceneMonitor& monitor,
                                                                    const std::shared_ptr<SHSSettingsDiff>& diff,
                                                                    const std::shared_ptr<SHSceneSettings>& previous) override;

private:
    struct TrackedWindow {
        std::weak_ptr<PWWindow> window;
        const PWWindow* identity;
        std::shared_ptr<HTWindowHideState> state;
    };

    void _setUp();
    void _noteWindowOnScreen(const std::shared_ptr<PWWindow>& window, const std::shared_ptr<PWScreen>& screen);
    void _captureWindow(const std::shared_ptr<PWWindow>& window);
    void _releaseWindow(const std::shared_ptr<PWWindow>& window);
    void _recomputeHideRange();
    void _adjustWindowsForActiveHideRange();
    void _adjustKeyboard();
    bool _isCovered(const PWWindow& window) const;
    TrackedWindow* _trackedWindow(const PWWindow* window);
    void _dropDeadWindows();
    void _reportHolds(FNHoldReport& report) const;

    std::vector<std::pair<std::shared_ptr<FNObject>, std::shared_ptr<HTWindowHideRequest>>> hidingContextMap_;
    std::vector<TrackedWindow> windowStateMap_;
    HTWindowLevelRange hideRange_ = HTWindowLevelRangeEmpty();
    std::shared_ptr<SHSceneMonitor> keyboardMonitor_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    // Each context asking for hiding holds it, by the reason it gave.
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTWindowHidingManager", [this](FNHoldReport& report) { _reportHolds(report); });
};
