#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"

#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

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
    }
    configurations_ = {defaultConfiguration(), defaultConfiguration()};
    loaded_ = true;
    if (notifyDelegate)
        notify(HTFWallpaperLocationBoth);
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
