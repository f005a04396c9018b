/*
 * Turns a picture taken of a scene into a snapshot that carries the scene's group, size,
 * orientation, expiration and status bar look. The result has no pixels yet and is not in the
 * manifest's list; the image and the listing are added by
 * generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage.
 */
#include "framekeep/FKApplicationSnapshotManifest.h"

#include "foundation/FNDate.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKStatusBarSettings.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "toolkit/PWScreen.h"

namespace {

// A picture that is neither full screen nor named is only good for a short while.
constexpr double kShortLivedSnapshotInterval = 480;

} // namespace

std::optional<std::string> FKApplicationSnapshotManifest::normalizeSnapshotName(const std::optional<std::string>& name)
{
    // An empty name counts as no name, so both give an unnamed snapshot.
    if (!name || name->empty())
        return std::nullopt;
    std::string normalized = *name;
    // "Home.png" becomes "Home", while a bare ".png" is kept because cutting it would leave an
    // empty name.
    if (normalized.size() > 4 && normalized.ends_with(".png"))
        normalized.resize(normalized.size() - 4);
    return normalized;
}

std::shared_ptr<FKApplicationSnapshot>
FKApplicationSnapshotManifest::createSnapshotForSceneSnapshotWithName(const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot,
                                                                      const std::optional<std::string>& name) const
{
    const auto context = sceneSnapshot ? sceneSnapshot->context() : nullptr;
    auto scene = context ? SHSceneManager::sharedInstance()->sceneWithIdentifier(context->sceneID()) : nullptr;
    // Without a context, or once the manager no longer knows the scene, there is no group to file
    // the picture under.
    if (!scene)
        return nullptr;
    auto snapshot = createSnapshotWithGroupID(scene->identifier());
    snapshot->setName(normalizeSnapshotName(name));
    const auto& settings = context->settings();
    const int orientation = settings ? settings->interfaceOrientation() : 1;
    // Anything outside 1 to 4 becomes 1, since readManifest skips entries with other orientations.
    snapshot->setInterfaceOrientation(orientation < 1 || orientation > 4 ? 1 : orientation);
    snapshot->setReferenceSize(context->frame().size);
    snapshot->setImageScale(context->scale());
    snapshot->setImageOpaque(context->isOpaque());
    FNSize displaySize = scene->display() ? scene->display()->referenceBounds().size : FNSize{};
    if (displaySize.width <= 0 || displaySize.height <= 0)
        displaySize = PWScreen::mainScreen()->_referenceBounds().size;
    snapshot->setFullScreen(settings && settings->frame().size == displaySize);
    snapshot->setContentType(FKApplicationSnapshot::kContentTypeApplication);
    std::optional<double> expiration = context->expirationDate();
    // Reads the full-screen flag and the name set above. The earlier limit wins: an expiration 60
    // seconds away stays, one 3600 seconds away is cut to 480, and a missing one becomes 480.
    if (!snapshot->isFullScreen() && !snapshot->name()) {
        const double latest = FNDate::now().timeIntervalSinceReferenceDate + kShortLivedSnapshotInterval;
        if (!expiration || *expiration > latest)
            expiration = latest;
    }
    snapshot->setExpirationDate(expiration);
    if (const auto client = scene->clientSettings()) {
        auto statusBar = std::make_shared<FKMutableStatusBarSettings>();
        statusBar->setHidden(client->statusBarHidden());
        statusBar->setStyle(client->statusBarStyle());
        snapshot->setStatusBarSettings(std::move(statusBar));
        snapshot->setCompatibilityMode(client->compatibilityMode());
        snapshot->setBackgroundStyle(client->backgroundStyle());
    }
    return snapshot;
}
