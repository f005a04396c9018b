#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

class FKApplicationLaunchCompatibilityInfo;
class FKLaunchStateRequest;
class SHApplicationInfo;

// The service's keeper of generated launch images: it makes them ahead of time for the
// applications its subclass hands it, one per launch request, into each application's manifest
// (content type 1, on the manifests' queue), and removes them again. A subclass picks the
// applications and may adjust the requests to its layouts.
class FKApplicationController : public FNObject {
public:
    using Completion = std::function<void()>;
    using Infos = std::vector<std::shared_ptr<SHApplicationInfo>>;
    using Requests = std::vector<std::shared_ptr<FKLaunchStateRequest>>;

    // The applications the service makes launch images for, optionally only system ones and only
    // those with launch storyboards. Any thread.
    virtual Infos _allApplicationsFilteredBySystemByFramekeep(bool bySystem, bool byFramekeep) = 0;
    // The launches to make images for: here the main scene, portrait, at the main screen's size.
    virtual Requests launchRequestsForApplicationWithCompatibilityInfo(const std::shared_ptr<SHApplicationInfo>& application,
                                                                       const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info);

protected:
    // Replaces the generated launch images of those of the applications the service handles
    // (storyboard ones) with new ones for their launch requests. The block runs once, on the
    // manifests' queue, when the first image is written (or when there was none to make).
    void _captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(const Infos& applications, Completion firstImageIsReady);
    // Makes, on the manifests' queue, the launch images of the applications the service handles
    // that have none yet (those installed before the service started), so that no first launch
    // waits for one. A manifest that cannot be read is left alone.
    void _captureLaunchImagesForApplicationsWithoutAny();
    // Deletes the applications' generated launch images; forgetting them also drops the folder
    // when nothing else is left in it.
    void _removeCachedLaunchImagesForApplicationsForgettingApps(const Infos& applications, bool forgetting);
};
