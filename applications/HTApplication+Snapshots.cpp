#include "applications/HTApplication.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTSceneSnapshotDataProvider.h"
#include "applications/HTSnapshotDataProviderContext.h"
#include "applications/HTUIImageDataProvider.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNFormat.h"
#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKStatusBarSettings.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace {

// Content types, as mask bits: scene content, generated launch image, static launch image.
constexpr std::uint32_t kSnapshotSceneContentMask = 1u << 0;
constexpr std::uint32_t kSnapshotLaunchImagesMask = (1u << 1) | (1u << 2);
constexpr std::uint32_t kSnapshotGeneratedLaunchImageMask = 1u << 1;
constexpr const char* kSnapshotDefaultLaunchImageBaseName = "Default";
// The switcher's smaller copy of a full-screen picture.
constexpr const char* kDownscaledVariantID = "downscaled";

void logSnapshotLine(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "FKSnapshotLog", line);
}

// The display's bounds in points; the main screen's for a display that does not say.
FNRect snapshotDisplayBounds(const std::shared_ptr<SHSDisplay>& display)
{
    if (display && display->referenceBounds().size.width > 0 && display->referenceBounds().size.height > 0)
        return display->referenceBounds();
    return PWScreen::mainScreen()->_referenceBounds();
}

std::shared_ptr<TZBitmap> snapshotImageFromFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    auto data = FNDataWithContentsOfFile(path);
    return data ? TZCreateBitmapFromPNGData(*data) : nullptr;
}

// Removes every file below the folder, at any depth, whose name is not kept.
void removeFilesBelowExcept(const std::string& folder, const std::set<std::string>& kept)
{
    const auto files = FNFileManager::defaultManager();
    const auto names = files->contentsOfDirectoryAtPath(folder);
    if (!names)
        return;
    for (const auto& name : *names) {
        const std::string path = FNPathByAppendingComponent(folder, name);
        bool directory = false;
        if (!files->fileExistsAtPath(path, &directory))
            continue;
        if (directory)
            removeFilesBelowExcept(path, kept);
        else if (!kept.contains(name))
            files->removeItemAtPath(path);
    }
}

// Status-bar states of a snapshot as mask bits: hidden, visible, double height.
constexpr std::uint32_t kSnapshotStatusBarDoubleHeightBit = 1u << 2;

std::uint32_t snapshotStatusBarStateBit(const FKApplicationSnapshot& snapshot)
{
    const auto& settings = snapshot.statusBarSettings();
    if (!settings)
        return 1u << 1;
    if (settings->isHidden())
        return 1u << 0;
    return PWStatusBar::isDoubleHeightStyle(settings->style()) ? kSnapshotStatusBarDoubleHeightBit : 1u << 1;
}

// The orientation and its opposite, as mask bits.
std::uint32_t snapshotOrientationPairMask(int orientation)
{
    return (orientation == 3 || orientation == 4) ? (1u << 3) | (1u << 4) : (1u << 1) | (1u << 2);
}

// Each comparison: negative when the first sorts first.
int snapshotCompareByList(const std::optional<std::string>& a, const std::optional<std::string>& b,
                          const std::vector<std::optional<std::string>>& list)
{
    for (const auto& entry : list) {
        if (a == entry || b == entry)
            return a == b ? 0 : (a == entry ? -1 : 1);
    }
    if (!a != !b)
        return !a ? -1 : 1;
    return 0;
}

int snapshotCompareOrientationMasks(std::uint32_t a, std::uint32_t b, std::uint32_t wanted)
{
    if ((a | b) & wanted) {
        if ((a & wanted) == (b & wanted))
            return 0;
        return (a & wanted) ? -1 : 1;
    }
    constexpr std::uint32_t portrait = 1u << 1;
    if (wanted & portrait)
        return 0;
    if (bool(a & portrait) != bool(b & portrait))
        return (a & portrait) ? -1 : 1;
    return 0;
}

int snapshotCompareScales(double a, double b, double wanted)
{
    auto equal = [](float x, float y) { return std::fabs(x - y) < 1e-4f; };
    const bool aWanted = equal(float(a), float(wanted)), bWanted = equal(float(b), float(wanted));
    if (aWanted || bWanted)
        return aWanted == bWanted ? 0 : (aWanted ? -1 : 1);
    if (equal(float(a), float(b)))
        return 0;
    if (a > wanted && b > wanted)
        return a < b ? -1 : 1;
    return a > b ? -1 : 1;
}

// Dotted versions compared numerically, missing parts as 0.
int snapshotCompareVersionStrings(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        long x = 0, y = 0;
        while (i < a.size() && a[i] != '.')
            x = x * 10 + (std::isdigit(static_cast<unsigned char>(a[i])) ? a[i] - '0' : 0), ++i;
        while (j < b.size() && b[j] != '.')
            y = y * 10 + (std::isdigit(static_cast<unsigned char>(b[j])) ? b[j] - '0' : 0), ++j;
        if (x != y)
            return x < y ? -1 : 1;
        ++i, ++j;
    }
    return 0;
}

int snapshotCompareRequiredVersions(const std::string& a, const std::string& b, const std::string& wanted)
{
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    if (wanted.empty())
        return -snapshotCompareVersionStrings(a, b);
    const bool aAbove = snapshotCompareVersionStrings(a, wanted) > 0, bAbove = snapshotCompareVersionStrings(b, wanted) > 0;
    if (aAbove != bAbove)
        return aAbove ? 1 : -1;
    return aAbove ? snapshotCompareVersionStrings(a, b) : -snapshotCompareVersionStrings(a, b);
}

} // namespace

const std::shared_ptr<FKApplicationSnapshotManifest>& HTApplication::_snapshotManifest() const
{
    if (!snapshotManifest_)
        snapshotManifest_ = std::make_shared<FKApplicationSnapshotManifest>(bundleIdentifier_);
    return snapshotManifest_;
}

std::shared_ptr<FKApplicationSnapshot> HTApplication::defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale, int orientation) const
{
    const std::uint32_t mask = _shouldUseSnapshotForAppLaunchIfPossible() ? ~0u : kSnapshotLaunchImagesMask;
    for (const auto& snapshot :
         snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
             imageName, sceneID, size, scale, mask, ~0u, orientation == 0 ? 1 : orientation))
        if (snapshot->isValid())
            return snapshot;
    return nullptr;
}

std::vector<std::shared_ptr<FKApplicationSnapshot>>
HTApplication::snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale,
    std::uint32_t contentTypeMask, std::uint32_t statusBarStateMask, int orientation) const
{
    FN_ASSERT(!sceneID.empty(), "Scene ID argument is required for getting a snapshot image.");
    std::vector<std::optional<std::string>> preferred;
    if (auto name = _normalizeSnapshotName(_defaultPNGNameUsingFallbacksForSceneID(sceneID)))
        preferred.push_back(name);
    if (auto name = _normalizeSnapshotName(imageName); name && std::find(preferred.begin(), preferred.end(), name) == preferred.end())
        preferred.push_back(name);
    FKApplicationSnapshotPredicate predicate;
    predicate.contentTypeMask = contentTypeMask;
    predicate.referenceSize = size;
    auto snapshots = _snapshotManifest()->snapshotsForGroupIDMatchingPredicate(sceneID, predicate);
    std::erase_if(snapshots, [statusBarStateMask](const auto& snapshot) {
        return !(snapshotStatusBarStateBit(*snapshot) & statusBarStateMask);
    });
    // A double-height bar prefers double-height pictures only when the caller accepts them.
    const auto request = effectiveStatusBarStyleRequest();
    const std::uint32_t sortingMask = request && request->isDoubleHeight() && (statusBarStateMask & kSnapshotStatusBarDoubleHeightBit)
                                          ? kSnapshotStatusBarDoubleHeightBit
                                          : statusBarStateMask & ~kSnapshotStatusBarDoubleHeightBit;
    const std::vector<std::optional<std::string>> schemes{_additionalDisplayQualification()};
    const std::uint32_t orientationMask = snapshotOrientationPairMask(orientation);
    const std::string version = DQCopyAnswer("ProductVersion").stringValue();
    // Names, scheme, orientation, status-bar state, kind, scale; the manifest's order (oldest
    // first) and then the required version among equals.
    auto compare = [&](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        if (int order = snapshotCompareByList(a.name(), b.name(), preferred))
            return order;
        if (int order = snapshotCompareByList(a.scheme(), b.scheme(), schemes))
            return order;
        if (int order = snapshotCompareOrientationMasks(1u << a.interfaceOrientation(), 1u << b.interfaceOrientation(),
                                                        orientationMask))
            return order;
        const bool aState = snapshotStatusBarStateBit(a) & sortingMask, bState = snapshotStatusBarStateBit(b) & sortingMask;
        if (aState != bState)
            return aState ? -1 : 1;
        if (a.contentType() != b.contentType())
            return a.contentType() < b.contentType() ? -1 : 1;
        return snapshotCompareScales(a.scale(), b.scale(), scale);
    };
    std::stable_sort(snapshots.begin(), snapshots.end(), [&](const auto& a, const auto& b) {
        if (int order = compare(*a, *b))
            return order < 0;
        return snapshotCompareRequiredVersions(a->requiredOSVersion(), b->requiredOSVersion(), version) < 0;
    });
    return snapshots;
}

bool HTApplication::_shouldUseSnapshotForAppLaunchIfPossible() const
{
    if (HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked())
        return false;
    // Without the toolkit's restoration check an application that is not running has no
    // restorable state.
    if (!isRunning() || !_hasActivatedOnce())
        return false;
    return !boolForActivationSetting(HTActivationSettingFromCarryover) &&
           !boolForActivationSetting(HTActivationSettingFromShortcutItem);
}

std::optional<std::string> HTApplication::_defaultPNGNameUsingFallbacksForSceneID(const std::string& sceneID) const
{
    (void)sceneID;
    std::optional<std::string> name;
    const char* source = "suspension settings";
    const FNValue launchImageName = objectForActivationSetting(HTActivationSettingLaunchImageName);
    if (const auto named = launchImageName.asString(); named && !named->empty()) {
        name = std::string(*named);
        source = "activation settings";
        // An application that prefers its saved snapshots takes the suspension name instead.
        if (info_ && info_->prefersSavedSnapshots()) {
            name = _defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr);
            source = "suspension settings";
        }
    } else {
        name = _defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr);
    }
    if (name)
        HTFLog("[defaultImage] <%@> default image name %@ calculated from %@", bundleIdentifier_, *name, source);
    return name;
}

std::optional<std::string> HTApplication::_defaultPNGNameFromSuspensionSettingsWithExpiration(double* expiration) const
{
    const std::optional<std::string> scheme = urlScheme();
    for (const auto& withScheme : {scheme, std::optional<std::string>()}) {
        const FNValue stored =
            defaultValueForKeyBundleIdentifierUrlScheme(kHTDefaultPNGExpirationAbsoluteTimeKey, bundleIdentifier_, withScheme);
        if (expiration)
            *expiration = stored.doubleValue(0);
        if (!stored.isNumber() || stored.doubleValue() > FNDate::now().timeIntervalSinceReferenceDate) {
            const FNValue name = defaultValueForKeyBundleIdentifierUrlScheme(HTDefaultPNGNameKey, bundleIdentifier_, withScheme);
            if (const auto text = name.asString(); text && !text->empty())
                return std::string(*text);
        }
        if (!withScheme)
            break;
    }
    return std::nullopt;
}

std::optional<std::string> HTApplication::_normalizeSnapshotName(const std::optional<std::string>& name) const
{
    if (!name || name->empty())
        return std::nullopt;
    std::string normalized = *name;
    if (normalized.size() > 4 && normalized.ends_with(".png"))
        normalized.resize(normalized.size() - 4);
    if (normalized == kSnapshotDefaultLaunchImageBaseName)
        return std::nullopt;
    return normalized;
}

void HTApplication::saveSnapshotForSceneContextCompletion(const std::shared_ptr<SHScene>& scene,
                                                         const std::shared_ptr<SHSSceneSnapshotContext>& context,
                                                         std::function<void(int errorCode)> completion)
{
    _saveSnapshotForSceneContextCompletion(scene, context, std::move(completion));
}

void HTApplication::_saveSnapshotForSceneContextCompletion(const std::shared_ptr<SHScene>& scene,
                                                          const std::shared_ptr<SHSSceneSnapshotContext>& context,
                                                          std::function<void(int errorCode)> completion)
{
    auto finish = [&completion](int code) {
        if (completion)
            completion(code);
    };
    const std::string sceneID = scene ? scene->identifier() : std::string();
    if (sceneID.empty() || !context || context->frame() == FNRect{}) {
        FNLog("Unable to save snapshot due to missing information: %@", context);
        return finish(1);
    }
    if (!scene->contextHostManager()) {
        FNLog("Unable to find context host manager for context: %@", context);
        return finish(4);
    }
    if (!(context->scale() > 0)) {
        FNLog("Invalid scale specified for saving a snapshot: %@", context);
        return finish(1);
    }
    auto settings = context->settings() ? context->settings()->copy() : scene->settings()->copy();
    auto snapshotContext = std::make_shared<SHSceneSnapshotContext>(sceneID, settings);
    snapshotContext->setFrame(context->frame());
    snapshotContext->setScale(context->scale());
    snapshotContext->setOpaque(!isTranslucent());
    snapshotContext->setExpirationDate(context->expirationDate());
    auto sceneSnapshot = scene->createSnapshotWithContext(snapshotContext);
    if (!sceneSnapshot) {
        logSnapshotLine(FNFormat("[%@] unable to snapshot scene with context: %@", bundleIdentifier_, snapshotContext));
        return finish(4);
    }

    const auto display = scene->display();
    const FNRect displayBounds = snapshotDisplayBounds(display);
    const int orientation = settings->interfaceOrientation();
    FNRect contentFrame = snapshotContext->frame();
    const FNSize settingsSize = settings->frame().size;
    const bool classicOnMainDisplay = isClassic() && display && display->isMainDisplay();
    const FNSize referenceSize = classicOnMainDisplay ? defaultLaunchingSizeForScreen(PWScreen::mainScreen()) : settingsSize;
    const bool fullScreen = settingsSize == displayBounds.size;

    const double started = FNClock::current().uptime();
    FKApplicationSnapshotPredicate replaced;
    replaced.fullScreen = fullScreen;
    replaced.contentTypeMask = kSnapshotSceneContentMask;
    replaced.referenceSize = referenceSize;
    replaced.interfaceOrientationMask = snapshotOrientationPairMask(orientation);
    replaced.name = std::optional<std::string>();
    const auto& manifest = _snapshotManifest();
    const auto older = manifest->snapshotsForGroupIDMatchingPredicate(sceneID, replaced);

    auto snapshot = manifest->createSnapshotForSceneSnapshotWithName(
        sceneSnapshot, context->name().empty() ? std::nullopt : std::optional<std::string>(context->name()));
    if (!snapshot) {
        logSnapshotLine(FNFormat("[%@] unable to snapshot scene with context: %@", bundleIdentifier_, snapshotContext));
        return finish(4);
    }
    if (classicOnMainDisplay) {
        const FNRect jail = PWRectCenteredIntegralRect(FNRect{{0, 0}, referenceSize}, displayBounds);
        if (classicAppZoomedInOrRequiresHiDPI()) {
            const FNPoint centre{contentFrame.origin.x + contentFrame.size.width / 2, contentFrame.origin.y + contentFrame.size.height / 2};
            const FNSize half{std::round(contentFrame.size.width / 2), std::round(contentFrame.size.height / 2)};
            contentFrame = FNRect{{centre.x - half.width / 2, centre.y - half.height / 2}, half};
        }
        contentFrame.origin.x -= jail.origin.x;
        contentFrame.origin.y -= jail.origin.y;
    }
    snapshot->setReferenceSize(referenceSize);
    snapshot->setContentFrame(contentFrame);

    auto fullSize = std::make_shared<HTSceneSnapshotDataProvider>(sceneSnapshot, 1.0f);
    std::shared_ptr<HTSceneSnapshotDataProvider> downscaled;
    if (fullScreen)
        downscaled = std::make_shared<HTSceneSnapshotDataProvider>(
            sceneSnapshot, HTMainSwitcherViewController::sharedInstance()->scaleForDownscaledSnapshotGeneration());
    sceneSnapshot.reset();

    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    FNQueue::global()->async([weak, manifest, snapshot, older, fullSize, downscaled, sceneID, started,
                              completion = std::move(completion)] {
        manifest->beginSnapshotAccessTransactionCompletion(
            [manifest, snapshot, older, fullSize, downscaled, sceneID, completion] {
                bool answered = false;
                manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(
                    snapshot, *fullSize, true,
                    [&](const std::shared_ptr<FKApplicationSnapshot>& generated) {
                        if (generated->hasCachedImage()) {
                            manifest->deleteSnapshots(older);
                            FKApplicationSnapshotPredicate suspend;
                            suspend.contentTypeMask = kSnapshotSceneContentMask;
                            suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
                            manifest->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, suspend);
                        }
                        answered = true;
                        if (completion)
                            completion(0);
                    },
                    nullptr);
                // No picture came of it: the request is answered as one that could not be taken.
                if (!answered) {
                    if (completion)
                        completion(4);
                    return;
                }
                if (downscaled)
                    if (auto variant = manifest->createVariantForSnapshotWithIdentifier(snapshot, kDownscaledVariantID))
                        manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(variant, *downscaled, true,
                                                                                                             nullptr, nullptr);
            },
            [weak, sceneID, started] {
                FNQueue::main()->async([weak, sceneID, started] {
                    logSnapshotLine(FNFormat("[%@] Finished writing snapshots after %.2f sec", sceneID,
                                             FNClock::current().uptime() - started));
                    if (auto application = weak.lock())
                        application->_noteSnapshotDidUpdate();
                });
            });
    });
}

void HTApplication::saveSuspendSnapshotForSceneSnapshot(const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot)
{
    if (!sceneSnapshot || !sceneSnapshot->context())
        return;
    const std::string& sceneID = sceneSnapshot->context()->sceneID();
    const auto& manifest = _snapshotManifest();
    FKApplicationSnapshotPredicate suspend;
    suspend.contentTypeMask = kSnapshotSceneContentMask;
    suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
    manifest->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, suspend);

    auto snapshot = manifest->createSnapshotForSceneSnapshotWithName(sceneSnapshot, std::string(HTSuspendSnapshotName));
    if (!snapshot)
        return;
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneID);
    auto display = scene ? scene->display() : SHDisplayManager::mainDisplay();
    if (isClassic() && display && display->isMainDisplay())
        snapshot->setReferenceSize(defaultLaunchingSizeForScreen(PWScreen::mainScreen()));
    if (const auto& statusBar = snapshot->statusBarSettings(); statusBar && !statusBar->isHidden()) {
        const std::int64_t effective = effectiveStatusBarStyleWithStyle(statusBar->style());
        if (effective != statusBar->style()) {
            auto copy = std::make_shared<FKMutableStatusBarSettings>();
            copy->setHidden(false);
            copy->setStyle(effective);
            snapshot->setStatusBarSettings(std::move(copy));
        }
    }
    HTSceneSnapshotDataProvider provider(sceneSnapshot, 1.0f);
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(
        snapshot, provider, false,
        [weak](const std::shared_ptr<FKApplicationSnapshot>& generated) {
            generated->purgeCachedImageAfterInterval(5.0);
            FNQueue::main()->async([weak] {
                if (auto application = weak.lock())
                    application->_noteSnapshotDidUpdate();
            });
        },
        nullptr);
}

void HTApplication::createDownscaledSnapshotFromFullSizeSnapshotForMainScene()
{
    if (!PWApplication::isProtectedDataAvailable()) {
        HTFLog("[snapshot] <%@> Deferring downscaling of snapshot because protected data is unavailable.", bundleIdentifier_);
        if (!needsMainScreenSnapshotsDownscaled_) {
            std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
            protectedDataObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                PWApplicationProtectedDataDidBecomeAvailable, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
                    if (auto application = weak.lock())
                        application->_protectedDataDidBecomeAvailable(*notification);
                });
        }
        needsMainScreenSnapshotsDownscaled_ = true;
        return;
    }
    const std::string sceneID = mainSceneID();
    const auto& manifest = _snapshotManifest();
    const float factor = HTMainSwitcherViewController::sharedInstance()->scaleForDownscaledSnapshotGeneration();
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    manifest->beginSnapshotAccessTransactionCompletion(
        [manifest, sceneID, factor] {
            FKApplicationSnapshotPredicate fullScreen;
            fullScreen.interfaceOrientationMask = 30;
            fullScreen.fullScreen = true;
            fullScreen.contentTypeMask = kSnapshotSceneContentMask;
            for (const auto& snapshot : manifest->snapshotsForGroupIDMatchingPredicate(sceneID, fullScreen)) {
                if (snapshot->variantWithIdentifier(kDownscaledVariantID))
                    continue;
                auto image = snapshotImageFromFile(snapshot->path());
                if (!image)
                    continue;
                auto context = std::make_shared<HTSnapshotDataProviderContext>();
                context->setOpaque(snapshot->isImageOpaque());
                context->setScale(snapshot->imageScale());
                context->setSceneID(sceneID);
                if (auto variant = manifest->createVariantForSnapshotWithIdentifier(snapshot, kDownscaledVariantID)) {
                    HTUIImageDataProvider provider(std::move(image), context, factor);
                    manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(variant, provider, true,
                                                                                                         nullptr, nullptr);
                }
            }
        },
        [weak] {
            FNQueue::main()->async([weak] {
                if (auto application = weak.lock()) {
                    application->needsMainScreenSnapshotsDownscaled_ = false;
                    application->_noteSnapshotDidUpdate();
                }
            });
        });
}

void HTApplication::_protectedDataDidBecomeAvailable(const FNNotification&)
{
    protectedDataObservation_.reset();
    needsMainScreenSnapshotsDownscaled_ = false;
    createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
}

void HTApplication::deleteSnapshotForContext(const std::shared_ptr<SHSSceneSnapshotContext>& context)
{
    if (!context || context->sceneID().empty() || context->scale() == 0) {
        FNLog("Unable to delete snapshot due to incomplete context: %@", context);
        return;
    }
    const auto& manifest = _snapshotManifest();
    FKApplicationSnapshotPredicate predicate;
    predicate.name = _normalizeSnapshotName(context->name().empty() ? std::nullopt : std::optional<std::string>(context->name()));
    predicate.contentTypeMask = kSnapshotSceneContentMask;
    predicate.referenceSize = context->frame().size;
    predicate.imageScale = context->scale();
    const std::string sceneID = context->sceneID();
    beginSnapshotChange([manifest, sceneID, predicate] { manifest->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, predicate); });
}

void HTApplication::deleteAllSnapshots()
{
    const auto& manifest = _snapshotManifest();
    beginSnapshotChange([manifest] {
        manifest->deleteSnapshotsUsingPredicateBuilder(
            [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kSnapshotSceneContentMask; });
    });
}

void HTApplication::flushSnapshotsForSceneID(const std::string& sceneID)
{
    _snapshotManifest()->deleteSnapshotsForGroupIDPredicateBuilder(
        sceneID, [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kSnapshotSceneContentMask; });
}

void HTApplication::flushSnapshotsForAllScenes()
{
    _snapshotManifest()->deleteSnapshotsUsingPredicateBuilder(
        [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kSnapshotSceneContentMask; });
}

void HTApplication::flushSnapshotsForAllScenesIncludingAllLegacyImages()
{
    const auto files = FNFileManager::defaultManager();
    files->removeItemAtPath(FNPathByAppendingComponent(FNDevice::cachesDirectory(), "LaunchImages/" + bundleIdentifier_));
    const auto& manifest = _snapshotManifest();
    const std::string container = manifest->containerPath();
    auto removeContainer = [&] {
        files->removeItemAtPath(container);
        manifest->_forgetAllSnapshots();
    };
    if (!isSystemApplication() && !isInternalApplication())
        return removeContainer();
    FKApplicationSnapshotPredicate generated;
    generated.contentTypeMask = kSnapshotGeneratedLaunchImageMask;
    const auto launchImages = manifest->snapshotsForGroupIDMatchingPredicate(mainSceneID(), generated);
    if (launchImages.empty())
        return removeContainer();
    std::set<std::string> kept{"Manifest.plist"};
    for (const auto& snapshot : launchImages)
        if (const std::string file = snapshot->filename(); !file.empty())
            kept.insert(file);
    std::vector<std::shared_ptr<FKApplicationSnapshot>> dropped;
    for (const auto& snapshot : manifest->allSnapshots())
        if (std::find(launchImages.begin(), launchImages.end(), snapshot) == launchImages.end())
            dropped.push_back(snapshot);
    manifest->deleteSnapshots(dropped);
    removeFilesBelowExcept(container, kept);
}

void HTApplication::beginSnapshotChange(std::function<void()> change)
{
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    _snapshotManifest()->beginSnapshotAccessTransactionCompletion(std::move(change), [weak] {
        FNQueue::main()->async([weak] {
            if (auto application = weak.lock())
                application->_noteSnapshotDidUpdate();
        });
    });
}

void HTApplication::_noteSnapshotDidUpdate()
{
    ++appSnapshotSequenceID_;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTApplicationSnapshotChangedNotification, shared_from_this(),
        FNValue::dictionary({{HTApplicationSnapshotChangedSequenceUserInfoKey, appSnapshotSequenceID_}}));
}
