#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class GWUIAnimationFactory;
class HTWallpaperController;
class PWColor;

// Keeps the home-screen style requests of each application at the two application priorities,
// and applies those of the application in the main display's primary role whenever any changes.
class HTWallpaperControllerCoordinator : public FNObject {
public:
    explicit HTWallpaperControllerCoordinator(const std::shared_ptr<HTWallpaperController>& controller);

    bool setHomescreenStyleForBundleIDPriorityAnimationFactory(HTWallpaperStyle style,
                                                              const std::optional<std::string>& bundleID, int priority,
                                                              const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool setHomescreenStyleTransitionStateForBundleIDPriorityAnimationFactory(
        HTWallpaperStyleTransitionState state, const std::optional<std::string>& bundleID, int priority,
        const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool removeHomescreenStyleForBundleIDPriorityAnimationFactory(const std::optional<std::string>& bundleID,
                                                                 int priority,
                                                                 const std::shared_ptr<GWUIAnimationFactory>& factory);

    // The identifiers of the main display's layout, and the one in the primary role, as the layout
    // answers them.
    struct Layout {
        std::vector<std::string> identifiers;
        std::optional<std::string> primary;
    };
    static std::function<Layout()>& layoutProvider();
    // The background colour each application's main scene is hosted over (black unless the
    // application is translucent; none then), as last set.
    const std::map<std::string, std::shared_ptr<PWColor>>& defaultBackgroundColorsWhileHosting() const
    {
        return backgroundColors_;
    }

    // Whether a style request of the application stands at that priority (application or
    // application animation).
    bool hasHomescreenStyleForBundleIDPriority(const std::string& bundleID, int priority) const;

    std::string description() const override;

private:
    bool update(const std::optional<std::string>& bundleID, int priority,
                const std::optional<HTWallpaperStyleTransitionState>& state,
                const std::shared_ptr<GWUIAnimationFactory>& factory);
    bool reconcile(const std::string& modifiedBundleID, const std::shared_ptr<GWUIAnimationFactory>& factory);

    std::map<std::string, std::shared_ptr<class HTWallpaperStyleTransitionStateWrapper>> bundleIDToApplicationTransitionStates_;
    std::map<std::string, std::shared_ptr<class HTWallpaperStyleTransitionStateWrapper>>
        bundleIDToApplicationAnimationTransitionStates_;
    std::map<std::string, std::shared_ptr<PWColor>> backgroundColors_;
    // Each application's style request, at its priority.
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTWallpaperControllerCoordinator", [this](FNHoldReport& report) {
            for (const auto& [bundleID, state] : bundleIDToApplicationTransitionStates_)
                report.add("home screen style", "Application", bundleID);
            for (const auto& [bundleID, state] : bundleIDToApplicationAnimationTransitionStates_)
                report.add("home screen style", "ApplicationAnimation", bundleID);
        });
    std::weak_ptr<HTWallpaperController> controller_;
};
