/*
 * Reads web clips from their directories on disk into objects, and loads or deletes what is stored
 * with them. webClips() and webClipWithIdentifier() both go through readClip(), which takes the
 * clip's fields from its property list. The icon and startup pictures are read from disk again at
 * each request; the clip object keeps no copy. Paths are built from the identifier, so it has to
 * be a single path component for lookup and removal.
 */
#include "toolkit/PWWebClip.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

namespace {

constexpr const char* kWebClipExtension = ".webclip";
constexpr std::size_t kMaximumArtworkBytes = 4 * 1024 * 1024;
// A screen-sized picture; anything larger is no startup image.
constexpr std::size_t kMaximumStartupImageBytes = 16 * 1024 * 1024;

std::shared_ptr<PWWebClip> readClip(const std::string& directory, const std::string& identifier)
{
    const std::optional<FNValue> info =
        FNPropertyListSerialization::propertyListWithContentsOfFile(directory + "/Info.plist");
    if (!info || !info->isDictionary()) {
        FNLog("Web clip %@ has no readable information; left out", identifier);
        return nullptr;
    }
    // Only an explicit boolean false forbids removal; a value of another type leaves the clip
    // removable.
    const FNValue& removable = (*info)["IsRemovable"];
    auto clip = std::make_shared<PWWebClip>(identifier, (*info)["Title"].stringValue(), (*info)["URL"].stringValue(),
                                            (*info)["FullScreen"].boolValue(), removable.isBoolean() && !removable.boolValue());
    const std::optional<double> mode = (*info)["ClassicMode"].asReal();
    // The range is tested before the conversion, so the cast gets a value an int can hold. 3.0 is
    // taken as 3; 2.5 and 5 are logged and the clip keeps mode 0, while a null value keeps 0
    // without a log line.
    if (mode && *mode >= 0 && *mode <= 4 && *mode == double(int(*mode)))
        clip->setClassicMode(int(*mode));
    else if (!(*info)["ClassicMode"].isNull())
        FNLog("Web clip %@ names no classic mode it can run in: %@", identifier, (*info)["ClassicMode"]);
    return clip;
}

} // namespace

PWWebClip::PWWebClip(std::string identifier, std::string title, std::string url, bool fullScreen, bool removalDisallowed)
    : identifier_(std::move(identifier)), title_(std::move(title)), url_(std::move(url)), fullScreen_(fullScreen),
      removalDisallowed_(removalDisallowed)
{
}

std::string PWWebClip::webClipsDirectory()
{
    return FNDevice::libraryDirectory() + "/WebClips";
}

std::vector<std::shared_ptr<PWWebClip>> PWWebClip::webClips()
{
    std::vector<std::shared_ptr<PWWebClip>> clips;
    const std::optional<std::vector<std::string>> names =
        FNFileManager::defaultManager()->contentsOfDirectoryAtPath(webClipsDirectory());
    if (!names)
        return clips;
    std::vector<std::string> sorted = *names;
    std::sort(sorted.begin(), sorted.end());
    const std::string extension = kWebClipExtension;
    for (const std::string& name : sorted) {
        // The size test comes first so the subtraction cannot wrap, and it also drops a bare
        // ".webclip", whose identifier would be empty. "a.webclip" has 9 characters against the
        // extension's 8, so its identifier is "a".
        if (name.size() <= extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension))
            continue;
        if (auto clip = readClip(webClipsDirectory() + "/" + name, name.substr(0, name.size() - extension.size())))
            clips.push_back(std::move(clip));
    }
    return clips;
}

std::shared_ptr<PWWebClip> PWWebClip::webClipWithIdentifier(const std::string& identifier)
{
    // With a slash in it, the identifier would lead to a path that is not a direct entry of the
    // clips' directory.
    if (identifier.empty() || identifier.find('/') != std::string::npos)
        return nullptr;
    return readClip(webClipsDirectory() + "/" + identifier + kWebClipExtension, identifier);
}

std::string PWWebClip::bundlePath() const
{
    return webClipsDirectory() + "/" + identifier_ + kWebClipExtension;
}

std::shared_ptr<PWImage> PWWebClip::iconImageForFormatScale(int format, double scale) const
{
    // The call gets the address of the local scale and may change it; the image below is made with
    // the value left there.
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    const std::optional<FNData> data = FNDataWithContentsOfFile(bundlePath() + "/icon.png", nullptr, kMaximumArtworkBytes);
    if (!data || variant.pixelSize() == 0)
        return nullptr;
    return PWBitmapImage::imageWithBitmap(TZCreateIconFromImageForVariant(TZCreateBitmapFromPNGData(*data), variant, 0), scale);
}

std::shared_ptr<PWImage> PWWebClip::getStartupImage(int orientation) const
{
    if (orientation < 1 || orientation > 4)
        return nullptr;
    const std::string file = orientation <= 2 ? "/startup.png" : "/startup-landscape.png";
    std::string error;
    const std::optional<FNData> data = FNDataWithContentsOfFile(bundlePath() + file, &error, kMaximumStartupImageBytes);
    auto bitmap = data ? TZCreateBitmapFromPNGData(*data, &error) : nullptr;
    if (!bitmap) {
        // A picture whose data could not be loaded is passed over quietly; only data that fails to
        // decode is logged.
        if (data)
            FNLog("Web clip %@ has an unreadable startup image: %@", identifier_, error);
        return nullptr;
    }
    auto screen = PWScreen::mainScreen();
    return PWBitmapImage::imageWithBitmap(std::move(bitmap), screen ? screen->scale() : 1.0);
}

bool PWWebClip::removeFromDisk() const
{
    // The constructor takes any string as identifier, so the check is repeated before the path is
    // handed to a removal.
    if (identifier_.empty() || identifier_.find('/') != std::string::npos)
        return false;
    return FNFileManager::defaultManager()->removeItemAtPath(bundlePath());
}

std::string PWWebClip::description() const
{
    return FNFormat("<%@: %p; identifier = %@; title = %@; fullScreen = %d>", className(), this, identifier_, title_,
                    fullScreen_ ? 1 : 0);
}
