/*
 * Answers launch-image requests from an application's stored snapshots and, failing that, with a
 * plain white bitmap of the wanted size. The asynchronous and the time-out entry points share one
 * manifest lookup, but the asynchronous one stops there while the other goes on to draw. Direct
 * generation skips the lookup. Both drawing paths end in one function, which keeps its latest
 * bitmap under the mutex; the opacity question is answered by comparing pointers with that bitmap.
 */
#include "framekeep/FKLaunchImageProvider.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKLaunchStateRequest.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest launch screen drawn, per side in pixels: a request from outside cannot make the
// service allocate without bound.
constexpr double kLargestGeneratedSide = 8192;

// The first test asks whether the optional holds a value, not what the value is: NO means no such
// image, none means the manifest has to be read.
std::shared_ptr<TZBitmap> storedLaunchImage(const FKApplicationLaunchCompatibilityInfo& info, const FKLaunchStateRequest& request)
{
    // Taps ask again and again of a manifest this process wrote and left alone: its record answers.
    if (FKApplicationSnapshotManifest::writtenManifestLacksGeneratedLaunchImage(info.bundleIdentifier(), request.sceneID,
                                                                                request.referenceSize))
        return nullptr;
    FKApplicationSnapshotPredicate generated;
    generated.contentTypeMask = 1u << FKApplicationSnapshot::kContentTypeGeneratedLaunchImage;
    generated.referenceSize = request.referenceSize;
    FKApplicationSnapshotManifest manifest(info.bundleIdentifier());
    auto found = manifest.snapshotsForGroupIDMatchingPredicate(request.sceneID, generated);
    // The request's orientation first, any other after it.
    std::stable_partition(found.begin(), found.end(), [&request](const auto& snapshot) {
        // Stable, so each half keeps the manifest's order: orientations 3, 1, 4, 1 asked for 1
        // become 1, 1, 3, 4.
        return snapshot->interfaceOrientation() == request.interfaceOrientation;
    });
    // A snapshot that yields no image is passed over for the next one.
    for (const auto& snapshot : found)
        if (auto image = snapshot->imageForInterfaceOrientation(request.interfaceOrientation))
            return image;
    return nullptr;
}

} // namespace

std::shared_ptr<FKLaunchImageProvider> FKLaunchImageProvider::sharedInstance()
{
    static FNProcessWide<FKLaunchImageProvider> shared;
    return shared.get();
}

void FKLaunchImageProvider::launchImageForApplicationWithCompatibilityInfoLaunchRequestCompletionHandler(
    const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info, const std::shared_ptr<FKLaunchStateRequest>& request,
    CompletionHandler handler)
{
    if (!handler)
        return;
    // The block shares ownership of both arguments, so they outlive the caller. Null ones still
    // reach the handler, as a null image.
    FNQueue::global()->async([info, request, handler] {
        handler(info && request ? storedLaunchImage(*info, *request) : nullptr);
    });
}

std::shared_ptr<TZBitmap> FKLaunchImageProvider::launchImageForApplicationWithCompatibilityInfoLaunchRequestTimeout(
    const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info, const std::shared_ptr<FKLaunchStateRequest>& request,
    double timeout)
{
    if (!info || !request || !info->launchInterfaceIdentifier())
        return nullptr;
    // The set time is compared, not waited for. This comes before the lookup, so too short a
    // time-out yields nothing even when an image is stored.
    if (generationTime() > timeout) {
        FNLog("Launch image of %@ not generated within %.1f s", FNLogQuoted(info->bundleIdentifier()), timeout);
        return nullptr;
    }
    if (auto stored = storedLaunchImage(*info, *request))
        return stored;
    return launchScreenOfSize(request->referenceSize);
}

std::shared_ptr<TZBitmap> FKLaunchImageProvider::generateLaunchImageForRequest(const std::shared_ptr<FKLaunchStateRequest>& request)
{
    if (!request)
        return nullptr;
    FNSize size = request->referenceSize;
    // Each side takes the smaller value: reference 1024 x 768 with natural 320 x 768 gives 320 x
    // 768. Unless both natural sides are positive, the reference size stands alone.
    if (request->naturalSize.width > 0 && request->naturalSize.height > 0)
        size = {std::min(size.width, request->naturalSize.width), std::min(size.height, request->naturalSize.height)};
    return launchScreenOfSize(size);
}

std::shared_ptr<TZBitmap> FKLaunchImageProvider::launchScreenOfSize(FNSize size)
{
    auto screen = PWScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1.0;
    const double width = std::round(size.width * scale), height = std::round(size.height * scale);
    // Written as a negated range so that NaN, which fails every comparison, is refused too; the
    // conversions to std::size_t below rely on that.
    if (!(width >= 1 && height >= 1 && width <= kLargestGeneratedSide && height <= kLargestGeneratedSide))
        return nullptr;
    // Held through the drawing, so threads asking for one size at once share a single bitmap.
    std::lock_guard lock(mutex_);
    if (latestGenerated_ && latestGenerated_->width() == std::size_t(width) && latestGenerated_->height() == std::size_t(height))
        return latestGenerated_;
    auto image = TZBitmap::create(std::size_t(width), std::size_t(height));
    if (!image)
        return nullptr;
    image->fillRect(FNRect::make(0, 0, width, height), 0xffffffff);
    latestGenerated_ = image;
    return image;
}

bool FKLaunchImageProvider::isGeneratedOpaqueImage(const std::shared_ptr<TZBitmap>& image)
{
    std::lock_guard lock(mutex_);
    // The null test matters before anything is drawn, when latestGenerated_ is null as well. An
    // earlier bitmap since replaced by another size answers false.
    return image && image == latestGenerated_;
}
