#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "stagehand/SHSDisplayLayoutMonitor.h"
#include "toolkit/_PWSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNQueue;
class KLSHitTestRegion;

// What the touch-region manager needs of the event-routing service: setting a display's hit-test
// regions.
class HTHitTestRegionSink {
public:
    virtual ~HTHitTestRegionSink() = default;
    virtual void setHitTestRegionsForDisplay(const std::vector<std::shared_ptr<KLSHitTestRegion>>& regions,
                                             const std::string& displayIdentifier) = 0;
};

// The thin interface to the event-routing service's hit-test regions.
class HTKeelsonServicesInterface : public HTHitTestRegionSink {
public:
    void setHitTestRegionsForDisplay(const std::vector<std::shared_ptr<KLSHitTestRegion>>& regions,
                                     const std::string& displayIdentifier) override;
};

// Keeps the event-routing service's hit-test regions of the main display in step with its
// split-screen layout: one region per visible application scene, whose exclusive part leaves out
// a strip along every edge that borders another scene, so that a gesture starting in the gap
// reaches the shell. It observes the main display's layout monitor and sends a set only when it
// differs from the last one sent. Everything runs on its serial queue "HTTouchRegionManager", but
// for the main thread's memory of the scenes it last handed over: the same scenes again, with the
// buffer tunable unchanged since, would give the same regions, so the queue is not woken for them.
class HTTouchRegionManager : public FNObject, public SHSDisplayLayoutMonitorObserver, public _PWSettingsKeyObserver {
public:
    explicit HTTouchRegionManager(std::shared_ptr<HTHitTestRegionSink> interface);
    ~HTTouchRegionManager() override;

    // Made once, near the end of launch, observing the main display's monitor.
    static std::shared_ptr<HTTouchRegionManager> sharedInstance();

    std::shared_ptr<SHSDisplayLayoutMonitor> displayLayoutMonitor() const;
    void setDisplayLayoutMonitor(const std::shared_ptr<SHSDisplayLayoutMonitor>& monitor);
    float touchRegionBuffer() const;
    const std::shared_ptr<FNQueue>& queue() const { return queue_; }

    // The strips along the edges between scenes, and the regions of the scenes.
    std::vector<FNRect> _calculateTouchRegionsFromSceneRects(const std::vector<FNRect>& sceneRects) const;
    std::vector<std::shared_ptr<KLSHitTestRegion>> _calculateHitTestRegionsFromSceneRects(
        const std::vector<FNRect>& sceneRects) const;

    // SHSDisplayLayoutMonitorObserver
    void layoutMonitorDidUpdateDisplayLayoutWithContext(const std::shared_ptr<SHSDisplayLayoutMonitor>& monitor,
                                                        const SHSDisplayLayout& layout,
                                                        const std::shared_ptr<FNObject>& context) override;

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

private:
    void _queue_handleDisplayLayoutUpdateWithSceneRectsForDisplay(const std::vector<FNRect>& sceneRects,
                                                                  const std::string& displayIdentifier);
    void _queue_handleHitTestRegionUpdateForDisplay(std::vector<std::shared_ptr<KLSHitTestRegion>> regions,
                                                    const std::string& displayIdentifier);

    // The scenes last handed to the queue, on the main thread; forgotten when the buffer changes.
    struct HandedOver {
        std::vector<FNRect> sceneRects;
        std::string displayIdentifier;
    };
    std::optional<HandedOver> handedOver_;
    std::shared_ptr<_PWSettingsKeyObserverForwarder> bufferObserver_;
    const std::shared_ptr<FNQueue> queue_;
    std::shared_ptr<HTHitTestRegionSink> queue_interface_;
    std::vector<std::shared_ptr<KLSHitTestRegion>> queue_hitTestRegions_;
    std::shared_ptr<SHSDisplayLayoutMonitor> queue_displayLayoutMonitor_;
};
