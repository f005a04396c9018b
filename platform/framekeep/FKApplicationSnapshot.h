#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FKStatusBarSettings;
class TZBitmap;

// One saved picture of an application (a snapshot of its scene or its launch image): the pixels
// per interface orientation, the size and orientation it was taken at, where the application's
// content lies in it and how the status bar looked then.
class FKApplicationSnapshot : public FNObject {
public:
    // Content type of an ordinary application snapshot.
    static constexpr std::int64_t kContentTypeApplication = 0;
    // Content type of a launch image the service generated.
    static constexpr std::int64_t kContentTypeGeneratedLaunchImage = 1;

    FKApplicationSnapshot(FNSize referenceSize, int interfaceOrientation, double scale);

    // A snapshot stored by the service: "<name>.png" (any size) in the application's snapshot
    // folder of the device; nothing, with a log line, when it is missing or does not decode.
    // (A snapshot named in the folder's manifest is found through FKApplicationSnapshotManifest.)
    static std::shared_ptr<FKApplicationSnapshot>
    snapshotWithNameForBundleIdentifier(const std::string& name, const std::string& bundleIdentifier, FNSize referenceSize,
                                        int interfaceOrientation, double scale);

    // The manifest's description of the snapshot: the scene it shows (its group), its name (none
    // for the scene's ordinary snapshot or default launch image), the operating-system version
    // it was made for (empty: any) and the device path of its image file (empty: kept in memory).
    const std::string& groupID() const { return groupID_; }
    void setGroupID(std::string groupID) { groupID_ = std::move(groupID); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    // The URL scheme it was made for; none for every scheme.
    const std::optional<std::string>& scheme() const { return scheme_; }
    void setScheme(std::optional<std::string> scheme) { scheme_ = std::move(scheme); }
    const std::string& requiredOSVersion() const { return requiredOSVersion_; }
    void setRequiredOSVersion(std::string version) { requiredOSVersion_ = std::move(version); }
    std::string path() const;
    void setPath(std::string path);
    // The image file's name in the manifest's folder; empty for a snapshot kept in memory.
    std::string filename() const;

    // A smaller copy of the same picture kept with it ("downscaled" for the switcher's cards).
    std::shared_ptr<FKApplicationSnapshot> variantWithIdentifier(const std::string& identifier) const;
    std::map<std::string, std::shared_ptr<FKApplicationSnapshot>> variants() const;
    void _addVariantWithIdentifier(const std::string& identifier, std::shared_ptr<FKApplicationSnapshot> variant);
    // Whether this is a variant of another snapshot rather than a snapshot of the manifest.
    bool isVariant() const { return isVariant_; }
    void _setVariant(bool variant) { isVariant_ = variant; }

    // Falls back to the image of the snapshot's own orientation; an image file is read on first
    // ask (a damaged one logs once and leaves the snapshot without an image).
    std::shared_ptr<TZBitmap> imageForInterfaceOrientation(int orientation) const;
    bool hasCachedImage() const;
    // Whether that image lets what lies below show through anywhere. A launch shows the same
    // picture every time, so each image is read once for it.
    bool imageHasTransparentPixelsForInterfaceOrientation(int orientation) const;
    // Tells it so of an image whose maker filled it opaque, so it is never read for it.
    void _noteImageIsOpaque(const std::shared_ptr<TZBitmap>& image);
    // Whether it can be shown: it has an image, or a file whose header reads as a picture (the
    // file is not decoded here, so choosing among snapshots leaves decoding to whoever shows one).
    bool isValid() const;
    // Drops the image kept in memory after the interval on the main queue; one read from a file
    // is read again when asked.
    void purgeCachedImageAfterInterval(double seconds);
    // Lets go of the pictures its file can give again (the recent-image cache's call).
    void _purgeImagesReadFromFile() const;
    void setImageForInterfaceOrientation(std::shared_ptr<TZBitmap> image, int orientation);
    double scale() const { return scale_; }
    double imageScale() const { return scale_; }
    void setImageScale(double scale) { scale_ = scale; }
    FNSize referenceSize() const { return referenceSize_; }
    void setReferenceSize(FNSize size) { referenceSize_ = size; }
    int interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }
    // Whether it shows the whole display (its scene's settings filled the display's bounds).
    bool isFullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    // Absolute times (seconds since the reference date): when it was made, and after when the
    // service no longer hands it out (none: never).
    double creationDate() const { return creationDate_; }
    void setCreationDate(double date) { creationDate_ = date; }
    const std::optional<double>& expirationDate() const { return expirationDate_; }
    void setExpirationDate(std::optional<double> date) { expirationDate_ = date; }
    bool isExpiredAt(double now) const { return expirationDate_ && *expirationDate_ <= now; }
    // The whole reference rectangle unless set.
    FNRect contentFrame() const { return contentFrame_ ? *contentFrame_ : FNRect{{0, 0}, referenceSize_}; }
    void setContentFrame(const FNRect& frame) { contentFrame_ = frame; }
    std::int64_t contentType() const { return contentType_; }
    void setContentType(std::int64_t type) { contentType_ = type; }
    const std::shared_ptr<FKStatusBarSettings>& statusBarSettings() const { return statusBarSettings_; }
    void setStatusBarSettings(std::shared_ptr<FKStatusBarSettings> settings) { statusBarSettings_ = std::move(settings); }
    bool isImageOpaque() const { return imageOpaque_; }
    void setImageOpaque(bool opaque) { imageOpaque_ = opaque; }
    // The compatibility mode and background style the application's scene had (0: none).
    int compatibilityMode() const { return compatibilityMode_; }
    void setCompatibilityMode(int mode) { compatibilityMode_ = mode; }
    int backgroundStyle() const { return backgroundStyle_; }
    void setBackgroundStyle(int style) { backgroundStyle_ = style; }

private:
    std::size_t bytesOfImagesLocked() const;
    std::shared_ptr<const FKApplicationSnapshot> self() const;

    FNSize referenceSize_;
    int interfaceOrientation_;
    double scale_;
    // Images and variants are filled on the service's queue while the main thread reads them.
    mutable std::mutex mutex_;
    mutable std::map<int, std::shared_ptr<TZBitmap>> images_;
    // The last image read for transparency, and what it showed.
    mutable std::weak_ptr<TZBitmap> transparencyCheckedImage_;
    mutable bool checkedImageHasTransparentPixels_ = false;
    std::map<std::string, std::shared_ptr<FKApplicationSnapshot>> variants_;
    bool isVariant_ = false;
    bool fullScreen_ = false;
    double creationDate_ = 0;
    std::optional<double> expirationDate_;
    mutable bool fileRefused_ = false;
    std::string groupID_;
    std::optional<std::string> name_;
    std::optional<std::string> scheme_;
    std::string requiredOSVersion_;
    std::string path_;
    std::optional<FNRect> contentFrame_;
    std::int64_t contentType_ = kContentTypeApplication;
    std::shared_ptr<FKStatusBarSettings> statusBarSettings_;
    bool imageOpaque_ = true;
    int compatibilityMode_ = 0;
    int backgroundStyle_ = 0;
};
