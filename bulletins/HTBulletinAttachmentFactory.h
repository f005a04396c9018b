#pragma once

#include "compositing/GXImage.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "postwall/POThumbnailSizeConstraints.h"

#include <memory>
#include <optional>
#include <string>

class GXImage;
class PWImage;
class POAccessoryIcon;
class POBulletin;
class POSectionIcon;
class POSectionInfo;

// The thumbnails of a bulletin's attachment for each place it shows (the notification list, the
// lock screen's floating picture, banners, modal alerts): the constraints the bulletin server
// makes them with, the finished pictures from its thumbnail data, the room to keep for them, and
// the texts that count further attachments. Type 0 is no attachment, 1 and 2 pictures (2 a
// video), any other a small square. Keeps no state.
class HTBulletinAttachmentFactory : public FNObject {
public:
    static std::optional<POThumbnailSizeConstraints> listThumbnailConstraintsForAttachmentType(int type);
    static std::optional<POThumbnailSizeConstraints> lockScreenFloatingThumbnailContraintsForAttachmentType(int type);
    static std::optional<POThumbnailSizeConstraints> bannerThumbnailConstraintsForAttachmentType(int type);
    static std::optional<POThumbnailSizeConstraints> modalThumbnailConstraintsForAttachmentType(int type);

    // nullptr for type 0 and for data that does not decode.
    static std::shared_ptr<GXImage> listImageForAttachmentTypeThumbnailData(int type, const FNData& data);
    static std::shared_ptr<GXImage> lockScreenFloatingImageForAttachmentTypeThumbnailData(int type, const FNData& data);
    static std::shared_ptr<GXImage> bannerImageForAttachmentTypeThumbnailData(int type, const FNData& data);
    static std::shared_ptr<GXImage> modalImageForAttachmentTypeThumbnailData(int type, const FNData& data);

    static FNSize listImageSizeForAttachmentTypeThumbnailWidthHeight(int type, double width, double height);
    static FNSize bannerImageSizeForAttachmentTypeThumbnailWidthHeight(int type, double width, double height);

    static std::optional<std::string> listTextForAdditionalAttachmentCount(unsigned count);
    static std::string bannerTextForAdditionalAttachmentsShowingImage(unsigned count, bool showingImage);

    // The image placed centred on a transparent one of the size: cropped when larger, padded when
    // smaller; returned as it came when it has the size already.
    static std::shared_ptr<GXImage> _imageByCroppingOrPaddingImageToSize(const std::shared_ptr<GXImage>& image,
                                                                         FNSize size);
};

// The bulletin's section display name, else its application's display name, else its section.
std::string POBulletin_ht_defaultTitle(const POBulletin& bulletin);
// The display name of the installed application of the bulletin's section, or none.
std::optional<std::string> POBulletin_ht_applicationDisplayName(const POBulletin& bulletin);

// A section's icon in an icon format: the critical glyph in white for a section that displays
// critical bulletins; else the section icon's best variant for the format (its data, the named
// image of its bundle or its file; made an application icon unless precomposed); else the home
// screen's icon of the application with the bundle identifier, else that installed application's
// own icon; none when all fail.
std::shared_ptr<PWImage> HTIconImageForSectionIcon(const std::string& bundleID, const std::shared_ptr<POSectionIcon>& sectionIcon,
                                                   bool critical, int format);
// The accessory icon's picture for the text size category, else for the large one: from its bytes,
// its bundle's named picture, or its file; flattened in the tint when one is given. None when no
// picture is given or none can be read.
std::shared_ptr<GXImage> POAccessoryIcon_preferredImageForContentSizeCategoryTintColor(const POAccessoryIcon& icon,
                                                                                      const std::string& category,
                                                                                      const std::optional<GXColor>& tint);
// The icon of the bulletin's section in the format.
std::shared_ptr<PWImage> POBulletin_ht_sectionIconImageWithFormat(const POBulletin& bulletin, int format);
// The section's icon in the format, for the overriding bundle identifier when one is given.
std::shared_ptr<PWImage> POSectionInfo_ht_iconImageWithFormat(const POSectionInfo& info, int format,
                                                              const std::string& overridingBundleID = {});
