#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class SHScene;
class SHSceneManager;
class SHSceneMonitorDelegate;
class SHSceneSettings;

// Watches the scene of one identifier for a view that shows it: tells its delegate when such a
// scene is created or destroyed, when its host changes its settings, when its client commits
// them (the effective settings) and when its client publishes new client settings. Main thread only.
class SHSceneMonitor : public FNObject {
public:
    // The shared scene manager's scene without a manager.
    explicit SHSceneMonitor(std::string sceneIdentifier, std::shared_ptr<SHSceneManager> manager = nullptr);
    ~SHSceneMonitor() override;

    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    // The scene while it exists and the monitor is valid.
    std::shared_ptr<SHScene> scene() const;
    // What the client committed last; nil without a scene or before its first commit.
    std::shared_ptr<SHSceneSettings> effectiveSceneSettings() const;

    // Held weakly.
    std::shared_ptr<SHSceneMonitorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SHSceneMonitorDelegate>& delegate) { delegate_ = delegate; }

    // Stops watching for good; the delegate hears nothing more.
    void invalidate();
    bool isValid() const { return watcher_ != nullptr; }

    std::string description() const override;

private:
    class Watcher;

    const std::string sceneIdentifier_;
    const std::shared_ptr<SHSceneManager> manager_;
    std::shared_ptr<Watcher> watcher_;
    std::weak_ptr<SHSceneMonitorDelegate> delegate_;
};
