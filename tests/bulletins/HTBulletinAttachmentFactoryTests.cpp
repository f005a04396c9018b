#include "bulletins/HTBulletinAttachmentFactory.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "postwall/POBulletin.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FNData pngOfSize(FNSize size, const GXColor& color)
{
    GXContext context(size, 1);
    context.fill(color);
    return context.image()->pngData();
}

struct PictureCase {
    const char* name;
    int type;
    FNSize image;
    bool floating;
    FNSize expected;
};

class HTAttachmentPictureTest : public testing::TestWithParam<PictureCase> {};

} // namespace

// List pictures keep the width and take 68 high; floating ones take 95 on the shorter side;
// other types are 51 squares.
TEST_P(HTAttachmentPictureTest, PicturesTakeTheirPlaceSize)
{
    const auto& test = GetParam();
    const FNData data = pngOfSize(test.image, {1, 0, 0, 1});
    auto image = test.floating ? HTBulletinAttachmentFactory::lockScreenFloatingImageForAttachmentTypeThumbnailData(test.type, data)
                               : HTBulletinAttachmentFactory::listImageForAttachmentTypeThumbnailData(test.type, data);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), test.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HTAttachmentPictureTest,
                         testing::Values(PictureCase{"ListWide", 1, {100, 50}, false, {100, 68}},
                                         PictureCase{"FloatingWide", 1, {100, 50}, true, {100, 95}},
                                         PictureCase{"FloatingTallVideo", 2, {60, 120}, true, {95, 120}},
                                         PictureCase{"ListOtherType", 3, {100, 50}, false, {51, 51}}),
                         [](const auto& info) { return std::string(info.param.name); });

// No attachment gives no constraints, no picture, and data that does not decode no picture.
TEST(HTBulletinAttachmentFactory, NothingForNoAttachmentOrBadData)
{
    const FNData data = pngOfSize({10, 10}, {1, 1, 1, 1});
    EXPECT_FALSE(HTBulletinAttachmentFactory::listThumbnailConstraintsForAttachmentType(0));
    EXPECT_FALSE(HTBulletinAttachmentFactory::lockScreenFloatingThumbnailContraintsForAttachmentType(0));
    EXPECT_FALSE(HTBulletinAttachmentFactory::bannerThumbnailConstraintsForAttachmentType(0));
    EXPECT_FALSE(HTBulletinAttachmentFactory::modalThumbnailConstraintsForAttachmentType(0));
    EXPECT_EQ(HTBulletinAttachmentFactory::listImageForAttachmentTypeThumbnailData(0, data), nullptr);
    EXPECT_EQ(HTBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(1, FNData{'x', 'y'}), nullptr);
    const auto list = *HTBulletinAttachmentFactory::listThumbnailConstraintsForAttachmentType(1);
    EXPECT_EQ(list.constraintType, 1);
    EXPECT_EQ(list.fixedHeight, 68);
    EXPECT_DOUBLE_EQ(list.minAspectRatio, 2.0 / 3.0);
    EXPECT_EQ(list.maxAspectRatio, 1.5);
    EXPECT_EQ(HTBulletinAttachmentFactory::lockScreenFloatingThumbnailContraintsForAttachmentType(1)->constraintType, 4);
    EXPECT_EQ(HTBulletinAttachmentFactory::listThumbnailConstraintsForAttachmentType(3)->fixedWidth, 51);
}

namespace {

// The demo phone booted, so the shell's bundle holds its pictures.
class HTBannerAttachmentShellTest : public HTShellTestCase {};

} // namespace

// Banner pictures are as high as a banner with a dark one-point strip at the left; a video also
// carries the bundle's play mark in the bottom-right corner: a dark disc around a white triangle.
TEST_F(HTBannerAttachmentShellTest, BannerPicturesHaveTheStripAndVideosTheMark)
{
    boot();
    // Pixels at the phone's scale of 2: 80 points wide.
    const FNData data = pngOfSize({160, 128}, {0.2, 0.6, 0.9, 1});
    auto picture = HTWriteTestImage(HTBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(1, data),
                                    "banner-attachment-picture");
    auto video = HTWriteTestImage(HTBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(2, data),
                                  "banner-attachment-video");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(video, nullptr);
    const double scale = video->scale();
    EXPECT_EQ(picture->size().width, 80);
    auto at = [scale](const GXImage& image, double x, double y) { return image.pixelAt(int(x * scale), int(y * scale)); };
    EXPECT_LT(at(*picture, 0.5, 30).blue, 0.8);
    EXPECT_NEAR(at(*picture, 2, 30).blue, 0.9, 0.02);
    // The mark's 14 points end a point inside the corner.
    const double markLeft = 80 - 14 - 1, markTop = picture->size().height - 14 - 1;
    EXPECT_NEAR(at(*picture, markLeft + 2, markTop + 7).blue, 0.9, 0.02) << "a photo has no mark";
    const GXColor ring = at(*video, markLeft + 2, markTop + 7);
    const GXColor triangle = at(*video, markLeft + 7, markTop + 7);
    EXPECT_LT(ring.blue, 0.6);
    EXPECT_GT(triangle.red, 0.85);
    EXPECT_GT(triangle.green, 0.85);
}

// The count texts, and the default title falling back to the section identifier.
TEST(HTBulletinAttachmentFactory, CountTextsAndDefaultTitle)
{
    EXPECT_FALSE(HTBulletinAttachmentFactory::listTextForAdditionalAttachmentCount(0));
    EXPECT_EQ(HTBulletinAttachmentFactory::listTextForAdditionalAttachmentCount(1), "(1_MORE_ATTACHMENT)");
    EXPECT_EQ(HTBulletinAttachmentFactory::bannerTextForAdditionalAttachmentsShowingImage(0, true), "1_ATTACHMENT");
    EXPECT_EQ(HTBulletinAttachmentFactory::bannerTextForAdditionalAttachmentsShowingImage(2, false), "N_ATTACHMENTS");
    EXPECT_EQ(HTBulletinAttachmentFactory::bannerTextForAdditionalAttachmentsShowingImage(2, true), "N_MORE_ATTACHMENTS");
    EXPECT_EQ(HTBulletinAttachmentFactory::listImageSizeForAttachmentTypeThumbnailWidthHeight(1, 100, 68), (FNSize{100, 69}));
    EXPECT_EQ(HTBulletinAttachmentFactory::bannerImageSizeForAttachmentTypeThumbnailWidthHeight(1, 0, 68), (FNSize{0, 0}));
    POBulletin bulletin;
    bulletin.setSectionID("com.example.absent");
    EXPECT_EQ(POBulletin_ht_defaultTitle(bulletin), "com.example.absent");
    bulletin.setSectionDisplayName("Absent");
    EXPECT_EQ(POBulletin_ht_defaultTitle(bulletin), "Absent");
}
