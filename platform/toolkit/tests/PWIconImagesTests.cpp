#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWWebClip.h"

#include "foundation/FNTemporaryDevice.h"
#include "support/SPMemoryPool.h"
#include "tessera/TZBitmap.h"

#include <gtest/gtest.h>

// Formats map to their point size; the scale comes to 1, 2 or 3; unknown formats give nothing.
TEST(PWIconImages, FormatToVariant)
{
    struct Case {
        int format;
        double scale, adjusted, points;
    };
    const Case cases[] = {{2, 2, 2, 60}, {2, 3.4, 3, 60}, {0, 0.5, 1, 29}, {8, 2, 2, 60}, {13, 7, 3, 44}, {14, 2, 2, 0}, {-1, 2, 2, 0}};
    for (const Case& c : cases) {
        double scale = c.scale;
        const TZIconVariant variant = PWIconVariantForImageFormat(c.format, &scale);
        EXPECT_EQ(scale, c.adjusted) << c.format;
        EXPECT_EQ(variant.pointSize, c.points) << c.format;
    }
}

// An application's icon is its bundle's artwork at the format's size; a bundle without artwork
// gives nothing.
TEST(PWIconImages, ApplicationIconImages)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    auto image = std::dynamic_pointer_cast<PWBitmapImage>(PWApplicationIconImage("/Applications/Maps.app", 2, 3));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap()->width(), 180u);
    EXPECT_EQ(image->size(), (FNSize{60, 60}));
    EXPECT_FALSE(PWApplicationIconImage("/Applications/Nothing.app", 2, 2));
    EXPECT_FALSE(PWApplicationIconImage("/Applications/Maps.app", 20, 2));
}

// Icon data handed over: precomposed it keeps its own pixels at the scale; otherwise it becomes an
// application icon of the format; data that is no picture gives none.
TEST(PWIconImages, IconImagesFromData)
{
    GXContext context(FNSize{100, 100}, 1, true);
    context.fill({0.2, 0.6, 1, 1});
    const FNData png = context.takeImage()->pngData();
    auto precomposed = std::dynamic_pointer_cast<PWBitmapImage>(PWIconImageWithData(png, 5, true, 2));
    ASSERT_TRUE(precomposed);
    EXPECT_EQ(precomposed->bitmap()->width(), 100u);
    EXPECT_EQ(precomposed->size(), (FNSize{50, 50}));
    auto icon = std::dynamic_pointer_cast<PWBitmapImage>(PWIconImageWithData(png, 0, false, 2));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), (FNSize{29, 29}));
    EXPECT_EQ(icon->bitmap()->width(), 58u);
    EXPECT_FALSE(PWIconImageWithData(FNData{1, 2, 3}, 0, false, 2));
    EXPECT_FALSE(PWIconImageWithData(png, 40, false, 2));
}

// A pooled copy keeps the pixels in a slot; an image too large for a slot has none.
TEST(PWBitmapImage, MemoryMappedCopies)
{
    SPMemoryPool pool("test", 16 * 16 * 4);
    auto bitmap = TZBitmap::create(16, 16);
    bitmap->setPixel(3, 3, 0x11223344);
    auto image = PWBitmapImage::imageWithBitmap(bitmap, 2);
    auto copy = image->memoryMappedCopyInPool(pool);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->memoryPoolLabel(), "test");
    EXPECT_EQ(copy->bitmap()->pixelAt(3, 3), 0x11223344u);
    EXPECT_EQ(copy->memoryMappedCopyInPool(pool), copy);
    EXPECT_FALSE(PWBitmapImage::imageWithBitmap(TZBitmap::create(17, 16), 2)->memoryMappedCopyInPool(pool));
    EXPECT_FALSE(PWBitmapImage::imageWithBitmap(nullptr, 2));
}

// Stored web clips are read from the library, sorted; a clip without readable information is left out.
TEST(PWWebClip, StoredClips)
{
    FNTemporaryDevice device;
    device.write("/home/Library/WebClips/b.webclip/Info.plist",
                 "<plist><dict><key>Title</key><string>B</string><key>FullScreen</key><true/></dict></plist>");
    device.write("/home/Library/WebClips/a.webclip/Info.plist",
                 "<plist><dict><key>Title</key><string>A</string><key>IsRemovable</key><false/></dict></plist>");
    device.write("/home/Library/WebClips/broken.webclip/Info.plist", "not a plist");
    device.write("/home/Library/WebClips/other.txt", "x");
    const auto clips = PWWebClip::webClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->identifier(), "a");
    EXPECT_TRUE(clips[0]->removalDisallowed());
    EXPECT_TRUE(clips[1]->fullScreen());
    EXPECT_FALSE(clips[1]->iconImageForFormatScale(2, 2)) << "no artwork";
    EXPECT_FALSE(PWWebClip::webClipWithIdentifier("../a"));
    EXPECT_TRUE(clips[1]->removeFromDisk());
    EXPECT_EQ(PWWebClip::webClips().size(), 1u);
}

// Both demo devices give every application artwork of its own at every format's size at their
// screen's scale, so no icon is scaled from another size; an icon renders in the application's
// colour, not the grey default.
TEST(PWIconImages, DemoApplicationsHaveArtworkForEveryFormat)
{
    for (const char* name : {"demo-phone", "demo-tablet"}) {
        FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/" + name);
        for (const char* bundle : {"/Applications/Maps.app", "/Applications/Calculator.app"}) {
            for (int format = 0; format < kPWIconImageFormatCount; ++format) {
                double scale = 2;
                const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
                auto artwork = TZCreateBestImageForVariantFromBundle(bundle, variant);
                ASSERT_TRUE(artwork) << name << bundle << format;
                EXPECT_EQ(artwork->width(), variant.pixelSize()) << name << bundle << " format " << format;
            }
        }
        auto icon = std::dynamic_pointer_cast<PWBitmapImage>(PWApplicationIconImage("/Applications/Maps.app", 2, 2));
        ASSERT_TRUE(icon);
        const std::uint32_t middle = icon->bitmap()->pixelAt(60, 20);
        EXPECT_EQ(middle & 0xff, 0xffu);
        EXPECT_NE(middle, 0xC7C7CCFFu);
    }
}
