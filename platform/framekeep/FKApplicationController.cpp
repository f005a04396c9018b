/*
 * Draws launch screens ahead of time, files them as generated snapshots in the applications'
 * manifests, and deletes them again. The calling thread works out the launch requests; deleting,
 * drawing and saving are handed to manifest transactions, which keep their manifest alive by
 * capturing it. Refreshing deletes the old generated images and makes the new ones inside one
 * transaction per application. The pass for applications without images runs on the manifests'
 * queue, picks the ones lacking any and passes them to the same refresh. Old images are found by
 * content type, so snapshots of other types in the same manifest stay.
 */
#include "framekeep/FKApplicationController.h"

#include "foundation/FNFileManager.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKLaunchImageProvider.h"
#include "framekeep/FKLaunchStateRequest.h"
#include "framekeep/FKSnapshotDataProvider.h"
#include "framekeep/FKStatusBarSettings.h"
#include "stagehand/SHApplicationInfo.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWScreen.h"

#include <atomic>
#include <set>

namespace {

// The drawn launch screen, handed to the manifest as a data provider hands a snapshot.
class FKGeneratedLaunchScreenProvider : public FKSnapshotDataProvider {
public:
    // Wraps a bitmap that is already drawn, so fetchImage does no work and hands out the same one
    // at each call.
    FKGeneratedLaunchScreenProvider(std::shared_ptr<TZBitmap> image, double scale) : image_(std::move(image))
    {
        context_->setScale(scale);
    }
    std::shared_ptr<FKSnapshotDataProviderContext> context() const override { return context_; }
    std::shared_ptr<TZBitmap> fetchImage() override { return image_; }

private:
    const std::shared_ptr<TZBitmap> image_;
    // Made by its initializer before the constructor body runs, which is what lets the body set
    // the scale on it.
    const std::shared_ptr<FKSnapshotDataProviderContext> context_ = std::make_shared<FKSnapshotDataProviderContext>();
};

// Calls the block the first time it is asked to, from whichever thread that is.
class FKFirstImageNotice {
public:
    explicit FKFirstImageNotice(FKApplicationController::Completion block) : block_(std::move(block)) {}
    // May be called once per saved image and once more at the end; calls after the first do
    // nothing.
    void fire()
    {
        // exchange returns the old value, so of several threads arriving together just one sees
        // false and runs the block. An empty block is allowed and simply skipped.
        if (!fired_.exchange(true) && block_)
            block_();
    }

private:
    const FKApplicationController::Completion block_;
    std::atomic<bool> fired_{false};
};

// Predicates select by one bit per content type: type 1 gives 1u << 1, which is 2.
constexpr std::uint32_t kFKGeneratedLaunchImageMask = 1u << FKApplicationSnapshot::kContentTypeGeneratedLaunchImage;

} // namespace

FKApplicationController::Requests
FKApplicationController::launchRequestsForApplicationWithCompatibilityInfo(const std::shared_ptr<SHApplicationInfo>& application,
                                                                           const std::shared_ptr<FKApplicationLaunchCompatibilityInfo>& info)
{
    // Without an application or a main screen the list is empty and nothing gets drawn.
    auto screen = PWScreen::mainScreen();
    if (!application || !screen)
        return {};
    // Natural and reference size are equal here, which later marks the snapshot as full screen.
    // Fields not set here, such as the orientation and the status bar state, keep the request's
    // own defaults.
    auto request = std::make_shared<FKLaunchStateRequest>();
    request->sceneID = application->bundleIdentifier();
    request->referenceSize = screen->_referenceBounds().size;
    request->naturalSize = request->referenceSize;
    request->launchInterfaceIdentifier = info ? info->launchInterfaceIdentifier() : std::nullopt;
    return {request};
}

void FKApplicationController::_captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(const Infos& applications,
                                                                                          Completion firstImageIsReady)
{
    // Applications are matched by bundle identifier, not by pointer, so a caller may pass other
    // info objects for the same application. Entries of the subclass's list must not be null; null
    // entries in the argument are skipped.
    std::set<std::string> handled;
    for (const auto& application : _allApplicationsFilteredBySystemByFramekeep(false, true))
        handled.insert(application->bundleIdentifier());
    // Shared by the save callbacks and the closing block, so whichever comes first runs the
    // completion and the rest find it spent.
    auto notice = std::make_shared<FKFirstImageNotice>(std::move(firstImageIsReady));
    auto self = std::static_pointer_cast<FKApplicationController>(shared_from_this());
    std::shared_ptr<FKApplicationSnapshotManifest> lastManifest;
    for (const auto& application : applications) {
        if (!application || !handled.count(application->bundleIdentifier()))
            continue;
        auto info = FKApplicationLaunchCompatibilityInfo::_compatibilityInfoForAppInfo(application);
        // Asked for on the calling thread; the transaction works on this copy of the list.
        const Requests requests = launchRequestsForApplicationWithCompatibilityInfo(application, info);
        auto manifest = std::make_shared<FKApplicationSnapshotManifest>(application->bundleIdentifier());
        lastManifest = manifest;
        manifest->beginSnapshotAccessTransactionCompletion(
            [manifest, requests, notice] {
                // Has to come before the loop: the new snapshots get the same content type and
                // would be deleted with the old ones.
                manifest->deleteSnapshotsUsingPredicateBuilder(
                    [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kFKGeneratedLaunchImageMask; });
                const auto provider = FKLaunchImageProvider::sharedInstance();
                auto screen = PWScreen::mainScreen();
                const double scale = screen ? screen->scale() : 1.0;
                for (const auto& request : requests) {
                    auto image = provider->generateLaunchImageForRequest(request);
                    if (!image)
                        continue;
                    // The group is the request's sceneID, by default the bundle identifier.
                    // _captureLaunchImagesForApplicationsWithoutAny looks in the bundle
                    // identifier's group, so an image filed under another sceneID does not count
                    // there. The reference size is in points: 1170 pixels at scale 3 become 390.
                    auto snapshot = manifest->createSnapshotWithGroupID(request->sceneID);
                    // Filed under the size it shows, so a layout of that size finds it.
                    snapshot->setReferenceSize({image->width() / scale, image->height() / scale});
                    snapshot->setInterfaceOrientation(request->interfaceOrientation);
                    snapshot->setContentType(FKApplicationSnapshot::kContentTypeGeneratedLaunchImage);
                    snapshot->setName(FKApplicationSnapshotManifest::normalizeSnapshotName(request->launchInterfaceIdentifier));
                    snapshot->setScheme(request->urlSchemeName);
                    // State 2 gives (200, false), state 0 gives (0, true) and state 1 gives (0,
                    // false).
                    snapshot->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(
                        request->statusBarState == 2 ? 200 : 0, request->statusBarState == 0));
                    snapshot->setFullScreen(request->naturalSize == request->referenceSize);
                    FKGeneratedLaunchScreenProvider drawn(image, scale);
                    // The notice hangs on the save callback, not the generate one, so the
                    // completion finds an image already written.
                    manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(
                        snapshot, drawn, true, nullptr, [notice](const auto&) { notice->fire(); });
                }
            },
            nullptr);
    }
    // Behind every transaction above on the same queue: nothing to make still finishes.
    if (lastManifest)
        lastManifest->beginSnapshotAccessTransactionCompletion(nullptr, [notice] { notice->fire(); });
    else
        FKApplicationSnapshotManifest::accessQueue()->async([notice] { notice->fire(); });
}

void FKApplicationController::_captureLaunchImagesForApplicationsWithoutAny()
{
    auto self = std::static_pointer_cast<FKApplicationController>(shared_from_this());
    // The manifests are read on their own queue, behind work queued earlier, so images still being
    // made by that work are not taken for missing.
    FKApplicationSnapshotManifest::accessQueue()->async([self] {
        FKApplicationSnapshotPredicate generated;
        generated.contentTypeMask = kFKGeneratedLaunchImageMask;
        Infos missing;
        for (const auto& application : self->_allApplicationsFilteredBySystemByFramekeep(false, true)) {
            const FKApplicationSnapshotManifest manifest(application->bundleIdentifier());
            // Readability is checked first, so an unreadable manifest is never judged to have no
            // images, which would lead to a refresh.
            if (manifest.isReadable() && manifest.snapshotsForGroupIDMatchingPredicate(application->bundleIdentifier(), generated).empty())
                missing.push_back(application);
        }
        if (!missing.empty())
            self->_captureOrUpdateLaunchImagesForApplicationsFirstImageIsReady(missing, nullptr);
    });
}

void FKApplicationController::_removeCachedLaunchImagesForApplicationsForgettingApps(const Infos& applications, bool forgetting)
{
    for (const auto& application : applications) {
        if (!application)
            continue;
        auto manifest = std::make_shared<FKApplicationSnapshotManifest>(application->bundleIdentifier());
        // Deletion and folder removal are split between the transaction and its completion,
        // because the folder may go only after the manifest has been written.
        manifest->beginSnapshotAccessTransactionCompletion(
            [manifest] {
                manifest->deleteSnapshotsUsingPredicateBuilder(
                    [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kFKGeneratedLaunchImageMask; });
            },
            // After the manifest is written; a folder whose manifest could not be read is kept.
            [manifest, forgetting] {
                // One remaining snapshot of another content type is enough to keep the folder.
                // Once the folder is gone, the manifest's snapshots are forgotten as well, so that
                // it does not go on listing them.
                if (forgetting && manifest->isReadable() && manifest->allSnapshots().empty()) {
                    FNFileManager::defaultManager()->removeItemAtPath(manifest->containerPath());
                    manifest->_forgetAllSnapshots();
                }
            });
    }
}
