#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"

#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

namespace {

double screenScale()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

// A wallpaper larger than a few screens is decoded smaller or refused, whatever its file claims.
double maximumPicturePixels()
{
    constexpr double kScreens = 4;
    auto screen = PWScreen::mainScreen();
    if (!screen)
        return GXImage::kDefaultMaximumPixelCount;
    const FNSize size = screen->bounds().size;
    const double scale = screen->scale();
    return std::max(1.0, kScreens * size.width * scale * size.height * scale);
}

} // namespace

HTFWallpaperConfigurationManager::HTFWallpaperConfigurationManager(std::string directory,
                                                                   std::string defaultPicturePath)
    : directory_(std::move(directory)), defaultPicturePath_(std::move(defaultPicturePath))
{
}

// The video that, beside a variant's picture, makes it a live wallpaper (not decoded here).
static std::string videoFileNameForVariant(int variant)
{
    return variant == HTFWallpaperVariantLockScreen ? "LockBackground.mov" : "HomeBackground.mov";
}

// A procedural wallpaper chosen for a variant: its identifier and options, standing over its picture.
static std::string proceduralFileNameForVariant(int variant)
{
    return variant == HTFWallpaperVariantLockScreen ? "LockBackgroundProcedural.plist" : "HomeBackgroundProcedural.plist";
}

static constexpr std::size_t kMaximumProceduralIdentifierBytes = 256;

std::array<std::string, 2> HTFWallpaperConfigurationManager::fileNamesForVariant(int variant)
{
    const std::string base = variant == HTFWallpaperVariantLockScreen ? "LockBackground" : "HomeBackground";
    return {base + ".png", base + ".jpg"};
}

std::shared_ptr<HTFWallpaperConfiguration> HTFWallpaperConfigurationManager::defaultConfiguration()
{
    if (default_)
        return default_;
    std::string error;
    if (FNFileManager::defaultManager()->fileExistsAtPath(defaultPicturePath_)) {
        if (auto image = GXImage::imageWithContentsOfFile(defaultPicturePath_, screenScale(), &error, maximumPicturePixels()))
            default_ = std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, image, nullptr);
        else
            FNLog("Default wallpaper %@ cannot be used (%@)", defaultPicturePath_, error);
    }
    if (!default_)
        default_ = HTFWallpaperConfiguration::proceduralConfiguration("gradient", FNValue());
    return default_;
}

std::shared_ptr<HTFWallpaperConfiguration> HTFWallpaperConfigurationManager::readVariant(int variant)
{
    auto files = FNFileManager::defaultManager();
    const std::string procedural = directory_ + "/" + proceduralFileNameForVariant(variant);
    if (files->fileExistsAtPath(procedural)) {
        std::string error;
        const auto stored = FNPropertyListSerialization::propertyListWithContentsOfFile(procedural, nullptr, &error);
        const auto identifier = stored ? (*stored)["identifier"].asString() : std::nullopt;
        if (identifier && !identifier->empty() && identifier->size() <= kMaximumProceduralIdentifierBytes) {
            const FNValue& options = (*stored)["options"];
            return HTFWallpaperConfiguration::proceduralConfiguration(std::string(*identifier), options.isDictionary() ? options : FNValue());
        }
        const std::optional<std::string> aside = files->moveItemAsideAtPath(procedural, ".unreadable");
        FNLog("Procedural wallpaper file %@ cannot be used (%@); set aside as %@", procedural,
              error.empty() ? std::string("no identifier") : error, aside.value_or("(not moved)"));
    }
    for (const std::string& name : fileNamesForVariant(variant)) {
        const std::string path = directory_ + "/" + name;
        if (!files->fileExistsAtPath(path))
            continue;
        std::string error;
        std::optional<FNData> data = FNDataWithContentsOfFile(path, &error);
        std::shared_ptr<GXImage> image = data ? GXImage::imageWithData(*data, screenScale(), &error, maximumPicturePixels()) : nullptr;
        if (image) {
            // The same picture on both variants is one image, so the two can share a view.
            if (variant == HTFWallpaperVariantHomeScreen && data == lockBytes_ && configurations_[0] &&
                configurations_[0]->wallpaperImage())
                image = configurations_[0]->wallpaperImage();
            if (variant == HTFWallpaperVariantLockScreen)
                lockBytes_ = std::move(data);
            // A video beside the picture makes it a live wallpaper, the picture its still.
            const std::string video = directory_ + "/" + videoFileNameForVariant(variant);
            if (files->fileExistsAtPath(video))
                return HTFWallpaperConfiguration::videoConfiguration(
                    image, "file://" + video,
                    HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
                        "", 1, 1, true, FNRect{}, true, true, 0));
            return std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, image, nullptr);
        }
        // Keep the last good wallpaper; the bad file is kept for inspection, never overwritten.
        const std::optional<std::string> aside = files->moveItemAsideAtPath(path, ".unreadable");
        FNLog("Wallpaper file %@ cannot be used (%@); set aside as %@, keeping the last good wallpaper", path, error,
              aside.value_or("(not moved)"));
        return configurations_[variant] ? configurations_[variant] : defaultConfiguration();
    }
    return defaultConfiguration();
}

int HTFWallpaperConfigurationManager::load()
{
    int changed = 0;
    lockBytes_.reset();
    for (int variant : {HTFWallpaperVariantLockScreen, HTFWallpaperVariantHomeScreen}) {
        auto configuration = readVariant(variant);
        const auto& old = configurations_[variant];
        // A picture read again with the same pixels keeps its configuration, so its view stays.
        const bool same = old && (old->isEqual(configuration.get()) ||
                                  (old->wallpaperImage() && configuration->wallpaperImage() &&
                                   old->wallpaperType() == configuration->wallpaperType() &&
                                   old->wallpaperImage()->pngData() == configuration->wallpaperImage()->pngData()));
        if (!same) {
            changed |= HTFWallpaperLocationForVariant(variant);
            configurations_[variant] = configuration;
        }
    }
    loaded_ = true;
    return changed;
}

void HTFWallpaperConfigurationManager::loadIfNeeded()
{
    if (!loaded_)
        load();
}

std::shared_ptr<HTFWallpaperConfiguration> HTFWallpaperConfigurationManager::wallpaperConfigurationForVariant(int variant)
{
    if (variant != HTFWallpaperVariantLockScreen && variant != HTFWallpaperVariantHomeScreen)
        return nullptr;
    loadIfNeeded();
    return configurations_[variant];
}

bool HTFWallpaperConfigurationManager::variantsShareWallpaperConfiguration()
{
    loadIfNeeded();
    return configurations_[0]->isEquivalent(*configurations_[1]);
}

bool HTFWallpaperConfigurationManager::variantsShareWallpaperConfigurationForTypes(int typeMask)
{
    loadIfNeeded();
    return configurations_[0]->isEquivalent(*configurations_[1], !(typeMask & (1 << HTFWallpaperTypeVideo)));
}

bool HTFWallpaperConfigurationManager::setWallpaperImageWallpaperOptionsForVariants(
    const std::shared_ptr<GXImage>& image, const std::shared_ptr<HTFWallpaperOptions>& options, int locations)
{
    if (!image)
        return false;
    loadIfNeeded();
    auto configuration = std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, image, options);
    const FNData png = image->pngData();
    int changed = 0;
    bool stored = false;
    bool failed = false;
    HTFWallpaperEnumerateVariantsForLocations(locations, [&](int variant) {
        const std::string path = directory_ + "/" + fileNamesForVariant(variant)[0];
        std::string error;
        if (!FNDataWriteToFile(png, path, &error)) {
            FNLog("Cannot store the %@ wallpaper at %@: %@", HTFStringForWallpaperVariant(variant), path, error);
            failed = true;
            return;
        }
        stored = true;
        // The JPEG of an earlier wallpaper would otherwise stand behind the new picture.
        FNFileManager::defaultManager()->removeItemAtPath(directory_ + "/" + fileNamesForVariant(variant)[1]);
        // A still picture replaces a live wallpaper.
        FNFileManager::defaultManager()->removeItemAtPath(directory_ + "/" + videoFileNameForVariant(variant));
        FNFileManager::defaultManager()->removeItemAtPath(directory_ + "/" + proceduralFileNameForVariant(variant));
        configurations_[variant] = configuration;
        changed |= HTFWallpaperLocationForVariant(variant);
    });
    notify(changed);
    return stored && !failed;
}

void HTFWallpaperConfigurationManager::restoreDefaultWallpaperForAllVariantsAndNotify(bool notifyDelegate)
{
    auto files = FNFileManager::defaultManager();
    for (int variant : {HTFWallpaperVariantLockScreen, HTFWallpaperVariantHomeScreen}) {
        for (const std::string& name : fileNamesForVariant(variant))
            files->removeItemAtPath(directory_ + "/" + name);
        files->removeItemAtPath(directory_ + "/" + videoFileNameForVariant(variant));
        files->removeItemAtPath(directory_ + "/" + proceduralFileNameForVariant(variant));
    }
    configurations_ = {defaultConfiguration(), defaultConfiguration()};
    loaded_ = true;
    if (notifyDelegate)
        notify(HTFWallpaperLocationBoth);
}

bool HTFWallpaperConfigurationManager::setProceduralWallpaperIdentifierOptionsForVariants(
    const std::optional<std::string>& identifier, const FNValue& options, int locations)
{
    if (identifier && (identifier->empty() || identifier->size() > kMaximumProceduralIdentifierBytes)) {
        FNLog("Refusing a procedural wallpaper identifier of %d bytes", int(identifier->size()));
        return false;
    }
    loadIfNeeded();
    auto files = FNFileManager::defaultManager();
    int changed = 0;
    bool failed = false;
    HTFWallpaperEnumerateVariantsForLocations(locations, [&](int variant) {
        const std::string path = directory_ + "/" + proceduralFileNameForVariant(variant);
        std::shared_ptr<HTFWallpaperConfiguration> configuration;
        if (identifier) {
            FNValue stored = FNValue::dictionary({{"identifier", *identifier}});
            if (options.isDictionary())
                stored.set("options", options);
            std::string error;
            if (!FNPropertyListSerialization::writePropertyListToFile(stored, path, FNPropertyListFormat::Binary, &error)) {
                FNLog("Cannot store the %@ procedural wallpaper at %@: %@", HTFStringForWallpaperVariant(variant), path, error);
                failed = true;
                return;
            }
            configuration = HTFWallpaperConfiguration::proceduralConfiguration(*identifier, options.isDictionary() ? options : FNValue());
        } else {
            if (files->fileExistsAtPath(path) && !files->removeItemAtPath(path)) {
                FNLog("Cannot remove the %@ procedural wallpaper at %@", HTFStringForWallpaperVariant(variant), path);
                failed = true;
                return;
            }
            configuration = readVariant(variant);
        }
        if (!configurations_[variant] || !configurations_[variant]->isEqual(configuration.get())) {
            configurations_[variant] = configuration;
            changed |= HTFWallpaperLocationForVariant(variant);
        }
    });
    notify(changed);
    return !failed;
}

bool HTFWallpaperConfigurationManager::setVideoURLForVariantShoudCropRelativeCropRect(const std::string& url, int variant,
                                                                                     bool shouldCrop,
                                                                                     const FNRect& relativeCropRect)
{
    if (variant != HTFWallpaperVariantLockScreen && variant != HTFWallpaperVariantHomeScreen)
        return false;
    loadIfNeeded();
    const auto& current = configurations_[variant];
    const std::shared_ptr<GXImage> still = current && current->wallpaperType() != HTFWallpaperTypeProcedural
                                               ? current->wallpaperImage()
                                               : nullptr;
    if (!still) {
        FNLog("No still picture on the %@ wallpaper for a video", HTFStringForWallpaperVariant(variant));
        return false;
    }
    const FNRect& crop = relativeCropRect;
    const auto within = [](double value) { return std::isfinite(value) && value >= 0 && value <= 1; };
    if (shouldCrop && !(within(crop.origin.x) && within(crop.origin.y) && within(crop.size.width) &&
                        within(crop.size.height) && crop.size.width > 0 && crop.size.height > 0 &&
                        crop.origin.x + crop.size.width <= 1 && crop.origin.y + crop.size.height <= 1)) {
        FNLog("Refusing a wallpaper video crop outside its picture: %@", FNFormat("%g %g %g %g", crop.origin.x, crop.origin.y, crop.size.width, crop.size.height));
        return false;
    }
    constexpr std::string_view kFileScheme = "file://";
    if (!url.starts_with(kFileScheme)) {
        FNLog("A wallpaper video must be a file, not %@", url);
        return false;
    }
    std::string error;
    const std::optional<FNData> video = FNDataWithContentsOfFile(url.substr(kFileScheme.size()), &error, kMaximumVideoBytes);
    if (!video) {
        FNLog("Cannot read the wallpaper video %@: %@", url, error);
        return false;
    }
    // The still goes to disk first, so the video never stands beside another picture.
    auto files = FNFileManager::defaultManager();
    const auto names = fileNamesForVariant(variant);
    if (!files->fileExistsAtPath(directory_ + "/" + names[0]) && !files->fileExistsAtPath(directory_ + "/" + names[1]) &&
        !FNDataWriteToFile(still->pngData(), directory_ + "/" + names[0], &error)) {
        FNLog("Cannot store the still of the %@ wallpaper video: %@", HTFStringForWallpaperVariant(variant), error);
        return false;
    }
    const std::string moviePath = directory_ + "/" + videoFileNameForVariant(variant);
    if (!FNDataWriteToFile(*video, moviePath, &error)) {
        FNLog("Cannot store the %@ wallpaper video at %@: %@", HTFStringForWallpaperVariant(variant), moviePath, error);
        return false;
    }
    configurations_[variant] = HTFWallpaperConfiguration::videoConfiguration(
        still, "file://" + moviePath,
        HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
            "", 1, 1, shouldCrop, shouldCrop ? crop : FNRect{}, true, true, 0));
    notify(HTFWallpaperLocationForVariant(variant));
    return true;
}

void HTFWallpaperConfigurationManager::removeVideoForVariants(int locations)
{
    loadIfNeeded();
    auto files = FNFileManager::defaultManager();
    int changed = 0;
    HTFWallpaperEnumerateVariantsForLocations(locations, [&](int variant) {
        const std::string moviePath = directory_ + "/" + videoFileNameForVariant(variant);
        if (files->fileExistsAtPath(moviePath) && !files->removeItemAtPath(moviePath)) {
            FNLog("Cannot remove the %@ wallpaper video at %@", HTFStringForWallpaperVariant(variant), moviePath);
            return;
        }
        const auto& current = configurations_[variant];
        if (current && current->wallpaperType() == HTFWallpaperTypeVideo) {
            configurations_[variant] = std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, current->wallpaperImage(), nullptr);
            changed |= HTFWallpaperLocationForVariant(variant);
        }
    });
    notify(changed);
}

void HTFWallpaperConfigurationManager::reloadFromDisk()
{
    notify(load());
}

void HTFWallpaperConfigurationManager::regenerateStaticWallpaperThumbnailImages()
{
    ++thumbnailRegenerations_;
}

void HTFWallpaperConfigurationManager::notify(int locations)
{
    if (!locations)
        return;
    if (auto delegate = delegate_.lock())
        delegate->wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(std::static_pointer_cast<HTFWallpaperConfigurationManager>(shared_from_this()), locations);
}

std::string HTFWallpaperConfigurationManager::description() const
{
    return FNFormat("<HTFWallpaperConfigurationManager %p; directory = %@>", static_cast<const void*>(this), directory_);
}
