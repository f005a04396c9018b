/*
 * Keeps a snapshot's pictures by interface orientation and reads them from its file when they are
 * asked for and none is in memory. A picture backed by a file can be dropped and read again, so
 * its bytes are reported to the shared image cache; one without a path is not reported. A file
 * that failed to read is marked refused and left alone until setPath is called. mutex_ guards the
 * pictures, the path and the marks, and the cache is called after it is released.
 */
#include "framekeep/FKApplicationSnapshot.h"

#include "compositing/GXImage.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKSnapshotImageCache.h"
#include "framekeep/FKStatusBarSettings.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"

FKApplicationSnapshot::FKApplicationSnapshot(FNSize referenceSize, int interfaceOrientation, double scale)
    : referenceSize_(referenceSize), interfaceOrientation_(interfaceOrientation), scale_(scale)
{
}

std::shared_ptr<FKApplicationSnapshot>
FKApplicationSnapshot::snapshotWithNameForBundleIdentifier(const std::string& name, const std::string& bundleIdentifier,
                                                          FNSize referenceSize, int interfaceOrientation, double scale)
{
    // The name is the application's; it must not reach outside its folder.
    const std::string file = FNLastPathComponent("/" + name) + ".png";
    // For example, the name "a/b" leads to "b.png" directly in the application's snapshot folder.
    const std::string path =
        FNPathByAppendingComponent(FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(bundleIdentifier), file);
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path))
        return nullptr;
    std::string error;
    auto data = FNDataWithContentsOfFile(path, &error);
    auto bitmap = data ? TZCreateBitmapFromPNGData(*data, &error) : nullptr;
    if (!bitmap) {
        FNLog("Snapshot %@ of %@ could not be read: %@", file, bundleIdentifier, error);
        return nullptr;
    }
    // This snapshot gets its picture but no path, so the cache is not told of it and
    // _purgeImagesReadFromFile leaves it in place.
    auto snapshot = std::make_shared<FKApplicationSnapshot>(referenceSize, interfaceOrientation, scale);
    snapshot->setImageForInterfaceOrientation(std::move(bitmap), interfaceOrientation);
    return snapshot;
}

std::string FKApplicationSnapshot::path() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

void FKApplicationSnapshot::setPath(std::string path)
{
    std::size_t held = 0;
    {
        std::lock_guard lock(mutex_);
        path_ = std::move(path);
        // A new path deserves a new attempt, even if the previous file was refused.
        fileRefused_ = false;
        if (!path_.empty())
            held = bytesOfImagesLocked();
    }
    // Saved, its picture can be read again: it joins the recent ones instead of staying for good.
    if (held)
        FKSnapshotImageCache::sharedInstance()->noteImageOfSnapshot(self(), held);
}

// The caller must hold mutex_. Null entries count as zero bytes.
std::size_t FKApplicationSnapshot::bytesOfImagesLocked() const
{
    std::size_t bytes = 0;
    for (const auto& [orientation, image] : images_)
        if (image)
            bytes += image->byteCount();
    return bytes;
}

// weak_from_this gives null where shared_from_this would throw, when no shared_ptr owns the
// object.
std::shared_ptr<const FKApplicationSnapshot> FKApplicationSnapshot::self() const
{
    return std::static_pointer_cast<const FKApplicationSnapshot>(weak_from_this().lock());
}

void FKApplicationSnapshot::_purgeImagesReadFromFile() const
{
    std::lock_guard lock(mutex_);
    // Without a usable file the pictures in memory are the only copy, so they stay.
    if (!path_.empty() && !fileRefused_)
        images_.clear();
}

std::string FKApplicationSnapshot::filename() const
{
    const std::string file = path();
    return file.empty() ? std::string() : FNLastPathComponent(file);
}

std::shared_ptr<FKApplicationSnapshot> FKApplicationSnapshot::variantWithIdentifier(const std::string& identifier) const
{
    std::lock_guard lock(mutex_);
    auto found = variants_.find(identifier);
    return found == variants_.end() ? nullptr : found->second;
}

// Returns a copy of the map, which callers can walk without the lock; the variants in it are
// shared, not copied.
std::map<std::string, std::shared_ptr<FKApplicationSnapshot>> FKApplicationSnapshot::variants() const
{
    std::lock_guard lock(mutex_);
    return variants_;
}

void FKApplicationSnapshot::_addVariantWithIdentifier(const std::string& identifier, std::shared_ptr<FKApplicationSnapshot> variant)
{
    std::lock_guard lock(mutex_);
    variants_[identifier] = std::move(variant);
}

// A picture in memory is enough. Otherwise only the file's header is checked, which is cheaper
// than decoding, so a file that passes can still fail to decode later.
bool FKApplicationSnapshot::isValid() const
{
    {
        std::lock_guard lock(mutex_);
        if (!images_.empty())
            return true;
        if (path_.empty() || fileRefused_)
            return false;
    }
    std::string error;
    auto data = FNDataWithContentsOfFile(path_, &error);
    if (data && GXImage::headerOfData(*data))
        return true;
    std::lock_guard lock(mutex_);
    // The lock was released during the read, so another thread may have refused the file already;
    // checking again keeps the log to one line.
    if (!fileRefused_) {
        fileRefused_ = true;
        FNLog("Snapshot image %@ could not be read: %@", FNLogQuoted(path_), data ? std::string("not a picture") : error);
    }
    return false;
}

bool FKApplicationSnapshot::hasCachedImage() const
{
    std::lock_guard lock(mutex_);
    return !images_.empty();
}

// Falls back to the snapshot's own orientation: if only orientation 1 is held and is its own,
// asking for 3 returns the picture for 1. Null means neither was found.
std::shared_ptr<TZBitmap> FKApplicationSnapshot::imageForInterfaceOrientation(int orientation) const
{
    std::shared_ptr<TZBitmap> image;
    std::size_t held = 0;
    {
        std::lock_guard lock(mutex_);
        // Reading under the lock keeps two callers from decoding the same file twice. The file is
        // read only when no picture at all is held.
        if (images_.empty() && !path_.empty() && !fileRefused_) {
            std::string error;
            auto data = FNDataWithContentsOfFile(path_, &error);
            auto bitmap = data ? TZCreateBitmapFromPNGData(*data, &error) : nullptr;
            if (bitmap) {
                images_[interfaceOrientation_] = std::move(bitmap);
            } else {
                fileRefused_ = true;
                FNLog("Snapshot image %@ could not be read: %@", FNLogQuoted(path_), error);
            }
        }
        auto found = images_.find(orientation);
        if (found == images_.end())
            found = images_.find(interfaceOrientation_);
        if (found != images_.end())
            image = found->second;
        if (image && !path_.empty())
            held = bytesOfImagesLocked();
    }
    // Shown again: the most recent of the cache.
    if (held)
        FKSnapshotImageCache::sharedInstance()->noteImageOfSnapshot(self(), held);
    return image;
}

// Scanning pixels is costly, so the answer is remembered for the last image checked. Without an
// image the answer is false.
bool FKApplicationSnapshot::imageHasTransparentPixelsForInterfaceOrientation(int orientation) const
{
    const auto image = imageForInterfaceOrientation(orientation);
    if (!image)
        return false;
    {
        std::lock_guard lock(mutex_);
        // The weak pointer does not keep a purged image alive, and once expired it matches no
        // later image, even one at the same address.
        if (transparencyCheckedImage_.lock() == image)
            return checkedImageHasTransparentPixels_;
    }
    // Read outside the lock: the service's queue may be filling other images meanwhile.
    const bool transparent = image->hasTransparentPixels();
    std::lock_guard lock(mutex_);
    transparencyCheckedImage_ = image;
    checkedImageHasTransparentPixels_ = transparent;
    return transparent;
}

// Lets a caller that knows the image is opaque spare the scan. The answer holds for this very
// bitmap; one read again from the file is scanned anew.
void FKApplicationSnapshot::_noteImageIsOpaque(const std::shared_ptr<TZBitmap>& image)
{
    std::lock_guard lock(mutex_);
    transparencyCheckedImage_ = image;
    checkedImageHasTransparentPixels_ = false;
}

void FKApplicationSnapshot::setImageForInterfaceOrientation(std::shared_ptr<TZBitmap> image, int orientation)
{
    std::size_t held = 0;
    {
        std::lock_guard lock(mutex_);
        images_[orientation] = std::move(image);
        // The total of all orientations is reported, not just the new picture.
        if (!path_.empty())
            held = bytesOfImagesLocked();
    }
    if (held)
        FKSnapshotImageCache::sharedInstance()->noteImageOfSnapshot(self(), held);
}

// The timer holds the snapshot weakly, so a pending purge does not prolong its life. Unlike
// _purgeImagesReadFromFile this does not look at the path, so pictures without a file go too.
void FKApplicationSnapshot::purgeCachedImageAfterInterval(double seconds)
{
    std::weak_ptr<FKApplicationSnapshot> weak = std::static_pointer_cast<FKApplicationSnapshot>(shared_from_this());
    (void)FNQueue::main()->asyncAfter(seconds, [weak] {
        if (auto snapshot = weak.lock()) {
            {
                std::lock_guard lock(snapshot->mutex_);
                snapshot->images_.clear();
            }
            // Outside the inner scope, so mutex_ is already free when the cache is called.
            FKSnapshotImageCache::sharedInstance()->forgetSnapshot(snapshot.get());
        }
    });
}
