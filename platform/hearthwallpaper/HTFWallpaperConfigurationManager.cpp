/*
 * Maps each of two variants, lock and home, to a configuration backed by files in one directory,
 * and keeps the two results in memory. Reading goes through load() and readVariant(), which look
 * for a procedural file first, then a picture with its options and perhaps a video, then the
 * default. The setters load first, write or remove files, replace the variant's slot, and finish
 * in notify() with a mask of the variants that changed. File order matters throughout: what is
 * stored last, or left behind, decides what the next load shows.
 */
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

// Without a main screen the scale falls back to 1, so pictures can still be decoded.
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
    // The bounds are multiplied by the scale on each axis to count pixels. A 320 by 480 screen at
    // scale 2 has 640 * 960 = 614400 pixels, so the limit becomes 2457600. The lower bound of 1
    // keeps the limit positive when the screen reports empty bounds.
    const FNSize size = screen->bounds().size;
    const double scale = screen->scale();
    return std::max(1.0, kScreens * size.width * scale * size.height * scale);
}

} // namespace

// Only records the two paths. Nothing is read from disk until a method calls loadIfNeeded() or
// load().
HTFWallpaperConfigurationManager::HTFWallpaperConfigurationManager(std::string directory,
                                                                   std::string defaultPicturePath)
    : directory_(std::move(directory)), defaultPicturePath_(std::move(defaultPicturePath))
{
}

// The video that, beside a variant's picture, makes it a live wallpaper (not decoded here).
static std::string videoFileNameForVariant(int variant)
{
    // Any variant other than the lock screen gets the home name, here and in the helpers below, so
    // callers must check the variant first where it comes from outside. The names are the storage
    // format: after a change, files already stored would no longer be found.
    return variant == HTFWallpaperVariantLockScreen ? "LockBackground.mov" : "HomeBackground.mov";
}

// A procedural wallpaper chosen for a variant: its identifier and options, standing over its picture.
static std::string proceduralFileNameForVariant(int variant)
{
    return variant == HTFWallpaperVariantLockScreen ? "LockBackgroundProcedural.plist" : "HomeBackgroundProcedural.plist";
}

// How a variant's picture or video is shown (its name, parallax, crop, still time), beside it.
static std::string optionsFileNameForVariant(int variant)
{
    return variant == HTFWallpaperVariantLockScreen ? "LockBackgroundOptions.plist" : "HomeBackgroundOptions.plist";
}

// Applied both when an identifier is set and when it is read back, so the setter never writes one
// that readVariant() would reject for its length.
static constexpr std::size_t kMaximumProceduralIdentifierBytes = 256;
static constexpr std::size_t kMaximumWallpaperNameBytes = 256;

// The keys and value types must stay in step with optionsFromPropertyList(), which requires all
// eight of them. A key renamed or dropped on one side alone makes each stored file unusable, and
// readOptions() then moves it aside.
static FNValue propertyListForOptions(const HTFWallpaperOptions& options)
{
    const FNRect crop = options.cropRect();
    return FNValue::dictionary({{"name", options.name()},
                                {"parallaxFactor", options.parallaxFactor()},
                                {"zoomScale", options.zoomScale()},
                                {"supportsCropping", options.supportsCropping()},
                                {"cropRect", FNValue::array({crop.origin.x, crop.origin.y, crop.size.width, crop.size.height})},
                                {"portrait", options.isPortrait()},
                                {"hasVideo", options.hasVideo()},
                                {"stillTimeInVideo", options.stillTimeInVideo()}});
}

// A crop relative to the picture: every edge within it, not empty.
static bool isRelativeCropRect(const FNRect& crop)
{
    // The finite test also turns away NaN and infinities, which a damaged file could hold.
    const auto within = [](double value) { return std::isfinite(value) && value >= 0 && value <= 1; };
    // Checking each number alone is not enough, because origin and size add up. An x of 0.5 with a
    // width of 0.6 passes the range test, yet its right edge lies at 1.1 and the crop is refused.
    return within(crop.origin.x) && within(crop.origin.y) && within(crop.size.width) && within(crop.size.height) &&
           crop.size.width > 0 && crop.size.height > 0 && crop.origin.x + crop.size.width <= 1 &&
           crop.origin.y + crop.size.height <= 1;
}

// Options read back from their file; nothing, with the reason, for anything the shell would not
// have written (a missing or mistyped key, a value out of range).
static std::shared_ptr<HTFWallpaperOptions> optionsFromPropertyList(const FNValue& stored, std::string* error)
{
    // Writes the reason through the pointer without testing it, so a caller must pass a real
    // string. The empty pointer it returns is what marks the failure.
    const auto fail = [error](const char* reason) {
        *error = reason;
        return std::shared_ptr<HTFWallpaperOptions>();
    };
    if (!stored.isDictionary())
        return fail("not a dictionary");
    const auto name = stored["name"].asString();
    const auto parallax = stored["parallaxFactor"].asReal();
    const auto zoom = stored["zoomScale"].asReal();
    const auto crops = stored["supportsCropping"].asBoolean();
    const auto portrait = stored["portrait"].asBoolean();
    const auto video = stored["hasVideo"].asBoolean();
    const auto still = stored["stillTimeInVideo"].asReal();
    const FNValue& rect = stored["cropRect"];
    // Types are checked for every key before any value is dereferenced below. The count of exactly
    // four also keeps the loop over the crop's edges within the stored array.
    if (!name || !parallax || !zoom || !crops || !portrait || !video || !still || !rect.isArray() || rect.count() != 4)
        return fail("a key is missing or of another type");
    if (name->size() > kMaximumWallpaperNameBytes)
        return fail("name too long");
    // Parallax may be negative, from -10 to 10. Zoom must be above 0 and at most 10, and the still
    // time may be 0 but not negative.
    if (!std::isfinite(*parallax) || std::fabs(*parallax) > 10 || !std::isfinite(*zoom) || *zoom <= 0 || *zoom > 10 ||
        !std::isfinite(*still) || *still < 0)
        return fail("a number out of range");
    std::array<double, 4> edges{};
    for (std::size_t index = 0; index < edges.size(); ++index) {
        const auto edge = rect[index].asReal();
        if (!edge)
            return fail("crop rectangle not four numbers");
        edges[index] = *edge;
    }
    const FNRect crop = FNRect::make(edges[0], edges[1], edges[2], edges[3]);
    // The crop's range matters only when cropping is on. With it off, four numbers of any size are
    // accepted and an empty rectangle is passed on in their place.
    if (*crops && !isRelativeCropRect(crop))
        return fail("crop outside the picture");
    return HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        std::string(*name), *parallax, *zoom, *crops, *crops ? crop : FNRect{}, *portrait, *video, *still);
}

// Tells "no usable options" (nullopt) from options that were read, which are never a null pointer
// here. readVariant() relies on this to choose its own defaults for a live wallpaper.
std::optional<std::shared_ptr<HTFWallpaperOptions>> HTFWallpaperConfigurationManager::readOptions(int variant) const
{
    auto files = FNFileManager::defaultManager();
    const std::string path = directory_ + "/" + optionsFileNameForVariant(variant);
    if (!files->fileExistsAtPath(path))
        return std::nullopt;
    std::string error;
    const auto stored = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error);
    // The error string holds the parser's message when the file could not be parsed, or the reason
    // from optionsFromPropertyList() when it parsed but did not fit. Either way control falls
    // through to the step that moves the file aside, so the next load does not meet it again.
    if (stored)
        if (auto options = optionsFromPropertyList(*stored, &error))
            return options;
    const std::optional<std::string> aside = files->moveItemAsideAtPath(path, ".unreadable");
    FNLog("Wallpaper options file %@ cannot be used (%@); set aside as %@", path, error, aside.value_or("(not moved)"));
    return std::nullopt;
}

// Returns the raw bytes rather than parsed options, so that restoreOptionsData() can put back
// exactly what was there. It has to be called before storeOptions(), which overwrites or removes
// the file.
std::optional<FNData> HTFWallpaperConfigurationManager::storedOptionsData(int variant) const
{
    const std::string path = directory_ + "/" + optionsFileNameForVariant(variant);
    return FNFileManager::defaultManager()->fileExistsAtPath(path) ? FNDataWithContentsOfFile(path) : std::nullopt;
}

bool HTFWallpaperConfigurationManager::storeOptions(int variant, const std::shared_ptr<HTFWallpaperOptions>& options)
{
    auto files = FNFileManager::defaultManager();
    const std::string path = directory_ + "/" + optionsFileNameForVariant(variant);
    std::string error;
    if (!options) {
        // Removing options that were never stored counts as success. Only a file that exists and
        // cannot be deleted makes this fail.
        if (files->fileExistsAtPath(path) && !files->removeItemAtPath(path)) {
            FNLog("Cannot remove the %@ wallpaper options at %@", HTFStringForWallpaperVariant(variant), path);
            return false;
        }
        return true;
    }
    if (!FNPropertyListSerialization::writePropertyListToFile(propertyListForOptions(*options), path,
                                                              FNPropertyListFormat::Binary, &error)) {
        FNLog("Cannot store the %@ wallpaper options at %@: %@", HTFStringForWallpaperVariant(variant), path, error);
        return false;
    }
    return true;
}

// Undoes storeOptions() after a later step failed. No data means there was no options file before,
// so the new one is removed instead of rewritten. A failure here is only logged, as the caller is
// already reporting one.
void HTFWallpaperConfigurationManager::restoreOptionsData(int variant, const std::optional<FNData>& data)
{
    const std::string path = directory_ + "/" + optionsFileNameForVariant(variant);
    if (data ? !FNDataWriteToFile(*data, path) : !FNFileManager::defaultManager()->removeItemAtPath(path))
        FNLog("Cannot put back the %@ wallpaper options at %@", HTFStringForWallpaperVariant(variant), path);
}

// The order is relied on elsewhere: index 0, the PNG, is the name the setters write, and index 1
// is the JPEG that a new picture removes. When both exist, readVariant() takes the PNG.
std::array<std::string, 2> HTFWallpaperConfigurationManager::fileNamesForVariant(int variant)
{
    const std::string base = variant == HTFWallpaperVariantLockScreen ? "LockBackground" : "HomeBackground";
    return {base + ".png", base + ".jpg"};
}

std::shared_ptr<HTFWallpaperConfiguration> HTFWallpaperConfigurationManager::defaultConfiguration()
{
    // The default is built once and then kept for the manager's lifetime. A reload therefore does
    // not read the default picture again, and both variants on the default hold the same object.
    if (default_)
        return default_;
    std::string error;
    // A default picture that does not exist leads to the gradient without a log line, while one
    // that exists but cannot be decoded is logged first. It is left where it is, unlike a bad user
    // picture.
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

// Builds one variant's configuration from disk without storing it in the slot; the caller compares
// and assigns. It may still change the disk, since a file that cannot be used is renamed on the
// way.
std::shared_ptr<HTFWallpaperConfiguration> HTFWallpaperConfigurationManager::readVariant(int variant)
{
    auto files = FNFileManager::defaultManager();
    const std::string procedural = directory_ + "/" + proceduralFileNameForVariant(variant);
    // This check comes before the pictures because a procedural choice leaves them in place.
    // Looking at the pictures first would hide the choice after a restart.
    if (files->fileExistsAtPath(procedural)) {
        std::string error;
        const auto stored = FNPropertyListSerialization::propertyListWithContentsOfFile(procedural, nullptr, &error);
        const auto identifier = stored ? (*stored)["identifier"].asString() : std::nullopt;
        // A missing, empty or overlong identifier makes the whole file unusable. Options that are
        // not a dictionary do not: they are dropped and the identifier is still used.
        if (identifier && !identifier->empty() && identifier->size() <= kMaximumProceduralIdentifierBytes) {
            const FNValue& options = (*stored)["options"];
            return HTFWallpaperConfiguration::proceduralConfiguration(std::string(*identifier), options.isDictionary() ? options : FNValue());
        }
        // After a bad procedural file the search goes on to the variant's picture instead of
        // giving up.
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
        // Reading and decoding share one error string, so the log line below gives the reason of
        // whichever step failed.
        std::shared_ptr<GXImage> image = data ? GXImage::imageWithData(*data, screenScale(), &error, maximumPicturePixels()) : nullptr;
        if (image) {
            // The same picture on both variants is one image, so the two can share a view.
            if (variant == HTFWallpaperVariantHomeScreen && data == lockBytes_ && configurations_[0] &&
                configurations_[0]->wallpaperImage())
                image = configurations_[0]->wallpaperImage();
            if (variant == HTFWallpaperVariantLockScreen)
                lockBytes_ = std::move(data);
            // Options are looked at only once a picture has decoded. A bad options file therefore
            // costs the variant its options, not its picture.
            const auto options = readOptions(variant);
            // A video beside the picture makes it a live wallpaper, the picture its still. One
            // stored without its options crops, as a video without a crop choice does.
            const std::string video = directory_ + "/" + videoFileNameForVariant(variant);
            if (files->fileExistsAtPath(video))
                return HTFWallpaperConfiguration::videoConfiguration(
                    image, "file://" + video,
                    options ? *options
                            : HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
                                  "", 1, 1, true, FNRect{}, true, true, 0));
            return std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, image, options.value_or(nullptr));
        }
        // Keep the last good wallpaper; the bad file is kept for inspection, never overwritten.
        const std::optional<std::string> aside = files->moveItemAsideAtPath(path, ".unreadable");
        FNLog("Wallpaper file %@ cannot be used (%@); set aside as %@, keeping the last good wallpaper", path, error,
              aside.value_or("(not moved)"));
        // Returns at once, without trying the second file name. On a first load the slot is still
        // empty, so the default stands in for it.
        return configurations_[variant] ? configurations_[variant] : defaultConfiguration();
    }
    return defaultConfiguration();
}

// Reads both variants again and replaces only the slots whose content differs. On the first load
// both slots are empty, so both count as changed.
int HTFWallpaperConfigurationManager::load()
{
    int changed = 0;
    // Cleared so that bytes from an earlier load cannot match the home picture when the lock
    // picture is not read this time, for example because a procedural wallpaper now stands over
    // it.
    lockBytes_.reset();
    // Lock must come before home: reading home compares its bytes with lockBytes_ and takes the
    // image from the lock slot, and both are filled by the first pass.
    for (int variant : {HTFWallpaperVariantLockScreen, HTFWallpaperVariantHomeScreen}) {
        auto configuration = readVariant(variant);
        const auto& old = configurations_[variant];
        // A picture read again with the same pixels keeps its configuration, so its view stays.
        const bool same = old && (old->isEqual(configuration.get()) ||
                                  (old->wallpaperImage() && configuration->wallpaperImage() &&
                                   old->wallpaperType() == configuration->wallpaperType() &&
                                   old->wallpaperOptions()->isEqual(configuration->wallpaperOptions().get()) &&
                                   old->wallpaperImage()->pngData() == configuration->wallpaperImage()->pngData()));
        // When the content is the same the newly read object is dropped and the old one stays, so
        // holders of the old pointer still have the current configuration.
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
    // The mask from load() is ignored here, so a first use does not tell the delegate of a change.
    if (!loaded_)
        load();
}

std::shared_ptr<HTFWallpaperConfiguration> HTFWallpaperConfigurationManager::wallpaperConfigurationForVariant(int variant)
{
    // Checked before the variant is used as an index into the array of two.
    if (variant != HTFWallpaperVariantLockScreen && variant != HTFWallpaperVariantHomeScreen)
        return nullptr;
    loadIfNeeded();
    return configurations_[variant];
}

bool HTFWallpaperConfigurationManager::variantsShareWallpaperConfiguration()
{
    loadIfNeeded();
    // Both slots are dereferenced without a test, which depends on the load above having filled
    // them.
    return configurations_[0]->isEquivalent(*configurations_[1]);
}

bool HTFWallpaperConfigurationManager::variantsShareWallpaperConfigurationForTypes(int typeMask)
{
    loadIfNeeded();
    // Only the bit for the live type is looked at, 1 << 3 = 8. A mask of 7 lacks it, so videos are
    // ignored and the stills compared; a mask of 15 has it, so the videos count too.
    return configurations_[0]->isEquivalent(*configurations_[1], !(typeMask & (1 << HTFWallpaperTypeVideo)));
}

bool HTFWallpaperConfigurationManager::setWallpaperImageWallpaperOptionsForVariants(
    const std::shared_ptr<GXImage>& image, const std::shared_ptr<HTFWallpaperOptions>& options, int locations)
{
    if (!image)
        return false;
    // Loading has to come first. If loaded_ were still false after this call, the next getter
    // would run load() and replace the configuration set here with one read back from disk.
    loadIfNeeded();
    // One object serves all variants of the mask, and the picture is encoded once, outside the
    // loop.
    auto configuration = std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, image, options);
    const FNData png = image->pngData();
    int changed = 0;
    bool stored = false;
    bool failed = false;
    HTFWallpaperEnumerateVariantsForLocations(locations, [&](int variant) {
        const std::string path = directory_ + "/" + fileNamesForVariant(variant)[0];
        const std::optional<FNData> previousOptions = storedOptionsData(variant);
        // Options go first because their old bytes can be put back if the picture then fails. A
        // return inside the lambda skips only this variant; the others are still tried.
        if (!storeOptions(variant, options)) {
            failed = true;
            return;
        }
        std::string error;
        if (!FNDataWriteToFile(png, path, &error)) {
            FNLog("Cannot store the %@ wallpaper at %@: %@", HTFStringForWallpaperVariant(variant), path, error);
            restoreOptionsData(variant, previousOptions);
            failed = true;
            return;
        }
        stored = true;
        // The JPEG of an earlier wallpaper would otherwise stand behind the new picture.
        FNFileManager::defaultManager()->removeItemAtPath(directory_ + "/" + fileNamesForVariant(variant)[1]);
        // A still picture replaces a live wallpaper.
        FNFileManager::defaultManager()->removeItemAtPath(directory_ + "/" + videoFileNameForVariant(variant));
        // The procedural file is read ahead of any picture, so if it stayed the new picture would
        // vanish at the next load.
        FNFileManager::defaultManager()->removeItemAtPath(directory_ + "/" + proceduralFileNameForVariant(variant));
        configurations_[variant] = configuration;
        changed |= HTFWallpaperLocationForVariant(variant);
    });
    notify(changed);
    // Success needs at least one variant stored and none failed, so an empty mask gives false. If
    // lock is stored and home fails, the result is false, yet lock keeps the new picture and the
    // delegate has been told about it.
    return stored && !failed;
}

void HTFWallpaperConfigurationManager::restoreDefaultWallpaperForAllVariantsAndNotify(bool notifyDelegate)
{
    auto files = FNFileManager::defaultManager();
    for (int variant : {HTFWallpaperVariantLockScreen, HTFWallpaperVariantHomeScreen}) {
        for (const std::string& name : fileNamesForVariant(variant))
            files->removeItemAtPath(directory_ + "/" + name);
        // The video, procedural and options files go as well as the pictures, since any left
        // behind would take effect again on a later load or beside a later picture.
        files->removeItemAtPath(directory_ + "/" + videoFileNameForVariant(variant));
        files->removeItemAtPath(directory_ + "/" + proceduralFileNameForVariant(variant));
        files->removeItemAtPath(directory_ + "/" + optionsFileNameForVariant(variant));
    }
    configurations_ = {defaultConfiguration(), defaultConfiguration()};
    // Marks the state as loaded even if nothing was read before, because the slots now hold the
    // defaults and a load on next use would only repeat the work.
    loaded_ = true;
    if (notifyDelegate)
        notify(HTFWallpaperLocationBoth);
}

bool HTFWallpaperConfigurationManager::setProceduralWallpaperIdentifierOptionsForVariants(
    const std::optional<std::string>& identifier, const FNValue& options, int locations)
{
    // Only an identifier that is present is checked. No identifier at all is valid and means the
    // procedural wallpaper is taken away.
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
            // Uses the same rule for options as readVariant(): anything but a dictionary becomes
            // an empty value. The configuration in memory thus matches what a restart would read.
            configuration = HTFWallpaperConfiguration::proceduralConfiguration(*identifier, options.isDictionary() ? options : FNValue());
        } else {
            if (files->fileExistsAtPath(path) && !files->removeItemAtPath(path)) {
                FNLog("Cannot remove the %@ procedural wallpaper at %@", HTFStringForWallpaperVariant(variant), path);
                failed = true;
                return;
            }
            // With the procedural file gone, reading the variant again finds the picture that
            // stayed underneath, or the default.
            configuration = readVariant(variant);
        }
        // Setting the wallpaper already shown rewrites its file but leaves the slot alone and does
        // not tell the delegate.
        if (!configurations_[variant] || !configurations_[variant]->isEqual(configuration.get())) {
            configurations_[variant] = configuration;
            changed |= HTFWallpaperLocationForVariant(variant);
        }
    });
    notify(changed);
    // Unlike the picture setter, this one reports success for an empty mask, as nothing failed.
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
    // A procedural wallpaper has no picture to serve as the still, so a video cannot be put over
    // it. The pointer is copied, which keeps the still alive when the slot is replaced at the end.
    const std::shared_ptr<GXImage> still = current && current->wallpaperType() != HTFWallpaperTypeProcedural
                                               ? current->wallpaperImage()
                                               : nullptr;
    if (!still) {
        FNLog("No still picture on the %@ wallpaper for a video", HTFStringForWallpaperVariant(variant));
        return false;
    }
    const FNRect& crop = relativeCropRect;
    if (shouldCrop && !isRelativeCropRect(crop)) {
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
    // The still is written only when the variant has neither a PNG nor a JPEG of its own, as when
    // it shows the default picture. Without it, readVariant() would find no picture and never get
    // as far as the video.
    if (!files->fileExistsAtPath(directory_ + "/" + names[0]) && !files->fileExistsAtPath(directory_ + "/" + names[1]) &&
        !FNDataWriteToFile(still->pngData(), directory_ + "/" + names[0], &error)) {
        FNLog("Cannot store the still of the %@ wallpaper video: %@", HTFStringForWallpaperVariant(variant), error);
        return false;
    }
    // The crop choice is stored with the video: it decides how the video plays after a restart.
    const auto options = HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        "", 1, 1, shouldCrop, shouldCrop ? crop : FNRect{}, true, true, 0);
    const std::optional<FNData> previousOptions = storedOptionsData(variant);
    if (!storeOptions(variant, options))
        return false;
    const std::string moviePath = directory_ + "/" + videoFileNameForVariant(variant);
    // The video is written last, because its presence is what turns the picture live on the next
    // load. If it fails, the earlier options return and the slot has not been touched.
    if (!FNDataWriteToFile(*video, moviePath, &error)) {
        FNLog("Cannot store the %@ wallpaper video at %@: %@", HTFStringForWallpaperVariant(variant), moviePath, error);
        restoreOptionsData(variant, previousOptions);
        return false;
    }
    configurations_[variant] = HTFWallpaperConfiguration::videoConfiguration(still, "file://" + moviePath, options);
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
        // The file must go before the slot changes. If it cannot be deleted the variant stays live
        // in memory too, matching what the next load would find, and the other variants are still
        // handled.
        if (files->fileExistsAtPath(moviePath) && !files->removeItemAtPath(moviePath)) {
            FNLog("Cannot remove the %@ wallpaper video at %@", HTFStringForWallpaperVariant(variant), moviePath);
            return;
        }
        const auto& current = configurations_[variant];
        if (current && current->wallpaperType() == HTFWallpaperTypeVideo) {
            // The video's options go with it; the still shows as a picture without any.
            storeOptions(variant, nullptr);
            // "current" refers to the slot being assigned. The new configuration is built from its
            // picture before the assignment takes place, so the still is carried over.
            configurations_[variant] = std::make_shared<HTFWallpaperConfiguration>(HTFWallpaperTypeStill, current->wallpaperImage(), nullptr);
            changed |= HTFWallpaperLocationForVariant(variant);
        }
    });
    notify(changed);
}

void HTFWallpaperConfigurationManager::reloadFromDisk()
{
    // When nothing differs, load() returns 0 and notify() stays silent.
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
    // The delegate is held weakly, so it may be gone by now, and the change is then simply not
    // reported. The lock keeps it alive for the length of the call. The manager itself must be
    // owned by a shared_ptr for shared_from_this() to work.
    if (auto delegate = delegate_.lock())
        delegate->wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(std::static_pointer_cast<HTFWallpaperConfigurationManager>(shared_from_this()), locations);
}

std::string HTFWallpaperConfigurationManager::description() const
{
    return FNFormat("<HTFWallpaperConfigurationManager %p; directory = %@>", static_cast<const void*>(this), directory_);
}
