#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class GXImage;
class HTSceneManagerCoordinator;
class HTScreenshotManager;
class PWScreen;
class SHSDisplay;
class _HTDefaultScreenshotProvider;
class _HTScreenshotPersistenceCoordinator;

// Answers which screens a screenshot takes.
class HTScreenshotManagerDataSourceProtocol {
public:
    virtual ~HTScreenshotManagerDataSourceProtocol() = default;
    virtual std::vector<std::shared_ptr<PWScreen>>
    screenshotManagerDefaultScreensToScreenshot(const std::shared_ptr<HTScreenshotManager>& manager) = 0;
};

// Takes a screenshot of every eligible screen at once (the home-and-lock chord): each captured
// screen flashes white, its image is saved to the photo library, and its foreground applications
// are told; one shutter sound plays for the batch. A batch is refused while the previous one's
// images are still being written. Main thread.
class HTScreenshotManager : public FNObject {
public:
    using Images = std::map<std::shared_ptr<SHSDisplay>, std::shared_ptr<GXImage>>;
    static constexpr unsigned kScreenshotCapability = 17;
    static constexpr unsigned kShutterSound = 1108;

    explicit HTScreenshotManager(std::shared_ptr<HTScreenshotManagerDataSourceProtocol> dataSource);
    HTScreenshotManager(std::shared_ptr<HTScreenshotManagerDataSourceProtocol> dataSource,
                        std::shared_ptr<_HTScreenshotPersistenceCoordinator> persistenceCoordinator,
                        std::shared_ptr<HTSceneManagerCoordinator> sceneManagerCoordinator);

    void saveScreenshots();
    void saveScreenshotsWithCompletion(std::function<void(const Images&)> completion);
    const std::shared_ptr<_HTScreenshotPersistenceCoordinator>& persistenceCoordinator() const { return persistenceCoordinator_; }

    std::vector<std::shared_ptr<_HTDefaultScreenshotProvider>> _fetchEligibleScreenshotProvidersForSnapshotting();
    std::shared_ptr<_HTDefaultScreenshotProvider> _providerForScreen(const std::shared_ptr<PWScreen>& screen);

private:
    const std::shared_ptr<HTScreenshotManagerDataSourceProtocol> dataSource_;
    const std::shared_ptr<_HTScreenshotPersistenceCoordinator> persistenceCoordinator_;
    const std::shared_ptr<HTSceneManagerCoordinator> sceneManagerCoordinator_;
    std::map<std::shared_ptr<PWScreen>, std::shared_ptr<_HTDefaultScreenshotProvider>> providers_;
};

// The main screen, then the car screen while one is connected.
class HTScreenshotManagerDataSource : public FNObject, public HTScreenshotManagerDataSourceProtocol {
public:
    // HTScreenshotManagerDataSourceProtocol
    std::vector<std::shared_ptr<PWScreen>>
    screenshotManagerDefaultScreensToScreenshot(const std::shared_ptr<HTScreenshotManager>& manager) override;
};
