#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class GXImage;
class HTFWallpaperConfiguration;
class HTFWallpaperConfigurationManager;
class HTFWallpaperOptions;

// Told after the stored wallpaper of some variants changed (a location mask).
class HTFWallpaperConfigurationManagerDelegate {
public:
    virtual ~HTFWallpaperConfigurationManagerDelegate() = default;
    virtual void wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
        const std::shared_ptr<HTFWallpaperConfigurationManager>& manager, int locations) = 0;
};

// Keeps each variant's wallpaper configuration: the user's pictures in the shell's library
// directory ("LockBackground" and "HomeBackground", PNG or JPEG, with their options in
// "LockBackgroundOptions.plist" and "HomeBackgroundOptions.plist"), else the system's default
// picture, else a procedural gradient. A picture that cannot be read or decoded is set aside with a
// log line and the variant keeps the last good wallpaper it had (the default when there was none
// yet); nothing on disk is replaced because of it. Main thread only.
class HTFWallpaperConfigurationManager : public FNObject {
public:
    // Device paths: the directory of the user's pictures and the system's default picture.
    explicit HTFWallpaperConfigurationManager(std::string directory = "/home/Library/Hearth",
                                              std::string defaultPicturePath = "/System/Library/Wallpaper/Default.png");

    std::shared_ptr<HTFWallpaperConfigurationManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTFWallpaperConfigurationManagerDelegate>& delegate) { delegate_ = delegate; }

    // Loaded on first use.
    std::shared_ptr<HTFWallpaperConfiguration> wallpaperConfigurationForVariant(int variant);
    bool variantsShareWallpaperConfiguration();
    // Type mask bit (1 << type): a bit clear for the live type (3) compares live wallpapers by
    // their stills only.
    bool variantsShareWallpaperConfigurationForTypes(int typeMask);

    // Stores the picture for the variants of the mask (PNG, written atomically) and tells the
    // delegate; true when every variant of the mask took it.
    bool setWallpaperImageWallpaperOptionsForVariants(const std::shared_ptr<GXImage>& image,
                                                      const std::shared_ptr<HTFWallpaperOptions>& options,
                                                      int locations);
    // A procedural wallpaper, drawn rather than read, for the variants of the mask, kept (a small
    // property list beside the pictures) over the pictures it replaces; none takes it away again, so
    // the variants show their pictures or the default. The identifier is at most 256 bytes. Tells
    // the delegate; true when every variant of the mask took it.
    bool setProceduralWallpaperIdentifierOptionsForVariants(const std::optional<std::string>& identifier,
                                                            const FNValue& options, int locations);
    // Makes the variant a live wallpaper: the video file (a "file://" URL on the device, at most
    // kMaximumVideoBytes) is copied beside the variant's picture, which stays its still; the crop
    // (relative to the picture, each edge within 0 to 1) applies when asked. False, with nothing
    // changed, for a variant without a picture, a URL that is no readable file, or a bad crop.
    bool setVideoURLForVariantShoudCropRelativeCropRect(const std::string& url, int variant, bool shouldCrop,
                                                        const FNRect& relativeCropRect);
    // The variants of the mask show their stills again.
    void removeVideoForVariants(int locations);
    static constexpr std::size_t kMaximumVideoBytes = 64 * 1024 * 1024;

    // Drops the user's pictures of both variants; tells the delegate when asked.
    void restoreDefaultWallpaperForAllVariantsAndNotify(bool notify);
    // Reads the pictures again and tells the delegate about the variants that changed.
    void reloadFromDisk();
    void regenerateStaticWallpaperThumbnailImages();
    unsigned thumbnailRegenerationCountForTesting() const { return thumbnailRegenerations_; }

    // The file names a variant's picture is looked for under, in order.
    static std::array<std::string, 2> fileNamesForVariant(int variant);

    std::string description() const override;

private:
    void loadIfNeeded();
    // The variants (location mask) whose configuration changed.
    int load();
    std::shared_ptr<HTFWallpaperConfiguration> defaultConfiguration();
    std::shared_ptr<HTFWallpaperConfiguration> readVariant(int variant);
    // A variant's stored options: nothing when there are none or the file is bad (set aside).
    std::optional<std::shared_ptr<HTFWallpaperOptions>> readOptions(int variant) const;
    // Writes the options beside the variant's picture, or removes them for none; false (logged)
    // when that failed. The stored bytes are kept first, to be put back when what follows fails.
    bool storeOptions(int variant, const std::shared_ptr<HTFWallpaperOptions>& options);
    std::optional<FNData> storedOptionsData(int variant) const;
    void restoreOptionsData(int variant, const std::optional<FNData>& data);
    void notify(int locations);

    std::string directory_;
    std::string defaultPicturePath_;
    bool loaded_ = false;
    std::shared_ptr<HTFWallpaperConfiguration> default_;
    std::array<std::shared_ptr<HTFWallpaperConfiguration>, 2> configurations_;
    // The lock picture's bytes as last read, to find the home picture is the same.
    std::optional<FNData> lockBytes_;
    unsigned thumbnailRegenerations_ = 0;
    std::weak_ptr<HTFWallpaperConfigurationManagerDelegate> delegate_;
};
