#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class FKApplicationLaunchCompatibilityInfo;
class FKLaunchStateRequest;
class TZBitmap;

// The service's maker of launch images. It answers from the launch images it generated before
// (content type 1 in the application's manifest) for the request's scene, size and orientation,
// on a background queue; nothing when it has none.
class FKLaunchImageProvider : public FNObject {
public:
    using CompletionHandler = std::function<void(std::shared_ptr<TZBitmap> image)>;

    static std::shared_ptr<FKLaunchImageProvider> sharedInstance();

    // The handler runs once, on a background queue.
    void launchImageForApplicationWithCompatibilityInfoLaunchRequestCompletionHandler(
        const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info, const std::shared_ptr<FKLaunchStateRequest>& request,
        CompletionHandler handler);
};
