#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class FKApplicationLaunchCompatibilityInfo;
class FKLaunchStateRequest;
class TZBitmap;

// The service's maker of launch images. It answers from the launch images it generated before
// (content type 1 in the application's manifest) for the request's scene, size and orientation,
// on a background queue; nothing when it has none. Asked to generate, it draws the application's
// launch interface when it has none stored: an empty launch screen, white, of the request's size
// at the main screen's scale. How long a generation takes is the simulated service's own
// (0 s unless told); a caller that waits less gets nothing. The launch screen of a size is the same
// every time, so the latest one drawn is kept and given again; callers only read it.
class FKLaunchImageProvider : public FNObject {
public:
    using CompletionHandler = std::function<void(std::shared_ptr<TZBitmap> image)>;

    static std::shared_ptr<FKLaunchImageProvider> sharedInstance();

    // The handler runs once, on a background queue.
    void launchImageForApplicationWithCompatibilityInfoLaunchRequestCompletionHandler(
        const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info, const std::shared_ptr<FKLaunchStateRequest>& request,
        CompletionHandler handler);
    // The stored or generated launch image, on the caller's thread; nothing for an application
    // without a launch interface, or when generating takes longer than the time-out.
    std::shared_ptr<TZBitmap> launchImageForApplicationWithCompatibilityInfoLaunchRequestTimeout(
        const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info, const std::shared_ptr<FKLaunchStateRequest>& request,
        double timeout);

    // Draws the launch screen of the request anew, fitting both its reference and its natural
    // size, at the main screen's scale; nothing for a size out of bounds.
    std::shared_ptr<TZBitmap> generateLaunchImageForRequest(const std::shared_ptr<FKLaunchStateRequest>& request);

    // Whether the image is one this provider generated: a plain opaque fill, nothing to read for
    // transparency.
    bool isGeneratedOpaqueImage(const std::shared_ptr<TZBitmap>& image);

    double generationTime() const { return generationTime_.load(); }
    void setGenerationTime(double seconds) { generationTime_.store(seconds); }

private:
    std::shared_ptr<TZBitmap> launchScreenOfSize(FNSize size);

    std::atomic<double> generationTime_{0};
    std::mutex mutex_;
    std::shared_ptr<TZBitmap> latestGenerated_;
};
