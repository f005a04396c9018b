#include "framekeep/FKLaunchImageProvider.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKLaunchStateRequest.h"

#include <algorithm>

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
    FNQueue::global()->async([info, request, handler] {
        std::shared_ptr<TZBitmap> image;
        if (info && request) {
            FKApplicationSnapshotPredicate generated;
            generated.contentTypeMask = 1u << 1;
            generated.referenceSize = request->referenceSize;
            FKApplicationSnapshotManifest manifest(info->bundleIdentifier());
            auto found = manifest.snapshotsForGroupIDMatchingPredicate(request->sceneID, generated);
            // The request's orientation first, any other after it.
            std::stable_partition(found.begin(), found.end(), [&request](const auto& snapshot) {
                return snapshot->interfaceOrientation() == request->interfaceOrientation;
            });
            for (const auto& snapshot : found)
                if ((image = snapshot->imageForInterfaceOrientation(request->interfaceOrientation)))
                    break;
        }
        handler(std::move(image));
    });
}
