#pragma once

#include "foundation/FNFileIO.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"

#include <string>

// Where the check finds the artwork it is given (on the device in use), in a bundle whose
// information names it many times over.
inline constexpr const char* kTZIconPictureCheckBundle = "/Applications/Fuzzed.app";
inline constexpr const char* kTZIconPictureCheckPath = "/Applications/Fuzzed.app/Icon.png";

// What must hold of any artwork an application bundle names: the best image of the bundle is that
// artwork within the icon bound, or none; either way an icon is made. Empty when all holds.
inline std::string TZIconPictureFailure()
{
    std::string names;
    for (int repeat = 0; repeat < 50; ++repeat)
        names += "<string>Icon.png</string>";
    const std::string info = "<plist version=\"1.0\"><dict><key>FCBundleIconFiles</key><array>" + names +
                             "<string>Missing.png</string></array></dict></plist>";
    if (!FNDataWriteToFile(FNData(info.begin(), info.end()), std::string(kTZIconPictureCheckBundle) + "/Info.plist"))
        return "the bundle's information cannot be written";
    const TZIconVariant variant{60, 2};
    std::shared_ptr<TZBitmap> best = TZCreateBestImageForVariantFromBundle(kTZIconPictureCheckBundle, variant);
    if (best && double(best->width()) * best->height() > kTZMaximumIconImagePixelCount)
        return "artwork past the icon bound was decoded";
    std::shared_ptr<TZBitmap> icon = best ? TZCreateIconFromImageForVariant(best, variant, 0)
                                          : TZCreateDefaultIconForVariant(variant);
    if (!icon || icon->width() != variant.pixelSize())
        return "no icon of the variant's size";
    return "";
}
