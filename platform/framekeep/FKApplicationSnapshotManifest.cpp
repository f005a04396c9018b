/*
 * Keeps an application's list of snapshots and mirrors those that have an image file in a property
 * list beside the images. The constructor reads that list; queries filter and sort it, and adding,
 * saving or deleting marks it changed through noteChanged, which writes it at once or, inside a
 * transaction, leaves it to the single write at the end. The list and its flags are shared between
 * threads under mutex_, which methods here take again while already holding it, so it has to be
 * recursive. A process-wide record of the bytes last written lets a caller learn that a launch
 * image is absent without parsing the file.
 */
#include "framekeep/FKApplicationSnapshotManifest.h"

#include "compositing/GXImage.h"
#include "foundation/FNDate.h"
#include "foundation/FNDevice.h"
#include "foundation/FNDurableWriteBatch.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotFetchRequest.h"
#include "framekeep/FKLaunchImageProvider.h"
#include "framekeep/FKLaunchStateRequest.h"
#include "framekeep/FKSnapshotDataProvider.h"
#include "framekeep/FKStatusBarSettings.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"

#include <algorithm>
#include <unordered_map>
#include <cerrno>
#include <cmath>

namespace {

// Seconds since the reference date, the same clock as the creation and expiration dates it is
// compared with.
double now()
{
    return FNDate::now().timeIntervalSinceReferenceDate;
}

// What an open of a file that is not there fails with: nothing, or no way to it inside the device.
bool isAbsentFileError(int number)
{
    return number == ENOENT || number == ENOTDIR || number == ELOOP || number == EXDEV || number == ENAMETOOLONG;
}

} // namespace

namespace {

// What this process last wrote to each manifest: its bytes, and the groups and sizes of the
// generated launch images in it. Kept only for a manifest every entry of which reads back cleanly.
struct WrittenManifest {
    FNData bytes;
    std::vector<std::pair<std::string, FNSize>> generatedLaunchImages;
};

// Never destroyed: snapshots may still be written while the process tears down.
std::mutex& writtenManifestsMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Keyed by manifest path and shared by the manifests of the whole process, so hold
// writtenManifestsMutex() for as long as the map or a reference into it is used.
std::unordered_map<std::string, WrittenManifest>& writtenManifests()
{
    static auto* manifests = new std::unordered_map<std::string, WrittenManifest>;
    return *manifests;
}

} // namespace

// The fields are tested one after another and the first mismatch refuses the snapshot; an optional
// field that is unset is not tested at all.
bool FKApplicationSnapshotPredicate::matches(const FKApplicationSnapshot& snapshot) const
{
    // The content type picks a bit of the mask, so a mask of 2 takes type 1 and refuses type 0.
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined.
    const std::int64_t type = snapshot.contentType();
    if (type < 0 || type > 31 || !(contentTypeMask & (1u << type)))
        return false;
    if (name && *name != snapshot.name())
        return false;
    if (fullScreen && *fullScreen != snapshot.isFullScreen())
        return false;
    // Scales can come out of a division, so they are compared with a tolerance: 3 and 3.00005
    // match, 2 and 3 do not.
    if (imageScale && std::fabs(*imageScale - snapshot.imageScale()) > 1e-4)
        return false;
    if (referenceSize && *referenceSize != snapshot.referenceSize())
        return false;
    if (!FKStatusBarStateMaskMatchesSettings(statusBarStateMask, snapshot.statusBarSettings()))
        return false;
    const int orientation = snapshot.interfaceOrientation();
    // Orientation 3 needs the bit of value 8 in the mask; without a mask each orientation passes.
    return !interfaceOrientationMask || (orientation >= 0 && orientation < 32 && (*interfaceOrientationMask & (1u << orientation)));
}

std::string FKApplicationSnapshotManifest::storagePath()
{
    // Device paths: the same whichever device is loaded.
    static const std::string path = FNPathByAppendingComponent(FNDevice::cachesDirectory(), "Framekeep");
    return path;
}

std::string FKApplicationSnapshotManifest::systemSnapshotsPath()
{
    return FNPathByAppendingComponent(storagePath(), "System");
}

std::string FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(const std::string& bundleIdentifier)
{
    static const std::string applicationsPath = FNPathByAppendingComponent(storagePath(), "Applications");
    // Just the last path component is used, so an identifier such as "a/b" gives the folder "b"
    // directly under Applications.
    return FNPathByAppendingComponent(applicationsPath, FNLastPathComponent("/" + bundleIdentifier));
}

std::string FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(const std::string& bundleIdentifier)
{
    return FNPathByAppendingComponent(snapshotsPathForBundleIdentifier(bundleIdentifier), "Manifest.plist");
}

void FKApplicationSnapshotManifest::deleteAllSystemSnapshots()
{
    FNLogDebug("Deleting all system snapshots");
    FNFileManager::defaultManager()->removeItemAtPath(systemSnapshotsPath());
}

FKApplicationSnapshotManifest::FKApplicationSnapshotManifest(std::string bundleIdentifier)
    : bundleIdentifier_(std::move(bundleIdentifier))
{
    // Runs before anyone else can hold the object, which is why readManifest fills the list
    // without taking mutex_.
    readManifest();
}

void FKApplicationSnapshotManifest::readManifest()
{
    const std::string path = manifestPathForBundleIdentifier(bundleIdentifier_);
    std::string error;
    // One open tells a manifest that is not there (an empty one) from one that cannot be read.
    const std::optional<FNData> data = FNDataWithContentsOfFile(path, &error);
    // errno still belongs to the failed read here; a call placed in between could overwrite it.
    // Returning with unreadable_ unset leaves the manifest empty but writable, as for an
    // application that has no snapshots yet.
    if (!data && isAbsentFileError(errno))
        return;
    const auto manifest = data ? FNPropertyListSerialization::propertyListWithData(*data, nullptr, &error) : std::nullopt;
    const FNValue::Array* entries = manifest ? manifest->asArray() : nullptr;
    if (!entries) {
        // From here on writeManifestIfNeeded refuses to write, so the file on disk is not replaced
        // by a list that lacks its entries.
        unreadable_ = true;
        FNLog("Snapshot manifest of %@ could not be read: %@", FNLogQuoted(bundleIdentifier_),
              manifest ? std::string("not an array") : error);
        return;
    }
    const std::string folder = snapshotsPathForBundleIdentifier(bundleIdentifier_);
    std::size_t index = 0;
    for (const FNValue& entry : *entries) {
        // Taken before any entry is skipped, so the number in the log is the zero-based position
        // in the file.
        const std::size_t at = index++;
        const auto file = entry["File"].asString();
        const auto group = entry["Group"].asString();
        // A missing size reads as -1 and fails the test below. The tests are written as !(x > 0)
        // so that a NaN is refused too. writeManifestIfNeeded repeats these conditions for its
        // readsBackCleanly flag, so change both together.
        const double width = entry["Width"].doubleValue(-1), height = entry["Height"].doubleValue(-1);
        const std::int64_t orientation = entry["Orientation"].integerValue(1);
        const double scale = entry["Scale"].doubleValue(1);
        if (!file || file->empty() || !group || !(width > 0) || !(height > 0) || orientation < 1 || orientation > 4 ||
            !(scale > 0)) {
            FNLog("Skipped snapshot %@ of %@: it does not say what it is", FNLogQuoted(std::to_string(at)),
                  FNLogQuoted(bundleIdentifier_));
            continue;
        }
        auto snapshot = std::make_shared<FKApplicationSnapshot>(FNSize{width, height}, int(orientation), scale);
        snapshot->setGroupID(std::string(*group));
        // The file must lie beside the manifest.
        snapshot->setPath(FNPathByAppendingComponent(folder, FNLastPathComponent("/" + std::string(*file))));
        if (const auto name = entry["Name"].asString())
            snapshot->setName(std::string(*name));
        // An entry without a type gets 2, which is neither of the two named content types, so it
        // is found just by a mask that has the bit of value 4.
        snapshot->setContentType(entry["ContentType"].integerValue(2));
        if (const auto frame = entry["ContentFrame"].asString())
            if (auto rect = FNRectFromString(std::string(*frame)))
                snapshot->setContentFrame(*rect);
        // With neither key present the settings stay null, which keeps "not known" apart from a
        // visible bar of style 0.
        if (entry.contains("StatusBarStyle") || entry.contains("StatusBarHidden"))
            snapshot->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(entry["StatusBarStyle"].integerValue(0),
                                                                                 entry["StatusBarHidden"].boolValue(false)));
        snapshot->setImageOpaque(entry["Opaque"].boolValue(true));
        snapshot->setRequiredOSVersion(entry["RequiredOSVersion"].stringValue());
        if (const auto scheme = entry["Scheme"].asString())
            snapshot->setScheme(std::string(*scheme));
        snapshot->setFullScreen(entry["FullScreen"].boolValue(false));
        snapshot->setCreationDate(entry["Created"].doubleValue(0));
        // An entry without a numeric date keeps no expiration and so never expires.
        if (entry["Expires"].isNumber())
            snapshot->setExpirationDate(entry["Expires"].doubleValue());
        // The manifest stores a file name alone for each variant; size, orientation, scale and
        // group are taken from the snapshot that owns it. A variant without a usable file name is
        // dropped while its owner stays.
        if (const FNValue::Dictionary* variants = entry["Variants"].asDictionary()) {
            for (const auto& [identifier, variantFile] : *variants) {
                const auto variantName = variantFile.asString();
                if (!variantName || variantName->empty())
                    continue;
                auto variant = std::make_shared<FKApplicationSnapshot>(snapshot->referenceSize(), snapshot->interfaceOrientation(),
                                                                       snapshot->imageScale());
                variant->_setVariant(true);
                variant->setGroupID(snapshot->groupID());
                variant->setPath(FNPathByAppendingComponent(folder, FNLastPathComponent("/" + std::string(*variantName))));
                snapshot->_addVariantWithIdentifier(identifier, std::move(variant));
            }
        }
        snapshots_.push_back(std::move(snapshot));
    }
}

std::vector<std::shared_ptr<FKApplicationSnapshot>>
FKApplicationSnapshotManifest::snapshotsForGroupIDMatchingPredicate(const std::string& groupID,
                                                                    const FKApplicationSnapshotPredicate& predicate) const
{
    // Read once, so that the whole list is judged against the same moment. Expired snapshots are
    // merely passed over here; they leave the list the next time writeManifestIfNeeded runs.
    const double at = now();
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<FKApplicationSnapshot>> found;
    for (const auto& snapshot : snapshots_)
        if (snapshot->groupID() == groupID && !snapshot->isExpiredAt(at) && predicate.matches(*snapshot))
            found.push_back(snapshot);
    return found;
}

std::vector<std::shared_ptr<FKApplicationSnapshot>>
FKApplicationSnapshotManifest::snapshotsForGroupIDFetchRequest(const std::string& groupID, const FKApplicationSnapshotFetchRequest& request)
{
    auto found = snapshotsForGroupIDMatchingPredicate(groupID, request.predicate);
    // The first descriptor that gives a nonzero order decides: if the first says 0 and the second
    // says -1, a goes before b. A null descriptor counts as 0, and because the sort is stable,
    // full ties keep the order of the manifest.
    if (found.size() > 1 && request.sortDescriptors) {
        const auto descriptors = request.sortDescriptors();
        std::stable_sort(found.begin(), found.end(), [&descriptors](const auto& a, const auto& b) {
            for (const auto& descriptor : descriptors)
                if (const int order = descriptor ? descriptor->compare(*a, *b) : 0)
                    return order < 0;
            return false;
        });
    }
    // Reached when nothing stored matched. The generated snapshot is not checked against the
    // predicate and is not added to the list, so a caller that wants later fetches to find it has
    // to add it.
    if (found.empty() && request.fallbackGenerationContext)
        if (auto generated = generateLaunchImageForGroupIDContext(groupID, *request.fallbackGenerationContext))
            found.push_back(std::move(generated));
    return found;
}

std::shared_ptr<FKApplicationSnapshot>
FKApplicationSnapshotManifest::generateLaunchImageForGroupIDContext(const std::string& groupID,
                                                                    const FKApplicationSnapshotGenerationContext& context)
{
    const auto& launch = context.launchRequest();
    if (!launch || !context.compatibilityInfo())
        return nullptr;
    const auto provider = FKLaunchImageProvider::sharedInstance();
    auto image = provider->launchImageForApplicationWithCompatibilityInfoLaunchRequestTimeout(
        context.compatibilityInfo(), launch, context.timeout());
    if (!image)
        return nullptr;
    // Pixels per point: an image 1170 pixels wide for a reference width of 390 gives 3. A zero
    // reference width gives 1, which also avoids dividing by zero.
    const double scale = launch->referenceSize.width > 0 ? double(image->width()) / launch->referenceSize.width : 1.0;
    // The launch's status bar state is translated below: 0 gives a hidden bar, 2 a visible one of
    // style 200, and other values a visible one of style 0.
    auto snapshot = createSnapshotWithGroupID(groupID);
    snapshot->setReferenceSize(launch->referenceSize);
    snapshot->setInterfaceOrientation(launch->interfaceOrientation);
    snapshot->setImageScale(scale > 0 ? scale : 1.0);
    snapshot->setContentType(FKApplicationSnapshot::kContentTypeGeneratedLaunchImage);
    // Goes through the same normalization as captured snapshots, so "Launch.png" and "Launch" give
    // the same name to search for.
    snapshot->setName(normalizeSnapshotName(launch->launchInterfaceIdentifier));
    snapshot->setScheme(launch->urlSchemeName);
    // 200: the toolkit's first double-height style.
    snapshot->setStatusBarSettings(
        std::make_shared<FKStatusBarSettings>(launch->statusBarState == 2 ? 200 : 0, launch->statusBarState == 0));
    snapshot->setFullScreen(true);
    // Has to come before the next call, which moves the image away.
    if (provider->isGeneratedOpaqueImage(image))
        snapshot->_noteImageIsOpaque(image);
    snapshot->setImageForInterfaceOrientation(std::move(image), launch->interfaceOrientation);
    return snapshot;
}

std::vector<std::shared_ptr<FKApplicationSnapshot>> FKApplicationSnapshotManifest::allSnapshots() const
{
    // The caller gets its own copy of the list and can walk it without the lock, but the snapshots
    // in it are shared with the manifest.
    std::lock_guard lock(mutex_);
    return snapshots_;
}

void FKApplicationSnapshotManifest::addSnapshot(const std::shared_ptr<FKApplicationSnapshot>& snapshot)
{
    std::lock_guard lock(mutex_);
    // Compares pointers, so adding the same object twice changes nothing, while two equal-looking
    // snapshots are both kept. One without a path lives in memory and would be left out of the
    // file, so it causes no write.
    if (snapshot && std::find(snapshots_.begin(), snapshots_.end(), snapshot) == snapshots_.end()) {
        snapshots_.push_back(snapshot);
        if (!snapshot->path().empty())
            noteChanged();
    }
}

std::shared_ptr<FKApplicationSnapshot> FKApplicationSnapshotManifest::createSnapshotWithGroupID(const std::string& groupID) const
{
    // Starts with a zero size, orientation 1 and scale 1, and is not in the list yet. The caller
    // must set a real size before the snapshot is saved, because readManifest skips an entry whose
    // width or height is 0.
    auto snapshot = std::make_shared<FKApplicationSnapshot>(FNSize{}, 1, 1);
    snapshot->setGroupID(groupID);
    snapshot->setCreationDate(now());
    return snapshot;
}

std::shared_ptr<FKApplicationSnapshot>
FKApplicationSnapshotManifest::createVariantForSnapshotWithIdentifier(const std::shared_ptr<FKApplicationSnapshot>& snapshot,
                                                                      const std::string& identifier)
{
    if (!snapshot || identifier.empty())
        return nullptr;
    // Copies what describes the picture from its owner but neither image nor path; those come when
    // the variant is passed to the generate method.
    auto variant = std::make_shared<FKApplicationSnapshot>(snapshot->referenceSize(), snapshot->interfaceOrientation(),
                                                           snapshot->imageScale());
    variant->_setVariant(true);
    variant->setGroupID(snapshot->groupID());
    variant->setName(snapshot->name());
    variant->setContentType(snapshot->contentType());
    variant->setContentFrame(snapshot->contentFrame());
    variant->setStatusBarSettings(snapshot->statusBarSettings());
    variant->setFullScreen(snapshot->isFullScreen());
    variant->setCreationDate(now());
    std::lock_guard lock(mutex_);
    // Deletes the old picture's file while the variant that knows its path can still be looked up
    // under this identifier.
    if (auto old = snapshot->variantWithIdentifier(identifier); old && !old->path().empty())
        FNFileManager::defaultManager()->removeItemAtPath(old->path());
    snapshot->_addVariantWithIdentifier(identifier, variant);
    return variant;
}

bool FKApplicationSnapshotManifest::generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(
    const std::shared_ptr<FKApplicationSnapshot>& snapshot, FKSnapshotDataProvider& provider, bool writeToFile,
    const std::function<void(const std::shared_ptr<FKApplicationSnapshot>&)>& didGenerateImage,
    const std::function<void(const std::shared_ptr<FKApplicationSnapshot>&)>& didSaveImage)
{
    // Fetches the picture, gives it to the snapshot, optionally writes a PNG, then lists the
    // snapshot and calls back. True means that an image was made; a failed or refused write still
    // returns true, and didSaveImage is what tells that the file exists.
    if (!snapshot)
        return false;
    // Comes first because the opacity flag decides below whether the pixels are examined, and the
    // scale is used when the PNG is written.
    if (auto context = provider.context()) {
        snapshot->setImageScale(context->scale());
        snapshot->setImageOpaque(context->isOpaque());
    }
    auto image = provider.fetchImage();
    // The snapshot is not added to the list and neither callback runs.
    if (!image) {
        FNLog("No image for snapshot of %@ in %@", FNLogQuoted(bundleIdentifier_), FNLogQuoted(snapshot->groupID()));
        return false;
    }
    // Whether an opaque snapshot truly is decides how a zoom shows it: read here, on the service's
    // queue, rather than by the zoom on the main thread, unless the provider knows already.
    const bool knownOpaque = provider.fetchedImageIsKnownOpaque();
    // Noted before the transparency question below is asked, so that an image known to be opaque
    // need not be read for it.
    if (knownOpaque)
        snapshot->_noteImageIsOpaque(image);
    snapshot->setImageForInterfaceOrientation(image, snapshot->interfaceOrientation());
    if (snapshot->isImageOpaque())
        (void)snapshot->imageHasTransparentPixelsForInterfaceOrientation(snapshot->interfaceOrientation());
    bool saved = false;
    if (writeToFile) {
        // Held from choosing the file name until the path is set, so two threads saving into this
        // manifest cannot pick the same name.
        std::lock_guard lock(mutex_);
        if (unreadable_) {
            FNLog("Snapshot of %@ kept in memory: its manifest could not be read", FNLogQuoted(bundleIdentifier_));
        } else {
            FNFileManager::defaultManager()->createDirectoryAtPath(containerPath(), true);
            const std::string path = FNPathByAppendingComponent(containerPath(), nextFileName());
            std::string error;
            if (image->sharedImage(snapshot->imageScale(), knownOpaque)->writePNGToFile(path, &error)) {
                // Set after a successful write, so that the manifest never names a file that
                // failed to be written here.
                snapshot->setPath(path);
                saved = true;
            } else {
                FNLog("Snapshot image %@ could not be written: %@", FNLogQuoted(path), error);
            }
        }
    }
    // A variant is listed inside its owner's entry; as an entry of its own it would turn up in
    // queries.
    if (!snapshot->isVariant())
        addSnapshot(snapshot);
    // addSnapshot notes a change just for a snapshot that is new to the list. A variant, or a
    // snapshot already listed that got a new file, depends on this call to reach the manifest.
    if (saved) {
        std::lock_guard lock(mutex_);
        noteChanged();
    }
    // Called after the locks taken in this method are released; within a transaction the outer
    // lock is still held, so callbacks there should be short.
    if (didGenerateImage)
        didGenerateImage(snapshot);
    if (saved && didSaveImage)
        didSaveImage(snapshot);
    return true;
}

bool FKApplicationSnapshotManifest::saveSnapshotAtPathWithContext(const std::shared_ptr<FKApplicationSnapshot>& snapshot,
                                                                  const std::string& path,
                                                                  const std::shared_ptr<FKSnapshotDataProviderContext>& context)
{
    // Copies an existing PNG into the manifest's folder under a new name and lists the snapshot
    // with it. False means that the snapshot was not listed here; the source file is left where it
    // is.
    if (!snapshot || path.empty())
        return false;
    // Launch images are screen-sized; anything past this is no launch image.
    constexpr std::size_t maximumBytes = 16 * 1024 * 1024;
    std::string error;
    auto data = FNDataWithContentsOfFile(path, &error, maximumBytes);
    // Decoded once so that no damaged or oversized picture joins the manifest.
    if (data && !TZCreateBitmapFromPNGData(*data, &error))
        data.reset();
    // Covers a failed read, an oversized file and a failed decode alike, with the reason in error.
    // The decoded bitmap is thrown away, and the bytes are later written out unchanged.
    if (!data) {
        FNLog("Snapshot of %@ not saved from %@: %@", FNLogQuoted(bundleIdentifier_), FNLogQuoted(path), error);
        return false;
    }
    // Applied after the picture has been accepted, so a refused file leaves the snapshot's scale
    // and opacity as they were.
    if (context) {
        snapshot->setImageScale(context->scale());
        snapshot->setImageOpaque(context->isOpaque());
    }
    std::lock_guard lock(mutex_);
    if (unreadable_) {
        FNLog("Snapshot of %@ not saved from %@: its manifest could not be read", FNLogQuoted(bundleIdentifier_), FNLogQuoted(path));
        return false;
    }
    FNFileManager::defaultManager()->createDirectoryAtPath(containerPath(), true);
    const std::string copy = FNPathByAppendingComponent(containerPath(), nextFileName());
    if (!FNDataWriteToFile(*data, copy, &error)) {
        FNLog("Snapshot image %@ could not be written: %@", FNLogQuoted(copy), error);
        return false;
    }
    // The path has to be set before addSnapshot, which would otherwise take the snapshot for one
    // kept in memory and note no change. The noteChanged after it serves a snapshot that was
    // already listed and now has another file.
    snapshot->setPath(copy);
    addSnapshot(snapshot);
    noteChanged();
    return true;
}

void FKApplicationSnapshotManifest::archive()
{
    std::lock_guard lock(mutex_);
    // Forces a write even when nothing was noted as changed. It calls the writer directly, so
    // inside a transaction it writes at once instead of waiting for the end.
    changed_ = true;
    writeManifestIfNeeded();
}

std::optional<bool> FKApplicationSnapshotManifest::writtenManifestLacksGeneratedLaunchImage(const std::string& bundleIdentifier,
                                                                                          const std::string& groupID,
                                                                                          FNSize referenceSize)
{
    // The answer is either true, meaning surely none, or nothing, meaning that there is one or
    // that it cannot be told; false is never returned. A caller that gets nothing has to look into
    // the manifest itself.
    const std::string path = manifestPathForBundleIdentifier(bundleIdentifier);
    {
        // Without a record the file is not even read. The lock is dropped for the read, so the
        // record is looked up again afterwards in case another thread has replaced or erased it.
        std::lock_guard lock(writtenManifestsMutex());
        if (!writtenManifests().contains(path))
            return std::nullopt;
    }
    // Only the bytes themselves tell another writer's file of the same size and time from ours.
    const std::optional<FNData> data = FNDataWithContentsOfFile(path);
    if (!data)
        return std::nullopt;
    std::lock_guard lock(writtenManifestsMutex());
    const auto found = writtenManifests().find(path);
    if (found == writtenManifests().end() || found->second.bytes != *data)
        return std::nullopt;
    // Expired entries only ever leave, so none stays none whatever the clock did.
    for (const auto& [group, size] : found->second.generatedLaunchImages)
        if (group == groupID && size == referenceSize)
            return std::nullopt;
    // Both group and size have to match for an entry to count: if just a 390 by 844 image is
    // recorded for a group, asking for 844 by 390 in that group gets here.
    return true;
}

const std::shared_ptr<FNQueue>& FKApplicationSnapshotManifest::accessQueue()
{
    // One serial queue for the whole process, so transactions on different manifests also run one
    // after another, in the order they were begun.
    static const std::shared_ptr<FNQueue> queue = FNQueue::serial("com.varnel.framekeep.snapshot-access");
    return queue;
}

void FKApplicationSnapshotManifest::beginSnapshotAccessTransactionCompletion(std::function<void()> body,
                                                                             std::function<void()> completion)
{
    // Keeps the manifest alive until the block has run. The manifest must already be owned by a
    // shared_ptr, or shared_from_this throws.
    auto self = std::static_pointer_cast<FKApplicationSnapshotManifest>(shared_from_this());
    accessQueue()->async([self, body = std::move(body), completion = std::move(completion)] {
        {
            // A snapshot, its variants and the manifest that lists them are made durable together.
            FNDurableWriteBatch batch;
            std::lock_guard lock(self->mutex_);
            // While the depth is above 0, noteChanged just marks the list. A body that saves a
            // snapshot and two variants therefore causes one manifest write instead of three.
            ++self->transactionDepth_;
            try {
                if (body)
                    body();
            } catch (...) {
                // The depth must come down on this path too, or later changes would be marked but
                // not written. What the body had done before it threw is still written, and the
                // completion is not called.
                --self->transactionDepth_;
                self->writeManifestIfNeeded();
                throw;
            }
            --self->transactionDepth_;
            self->writeManifestIfNeeded();
        }
        // Runs after the inner scope has closed, so the lock is released and the batch has ended
        // before the completion starts.
        if (completion)
            completion();
    });
}

void FKApplicationSnapshotManifest::deleteSnapshots(const std::vector<std::shared_ptr<FKApplicationSnapshot>>& snapshots)
{
    if (snapshots.empty())
        return;
    // Removes the given snapshots by identity, with their files and those of their variants. One
    // that is not in this manifest is ignored and keeps its file. The argument must not be
    // snapshots_ itself, since that list is rearranged while the argument is searched.
    std::lock_guard lock(mutex_);
    // The trailing slash makes the prefix stop at a whole folder name, so the folder "app" does
    // not cover files in "app2". Snapshots kept in memory have an empty path and fail the test as
    // well.
    const std::string folder = containerPath() + "/";
    bool written = false;
    auto removeFile = [&](const std::shared_ptr<FKApplicationSnapshot>& snapshot) {
        const std::string path = snapshot->path();
        if (!path.starts_with(folder))
            return;
        FNFileManager::defaultManager()->removeItemAtPath(path);
        written = true;
    };
    std::erase_if(snapshots_, [&](const auto& snapshot) {
        if (std::find(snapshots.begin(), snapshots.end(), snapshot) == snapshots.end())
            return false;
        removeFile(snapshot);
        for (const auto& [identifier, variant] : snapshot->variants())
            removeFile(variant);
        return true;
    });
    // Left until erase_if has finished, because noteChanged may write the manifest, which walks
    // snapshots_ and can itself delete expired entries from it. If no file was removed, the
    // manifest on disk listed nothing that has gone.
    if (written)
        noteChanged();
}

void FKApplicationSnapshotManifest::deleteSnapshotsForGroupIDMatchingPredicate(const std::string& groupID,
                                                                               const FKApplicationSnapshotPredicate& predicate)
{
    // The query passes over expired snapshots, so this leaves them to the next write; the
    // predicate-builder variants below do include them.
    deleteSnapshots(snapshotsForGroupIDMatchingPredicate(groupID, predicate));
}

void FKApplicationSnapshotManifest::deleteSnapshotsUsingPredicateBuilder(const PredicateBuilder& builder)
{
    // A null group stands for all groups.
    deleteSnapshotsInGroupPredicateBuilder(nullptr, builder);
}

void FKApplicationSnapshotManifest::deleteSnapshotsForGroupIDPredicateBuilder(const std::string& groupID, const PredicateBuilder& builder)
{
    deleteSnapshotsInGroupPredicateBuilder(&groupID, builder);
}

void FKApplicationSnapshotManifest::deleteSnapshotsInGroupPredicateBuilder(const std::string* groupID, const PredicateBuilder& builder)
{
    FKApplicationSnapshotPredicate predicate;
    if (builder)
        builder(predicate);
    std::lock_guard lock(mutex_);
    // Matches are gathered first because deleteSnapshots changes the list being walked. The lock
    // spans both steps, so no other thread can alter the list in between.
    std::vector<std::shared_ptr<FKApplicationSnapshot>> found;
    for (const auto& snapshot : snapshots_)
        if ((!groupID || snapshot->groupID() == *groupID) && predicate.matches(*snapshot))
            found.push_back(snapshot);
    deleteSnapshots(found);
}

void FKApplicationSnapshotManifest::_forgetAllSnapshots()
{
    // Empties the list in memory and leaves the files alone. Clearing changed_ drops a pending
    // write, so the empty list is not written by this call.
    std::lock_guard lock(mutex_);
    snapshots_.clear();
    changed_ = false;
    unreadable_ = false;
}

void FKApplicationSnapshotManifest::noteChanged()
{
    // Call with mutex_ held, after the list or the snapshot is in its final state, because the
    // write may happen right here.
    changed_ = true;
    if (transactionDepth_ == 0)
        writeManifestIfNeeded();
}

std::string FKApplicationSnapshotManifest::nextFileName()
{
    for (;;) {
        // With the counter at 0 and snapshot-1.png and snapshot-2.png on disk, the result is
        // snapshot-3.png. The test on disk is needed because files from an earlier run may hold
        // the low numbers.
        std::string name = FNFormat("snapshot-%llu.png", static_cast<unsigned long long>(++fileCounter_));
        if (!FNFileManager::defaultManager()->fileExistsAtPath(FNPathByAppendingComponent(containerPath(), name)))
            return name;
    }
}

void FKApplicationSnapshotManifest::writeManifestIfNeeded()
{
    // Needs mutex_ held. Expired snapshots are dropped first, even when nothing else changed, and
    // the file is then written if anything was marked.
    const double at = now();
    std::vector<std::shared_ptr<FKApplicationSnapshot>> expired;
    for (const auto& snapshot : snapshots_)
        if (snapshot->isExpiredAt(at))
            expired.push_back(snapshot);
    if (!expired.empty()) {
        // Raising the depth keeps the noteChanged inside deleteSnapshots from calling this method
        // again; it just sets changed_, which is tested next.
        ++transactionDepth_;
        deleteSnapshots(expired);
        --transactionDepth_;
    }
    if (!changed_)
        return;
    changed_ = false;
    if (unreadable_) {
        FNLog("Snapshot manifest of %@ not written: the one on disk could not be read", FNLogQuoted(bundleIdentifier_));
        return;
    }
    FNValue::Array entries;
    // Whether reading the file back would skip nothing (and so log nothing), as the reader checks.
    bool readsBackCleanly = true;
    std::vector<std::pair<std::string, FNSize>> generatedLaunchImages;
    for (const auto& snapshot : snapshots_) {
        // A snapshot kept in memory has no file name and gets no entry, so it is gone after a
        // restart.
        const std::string file = snapshot->filename();
        if (file.empty())
            continue;
        const FNSize size = snapshot->referenceSize();
        const int orientation = snapshot->interfaceOrientation();
        // Such an entry is still written, but readManifest would skip it, for example with a width
        // of 0 or orientation 5. The manifest then gets no record in writtenManifests, and the
        // quick lookup gives no answer for it.
        if (!(size.width > 0) || !(size.height > 0) || orientation < 1 || orientation > 4 || !(snapshot->imageScale() > 0))
            readsBackCleanly = false;
        if (snapshot->contentType() == FKApplicationSnapshot::kContentTypeGeneratedLaunchImage)
            generatedLaunchImages.emplace_back(snapshot->groupID(), size);
        const FNRect frame = snapshot->contentFrame();
        FNValue::Dictionary entry{{"File", file},
                                  {"Group", snapshot->groupID()},
                                  {"Width", snapshot->referenceSize().width},
                                  {"Height", snapshot->referenceSize().height},
                                  {"ContentType", snapshot->contentType()},
                                  {"Orientation", snapshot->interfaceOrientation()},
                                  {"Scale", snapshot->imageScale()},
                                  {"ContentFrame", FNStringFromRect(frame)},
                                  {"Opaque", snapshot->isImageOpaque()},
                                  {"FullScreen", snapshot->isFullScreen()},
                                  {"Created", snapshot->creationDate()}};
        if (snapshot->name())
            entry["Name"] = *snapshot->name();
        if (snapshot->scheme())
            entry["Scheme"] = *snapshot->scheme();
        if (!snapshot->requiredOSVersion().empty())
            entry["RequiredOSVersion"] = snapshot->requiredOSVersion();
        if (snapshot->expirationDate())
            entry["Expires"] = *snapshot->expirationDate();
        // Both keys are written together or not at all, which is how the reader tells missing
        // settings from default ones.
        if (const auto& settings = snapshot->statusBarSettings()) {
            entry["StatusBarStyle"] = settings->style();
            entry["StatusBarHidden"] = settings->isHidden();
        }
        // Variants that exist in memory alone are left out, and the key is omitted when none has a
        // file.
        FNValue::Dictionary variants;
        for (const auto& [identifier, variant] : snapshot->variants())
            if (const std::string variantFile = variant->filename(); !variantFile.empty())
                variants[identifier] = variantFile;
        if (!variants.empty())
            entry["Variants"] = FNValue(std::move(variants));
        entries.push_back(FNValue(std::move(entry)));
    }
    FNFileManager::defaultManager()->createDirectoryAtPath(containerPath(), true);
    const std::string path = manifestPathForBundleIdentifier(bundleIdentifier_);
    std::string error;
    std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(FNValue(std::move(entries)), FNPropertyListFormat::Binary, &error);
    if (!data)
        error = path + ": " + error;
    const bool written = data && FNDataWriteToFile(*data, path, &error);
    {
        std::lock_guard lock(writtenManifestsMutex());
        // Erased whether or not the write worked: after a failure the contents on disk are
        // uncertain, and emplace would not replace a record that is still there. The bytes are
        // moved into the record, so data must not be used after this block.
        writtenManifests().erase(path);
        if (written && readsBackCleanly)
            writtenManifests().emplace(path, WrittenManifest{std::move(*data), std::move(generatedLaunchImages)});
    }
    if (!written)
        FNLog("Snapshot manifest of %@ could not be written: %@", FNLogQuoted(bundleIdentifier_), error);
}
