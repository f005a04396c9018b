#include "stagehand/SHSimulatedClientPicture.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "foundation/FNDevice.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "tessera/TZBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kIconFilesKey = "FCBundleIconFiles";

// The average colour of the last (largest) icon the information lists that can be read.
std::optional<GXColor> iconColor(const SHApplicationInfo& info)
{
    const FNValue::Array* files = info.infoDictionary()[kIconFilesKey].asArray();
    if (!files)
        return std::nullopt;
    for (auto file = files->rbegin(); file != files->rend(); ++file) {
        if (!file->isString())
            continue;
        auto icon = GXImage::imageWithContentsOfFile(FNPathByAppendingComponent(info.bundleURL(), file->stringValue()));
        if (auto color = icon ? icon->averageColor() : std::nullopt; color && color->alpha > 0) {
            color->alpha = 1;
            return color;
        }
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<TZBitmap> SHSimulatedClientPictureForApplication(const std::string& bundleIdentifier, FNSize size,
                                                                 double scale)
{
    if (!(size.width >= 1 && size.height >= 1) || !(scale > 0))
        return nullptr;
    auto library = SHApplicationLibrary::sharedInstance();
    auto info = library ? library->installedApplicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    const GXColor fill = (info ? iconColor(*info) : std::nullopt).value_or(GXColor{0.5, 0.5, 0.5, 1});
    std::string name = info && !info->displayName().empty() ? info->displayName() : bundleIdentifier;

    GXContext context(size, scale, true);
    context.fill(fill);
    const double luminance = 0.299 * fill.red + 0.587 * fill.green + 0.114 * fill.blue;
    GXTextAttributes attributes;
    attributes.font = GXFont::boldSystemFont(std::max(12.0, std::round(size.width / 12)));
    attributes.color = luminance > 0.6 ? GXColor{0, 0, 0, 1} : GXColor{1, 1, 1, 1};
    attributes.lineBreak = GXLineBreak::TruncateTail;
    GXTextLayout text(name, attributes);
    const FNSize line = text.sizeForWidth(size.width - 32);
    text.drawInRect(context, FNRect::make((size.width - line.width) / 2, (size.height - line.height) / 2, line.width,
                                          line.height));
    return TZBitmap::createWithImage(*context.image());
}
