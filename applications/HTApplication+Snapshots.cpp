#include "applications/HTApplication.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKStatusBarSettings.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Content types, as mask bits: scene content, generated launch image, static launch image.
constexpr std::uint32_t kSnapshotSceneContentMask = 1u << 0;
constexpr std::uint32_t kSnapshotLaunchImagesMask = (1u << 1) | (1u << 2);
constexpr const char* kSnapshotDefaultLaunchImageBaseName = "Default";

// Closer scales first: the asked one, then larger ones upwards, then smaller ones downwards.
double snapshotScaleRank(double scale, double wanted)
{
    if (std::fabs(scale - wanted) < 1e-6)
        return 0;
    return scale > wanted ? scale - wanted : 1000 + (wanted - scale);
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
         snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskLaunchingOrientation(
             imageName, sceneID, size, scale, mask, orientation == 0 ? 1 : orientation))
        if (snapshot->isValid())
            return snapshot;
    return nullptr;
}

std::vector<std::shared_ptr<FKApplicationSnapshot>>
HTApplication::snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskLaunchingOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale,
    std::uint32_t contentTypeMask, int orientation) const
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
    // Preferred names first (the default launch image, unnamed, after them; other names last),
    // then the closest scale, the launching orientation, and pictures of the scene before launch
    // images; the manifest's order among equals.
    auto nameRank = [&preferred](const FKApplicationSnapshot& snapshot) {
        auto found = std::find(preferred.begin(), preferred.end(), snapshot.name());
        if (found != preferred.end())
            return std::size_t(found - preferred.begin());
        return preferred.size() + (snapshot.name() ? 1 : 0);
    };
    std::stable_sort(snapshots.begin(), snapshots.end(), [&](const auto& a, const auto& b) {
        const auto keyOf = [&](const FKApplicationSnapshot& s) {
            return std::make_tuple(nameRank(s), snapshotScaleRank(s.scale(), scale), s.interfaceOrientation() != orientation,
                                   s.contentType());
        };
        return keyOf(*a) < keyOf(*b);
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
    if (const std::string* name = objectForActivationSetting(HTActivationSettingLaunchImageName).asString();
        name && !name->empty())
        return info_ && info_->prefersSavedSnapshots() ? _defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr)
                                                       : std::optional<std::string>(*name);
    return _defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr);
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
            if (const std::string* text = name.asString(); text && !text->empty())
                return *text;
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

void HTApplication::saveSuspendSnapshotForSceneSnapshot(const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot)
{
    if (!sceneSnapshot || !sceneSnapshot->surface())
        return;
    const auto& context = sceneSnapshot->context();
    const std::string& sceneID = context->sceneID();
    FKApplicationSnapshotPredicate suspend;
    suspend.contentTypeMask = kSnapshotSceneContentMask;
    suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
    _snapshotManifest()->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, suspend);

    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneID);
    auto display = scene ? scene->display() : SHDisplayManager::mainDisplay();
    const int orientation = context->settings() ? context->settings()->interfaceOrientation() : 1;
    FNSize referenceSize = context->frame().size;
    if (isClassic() && display && display->isMainDisplay())
        referenceSize = defaultLaunchingSizeForScreen(PWScreen::mainScreen());
    auto snapshot = std::make_shared<FKApplicationSnapshot>(referenceSize, orientation == 0 ? 1 : orientation, context->scale());
    snapshot->setGroupID(sceneID);
    snapshot->setName(std::string(HTSuspendSnapshotName));
    snapshot->setContentType(FKApplicationSnapshot::kContentTypeApplication);
    snapshot->setContentFrame(FNRect{{0, 0}, context->frame().size});
    snapshot->setImageOpaque(context->isOpaque());
    const bool hidden = statusBarHiddenForOrientation(snapshot->interfaceOrientation());
    snapshot->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(effectiveStatusBarStyle(), hidden));
    snapshot->setImageForInterfaceOrientation(sceneSnapshot->surface(), snapshot->interfaceOrientation());
    _snapshotManifest()->addSnapshot(snapshot);
    snapshot->purgeCachedImageAfterInterval(5.0);
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    FNQueue::main()->async([weak] {
        if (auto application = weak.lock())
            application->_noteSnapshotDidUpdate();
    });
}

void HTApplication::_noteSnapshotDidUpdate()
{
    ++appSnapshotSequenceID_;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTApplicationSnapshotChangedNotification, shared_from_this(),
        FNValue::dictionary({{HTApplicationSnapshotChangedSequenceUserInfoKey, appSnapshotSequenceID_}}));
}
