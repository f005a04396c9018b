/*
 * Sizes, crops and draws attachment thumbnails, words the count of attachments, and finds the
 * icons and names that go with a bulletin. Each place has a constraints method and an image
 * method; the image methods for list, floating and banner fit the decoded picture by cropping or
 * padding, not scaling, while the modal one leaves it as decoded. Both halves take their lengths
 * from the same constants or from bannerHeight(), so a changed size reaches both. The icon
 * functions try one source after another, and the order of those attempts is the rule to keep.
 */
#include "bulletins/HTBulletinAttachmentFactory.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionIcon.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POAccessoryIcon.h"
#include "toolkit/PWAccessibility.h"

#include <cmath>

namespace {

constexpr double kListHeight = 68;
constexpr double kFloatingSide = 95;
constexpr double kSquareSide = 51;
constexpr double kModalHeight = 124;
// The two limits are reciprocals, so a picture turned on its side is held to the same range.
constexpr double kMinAspect = 2.0 / 3.0;
constexpr double kMaxAspect = 1.5;
// A section icon's picture file is read only up to this size (icon artwork is small).
constexpr std::size_t kHTSectionIconFileBytes = 4 * 1024 * 1024;

bool isPicture(int type)
{
    return type == 1 || type == 2;
}

double bannerHeight()
{
    // Asked for on each call rather than kept as a constant; the banner's constraints and its
    // finished picture both use it, so their heights agree.
    return HTUIBannerViewHeightForTargetIdiom(0);
}

POThumbnailSizeConstraints fixedHeight(double height)
{
    POThumbnailSizeConstraints constraints;
    constraints.constraintType = 1;
    constraints.fixedHeight = height;
    constraints.minAspectRatio = kMinAspect;
    constraints.maxAspectRatio = kMaxAspect;
    constraints.thumbnailScale = HTScreenScaleOrOne();
    return constraints;
}

POThumbnailSizeConstraints square()
{
    POThumbnailSizeConstraints constraints;
    constraints.constraintType = 2;
    constraints.fixedWidth = kSquareSide;
    constraints.fixedHeight = kSquareSide;
    constraints.thumbnailScale = HTScreenScaleOrOne();
    return constraints;
}

std::shared_ptr<GXImage> decode(const FNData& data)
{
    return GXImage::imageWithData(data, HTScreenScaleOrOne());
}

// Shared by the list and the floating picture, which differ only in the target size for pictures.
// Other types get the 51-point square in both places.
std::shared_ptr<GXImage> listOrFloatingImage(int type, const FNData& data, bool floating)
{
    if (type == 0)
        return nullptr;
    auto image = decode(data);
    if (!image)
        return nullptr;
    const FNSize size = image->size();
    FNSize target{kSquareSide, kSquareSide};
    // One side is fixed and the other keeps the picture's own length, so only the fixed side is
    // cropped or padded. A 90 by 60 picture becomes 90 by 68 in the list and 90 by 95 floating; a
    // 60 by 90 one floats at 95 by 90.
    if (isPicture(type)) {
        if (!floating)
            target = {size.width, kListHeight};
        else if (size.height > size.width)
            target = {kFloatingSide, size.height};
        else
            target = {size.width, kFloatingSide};
    }
    return HTBulletinAttachmentFactory::_imageByCroppingOrPaddingImageToSize(image, target);
}

// The small play mark laid on a video's banner picture, from the shell's bundle.
std::shared_ptr<GXImage> videoOverlayImage()
{
    auto image = PWImage::imageNamedInBundle("AttachmentVideoOverlay", FNBundle::mainBundle());
    return image ? image->bitmap() : nullptr;
}

std::string localized(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, key, "Postwall");
}

std::string formattedCount(unsigned count)
{
    // Plain digits are the fallback, both when the application object is not a Hearth and when its
    // formatter gives an empty string.
    if (auto hearth = HTSafeCast<Hearth>(HTGlobalApplication()))
        if (auto formatted = hearth->formattedDecimalStringForNumber(count); !formatted.empty())
            return formatted;
    return std::to_string(count);
}

std::string nMoreAttachments(unsigned count)
{
    // One and many have separate strings, and the count is passed to both, already formatted as
    // text.
    return FNFormat(localized(count == 1 ? "1_MORE_ATTACHMENT" : "N_MORE_ATTACHMENTS"), formattedCount(count));
}

std::string nAttachments(unsigned count)
{
    return FNFormat(localized(count == 1 ? "1_ATTACHMENT" : "N_ATTACHMENTS"), formattedCount(count));
}

} // namespace

std::optional<POThumbnailSizeConstraints> HTBulletinAttachmentFactory::listThumbnailConstraintsForAttachmentType(int type)
{
    if (type == 0)
        return std::nullopt;
    return isPicture(type) ? fixedHeight(kListHeight) : square();
}

std::optional<POThumbnailSizeConstraints>
HTBulletinAttachmentFactory::lockScreenFloatingThumbnailContraintsForAttachmentType(int type)
{
    if (type == 0)
        return std::nullopt;
    if (!isPicture(type))
        return square();
    // Borrows the aspect limits and the scale from fixedHeight; the height of 0 is a filler, as
    // this constraint type is given its length in fixedDimension instead.
    auto constraints = fixedHeight(0);
    constraints.constraintType = 4;
    constraints.fixedDimension = kFloatingSide;
    return constraints;
}

std::optional<POThumbnailSizeConstraints> HTBulletinAttachmentFactory::bannerThumbnailConstraintsForAttachmentType(int type)
{
    if (type == 0)
        return std::nullopt;
    // Unlike the list, a banner uses the fixed height for other types too, not the square.
    return fixedHeight(bannerHeight());
}

std::optional<POThumbnailSizeConstraints> HTBulletinAttachmentFactory::modalThumbnailConstraintsForAttachmentType(int type)
{
    if (type == 0)
        return std::nullopt;
    return fixedHeight(kModalHeight);
}

std::shared_ptr<GXImage> HTBulletinAttachmentFactory::listImageForAttachmentTypeThumbnailData(int type, const FNData& data)
{
    return listOrFloatingImage(type, data, false);
}

std::shared_ptr<GXImage> HTBulletinAttachmentFactory::lockScreenFloatingImageForAttachmentTypeThumbnailData(int type,
                                                                                                         const FNData& data)
{
    return listOrFloatingImage(type, data, true);
}

std::shared_ptr<GXImage> HTBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(int type, const FNData& data)
{
    if (type == 0)
        return nullptr;
    auto image = decode(data);
    if (!image)
        return nullptr;
    // The width stays the picture's own and only the height is brought to the banner's, so a
    // picture that was not made with the banner constraints is cropped or padded above and below.
    const FNSize size{image->size().width, bannerHeight()};
    auto fitted = _imageByCroppingOrPaddingImageToSize(image, size);
    // Drawn into a new context even when the picture already fits, because the fitting step then
    // returns the decoded image itself and the edge and mark need a surface of their own.
    GXContext context(size, HTScreenScaleOrOne());
    context.drawImage(*fitted, {{0, 0}, size});
    // A one-point strip of 30 percent black along the left edge, drawn after the picture so that
    // it lies on top.
    context.fillRect({{0, 0}, {1, size.height}}, {0, 0, 0, 0.3});
    if (auto overlay = type == 2 ? videoOverlayImage() : nullptr) {
        const FNSize mark = overlay->size();
        // The mark ends one point short of the far corner: a 10 by 10 mark on an 80 by 50 picture
        // starts at 69, 39 and ends at 79, 49.
        context.drawImage(*overlay, {{size.width - mark.width - 1, size.height - mark.height - 1}, mark});
    }
    return context.takeImage();
}

std::shared_ptr<GXImage> HTBulletinAttachmentFactory::modalImageForAttachmentTypeThumbnailData(int type, const FNData& data)
{
    return type == 0 ? nullptr : decode(data);
}

FNSize HTBulletinAttachmentFactory::listImageSizeForAttachmentTypeThumbnailWidthHeight(int, double width, double height)
{
    // The list keeps one point more in height than the thumbnail, which the banner version does
    // not: 60 by 40 gives 60 by 41 here. If either side is zero or negative the result is 0 by 0,
    // without the extra point. The type plays no part.
    if (width > 0 && height > 0)
        return {width, height + 1};
    return {0, 0};
}

FNSize HTBulletinAttachmentFactory::bannerImageSizeForAttachmentTypeThumbnailWidthHeight(int, double width, double height)
{
    if (width > 0 && height > 0)
        return {width, height};
    return {0, 0};
}

std::optional<std::string> HTBulletinAttachmentFactory::listTextForAdditionalAttachmentCount(unsigned count)
{
    if (count == 0)
        return std::nullopt;
    return "(" + nMoreAttachments(count) + ")";
}

std::string HTBulletinAttachmentFactory::bannerTextForAdditionalAttachmentsShowingImage(unsigned count, bool showingImage)
{
    // The count leaves out the first attachment. With its image on show, 3 reads as three more;
    // without it, the first must be counted as well and 3 reads as four attachments. A count of 0
    // reads as one attachment either way.
    if (count > 0 && showingImage)
        return nMoreAttachments(count);
    return nAttachments(count + 1);
}

std::shared_ptr<GXImage> HTBulletinAttachmentFactory::_imageByCroppingOrPaddingImageToSize(const std::shared_ptr<GXImage>& image,
                                                                                          FNSize size)
{
    if (!image)
        return nullptr;
    const FNSize own = image->size();
    if (own == size)
        return image;
    GXContext context(size, HTScreenScaleOrOne());
    // A negative origin crops and a positive one pads, equally on both sides but for rounding.
    // Height 30 in 68 starts at 19; 80 in 51 gives -14.5, which floor takes to -15. Whole points
    // keep the picture from being placed at a half point.
    const FNPoint origin{std::floor((size.width - own.width) / 2), std::floor((size.height - own.height) / 2)};
    context.drawImage(*image, {origin, own});
    return context.takeImage();
}

std::optional<std::string> POBulletin_ht_applicationDisplayName(const POBulletin& bulletin)
{
    auto application = HTApplicationController::registeredApplicationWithBundleIdentifier(bulletin.sectionID());
    if (!application)
        return std::nullopt;
    return application->displayName();
}

namespace {

// The picture a section icon's variant names, decoded for the format; none when it names nothing
// that can be read.
std::shared_ptr<PWImage> htSectionIconVariantImage(const POSectionIconVariant& variant, int format)
{
    auto screen = PWScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    std::optional<FNData> data;
    std::string error;
    // The first kind of source the variant carries is the only one tried: bytes, then a named
    // picture in a bundle, then a file path. If that one fails there is no move to the next, and
    // the caller goes on to the application's icon.
    if (variant.imageData()) {
        data = FNData(variant.imageData()->begin(), variant.imageData()->end());
    } else if (variant.imageName() && variant.bundlePath()) {
        auto bundle = FNBundle::bundleWithPath(*variant.bundlePath());
        if (!bundle)
            return nullptr;
        // The scale's own file first, then the plain one.
        std::optional<std::string> path;
        // At scale 2 the name becomes name@2x; a fractional scale is rounded to the nearest whole
        // number. At scale 1 only the plain name is looked up.
        if (scale > 1)
            path = bundle->pathForResource(FNFormat("%@@%dx", *variant.imageName(), int(std::lround(scale))), "png");
        if (!path)
            path = bundle->pathForResource(*variant.imageName(), "png");
        if (path)
            data = FNDataWithContentsOfFile(*path, &error, kHTSectionIconFileBytes);
    } else if (variant.imagePath()) {
        data = FNDataWithContentsOfFile(*variant.imagePath(), &error, kHTSectionIconFileBytes);
    }
    if (!data) {
        // The error text is filled by file reads alone, so a resource the bundle does not have
        // ends here without a log line.
        if (!error.empty())
            FNLog("Section icon: cannot read its picture: %@", error);
        return nullptr;
    }
    return PWIconImageWithData(*data, format, variant.isPrecomposed(), scale);
}

} // namespace

std::shared_ptr<PWImage> HTIconImageForSectionIcon(const std::string& bundleID, const std::shared_ptr<POSectionIcon>& sectionIcon,
                                                   bool critical, int format)
{
    // A missing glyph is not final: the critical section then goes through the same sources as any
    // other.
    if (critical)
        if (auto glyph = PWImage::imageNamedInBundle("BulletinListCriticalIcon", FNBundle::mainBundle()))
            return glyph->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1));
    if (sectionIcon)
        if (auto variant = sectionIcon->_bestVariantForFormat(format))
            if (auto image = htSectionIconVariantImage(*variant, format))
                return image;
    // Each link may be null, and a null at any of them leads on to the installed application
    // below.
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    if (auto icon = model ? model->applicationIconForBundleIdentifier(bundleID) : nullptr)
        if (auto image = icon->getIconImage(format))
            return image;
    auto application = HTApplicationController::registeredApplicationWithBundleIdentifier(bundleID);
    return application ? application->iconImageWithFormat(nullptr, format) : nullptr;
}

std::shared_ptr<PWImage> POBulletin_ht_sectionIconImageWithFormat(const POBulletin& bulletin, int format)
{
    return HTIconImageForSectionIcon(bulletin.sectionID(), bulletin.sectionIcon(), bulletin.sectionDisplaysCriticalBulletins(), format);
}

std::shared_ptr<PWImage> POSectionInfo_ht_iconImageWithFormat(const POSectionInfo& info, int format, const std::string& overridingBundleID)
{
    // The override replaces only the identifier used for the application lookups. The section's
    // own icon and its critical state are still tried before those, so an override may have no
    // visible effect.
    return HTIconImageForSectionIcon(overridingBundleID.empty() ? info.sectionID() : overridingBundleID, info.icon(),
                                     info.displaysCriticalBulletins(), format);
}

std::string POBulletin_ht_defaultTitle(const POBulletin& bulletin)
{
    if (!bulletin.sectionDisplayName().empty())
        return bulletin.sectionDisplayName();
    // An application that is found but has an empty name is passed over too, so the title falls to
    // the section identifier rather than to an empty string.
    if (auto name = POBulletin_ht_applicationDisplayName(bulletin); name && !name->empty())
        return *name;
    return bulletin.sectionID();
}

std::shared_ptr<GXImage> POAccessoryIcon_preferredImageForContentSizeCategoryTintColor(const POAccessoryIcon& icon,
                                                                                      const std::string& category,
                                                                                      const std::optional<GXColor>& tint)
{
    const POAccessoryIconImage* described = icon.imageForContentSizeCategory(category);
    // The large size stands in when the category has no entry. An entry that exists but cannot be
    // read is not retried at large.
    if (!described)
        described = icon.imageForContentSizeCategory(PWContentSizeCategoryLarge);
    if (!described)
        return nullptr;
    std::shared_ptr<GXImage> image;
    if (described->data) {
        image = GXImage::imageWithData(*described->data, HTScreenScaleOrOne());
    } else if (described->name && described->bundlePath) {
        // A bundle that does not open gives no picture.
        if (auto bundle = FNBundle::bundleWithPath(*described->bundlePath))
            if (auto named = PWImage::imageNamedInBundle(*described->name, bundle))
                image = named->bitmap();
    } else if (described->path) {
        image = GXImage::imageWithContentsOfFile(*described->path, HTScreenScaleOrOne());
    }
    // Also keeps a failed load away from the tinting call below, which needs an image.
    if (!image || !tint)
        return image;
    return image->flatImageWithColor(*tint);
}
