#include "postwall/POBulletin.h"
#include "postwall/POSectionIcon.h"
#include "postwall/POSectionInfo.h"

#include <gtest/gtest.h>

// A section icon offers the variant made for the asked format, else its first; each variant keeps
// where its picture comes from; a section info's copy and a bulletin keep the icon they carry.
TEST(POSectionIcon, BestVariantAndWhereItTravels)
{
    auto icon = std::make_shared<POSectionIcon>();
    EXPECT_EQ(icon->_bestVariantForFormat(5), nullptr);
    auto named = POSectionIconVariant::variantWithFormatImageNameInBundle(0, "Icon", "/System/Library/Widgets/Weather.bundle");
    auto data = POSectionIconVariant::variantWithFormatImageData(5, "\x89PNG");
    data->setPrecomposed(true);
    icon->addVariant(named);
    icon->addVariant(data);
    icon->addVariant(nullptr);
    EXPECT_EQ(icon->variants().size(), 2u);
    EXPECT_EQ(icon->_bestVariantForFormat(5), data);
    EXPECT_EQ(icon->_bestVariantForFormat(0), named);
    EXPECT_EQ(icon->_bestVariantForFormat(2), named);
    EXPECT_EQ(named->imageName(), "Icon");
    EXPECT_EQ(named->bundlePath(), "/System/Library/Widgets/Weather.bundle");
    EXPECT_FALSE(named->imageData());
    EXPECT_FALSE(named->isPrecomposed());
    EXPECT_TRUE(data->isPrecomposed());
    EXPECT_EQ(POSectionIconVariant::variantWithFormatImagePath(0, "/tmp/icon.png")->imagePath(), "/tmp/icon.png");

    POSectionInfo info("com.example.weather", 0);
    info.setIcon(icon);
    EXPECT_EQ(info.copy()->icon(), icon);
    POBulletin bulletin;
    bulletin.setSectionIcon(icon);
    bulletin.setCritical(true);
    EXPECT_EQ(bulletin.sectionIcon(), icon);
    EXPECT_TRUE(bulletin.sectionDisplaysCriticalBulletins());
}
