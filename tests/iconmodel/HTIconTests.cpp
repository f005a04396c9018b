#include "iconmodel/HTIcon.h"

#include "HTIconTestSupport.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "iconmodel/HTIconIndex.h"
#include "support/SPMemoryPool.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An icon that makes a fresh image per call and counts the calls.
class CountingIcon : public HTIcon {
public:
    std::shared_ptr<PWImage> generateIconImage(int format) override
    {
        ++generated;
        return PWImage::imageWithSizeScale({double(format), double(format)}, 2);
    }
    std::optional<std::string> displayNameForLocation(int) const override { return name; }
    int generated = 0;
    std::optional<std::string> name = "Counting";
};

// An observer that removes itself when told.
class SelfRemovingObserver : public HTIconObserver {
public:
    void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon) override
    {
        ++told;
        icon->removeObserver(this);
    }
    int told = 0;
};

class HTIconTest : public HTIconTestCase {
protected:
    std::shared_ptr<CountingIcon> icon = std::make_shared<CountingIcon>();
    std::shared_ptr<HTRecordingIconObserver> observer = std::make_shared<HTRecordingIconObserver>();
};

} // namespace

// The image format of each location on a phone.
TEST_F(HTIconTest, FormatPerLocation)
{
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 8}, {3, 2}, {4, 0}, {5, 2}, {6, 2}, {7, 2}, {8, 2}};
    for (auto [location, format] : cases)
        EXPECT_EQ(icon->iconFormatForLocation(location), format) << location;
}

// Only the standard formats are cached: format 2 is made once, format 5 on every call.
TEST_F(HTIconTest, StandardFormatsAreCached)
{
    auto first = icon->getIconImage(2);
    EXPECT_EQ(icon->getIconImage(2), first);
    EXPECT_EQ(icon->generated, 1);
    EXPECT_EQ(icon->getCachedIconImage(2), first);
    icon->getIconImage(5);
    icon->getIconImage(5);
    EXPECT_EQ(icon->generated, 3);
    EXPECT_FALSE(icon->getCachedIconImage(5));
    icon->purgeCachedImages();
    EXPECT_FALSE(icon->getCachedIconImage(2));
}

// An icon that makes nothing gets the shared generic image, real pixels of the format's size.
TEST_F(HTIconTest, GenericImageIsSharedRealPixels)
{
    auto a = std::make_shared<HTIcon>();
    auto b = std::make_shared<HTIcon>();
    auto image = std::dynamic_pointer_cast<PWBitmapImage>(a->getIconImage(2));
    ASSERT_TRUE(image);
    EXPECT_EQ(b->getIconImage(2), a->getIconImage(2));
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->size(), (FNSize{60, 60}));
    EXPECT_EQ(image->bitmap()->width(), 120u);
    // Opaque inside the icon shape, transparent in its corners.
    EXPECT_EQ(image->bitmap()->pixelAt(60, 60) & 0xFF, 0xFFu);
    EXPECT_EQ(image->bitmap()->pixelAt(0, 0), 0u);
    auto cell = std::dynamic_pointer_cast<PWBitmapImage>(a->gridCellImage());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->bitmap()->width(), 120u);
    EXPECT_FALSE(icon->gridCellImage()) << "an image without a bitmap has no grid cell";
}

// A mini grid keeps only its cells: an icon that kept no picture of its own keeps none after its
// cell is made (it makes the picture for each crop), while one that keeps its picture crops that
// same picture; the cells are the same pixels either way.
TEST_F(HTIconTest, GridCellKeepsNoFullPicture)
{
    class BitmapIcon : public HTIcon {
    public:
        std::shared_ptr<PWImage> generateIconImage(int) override
        {
            ++generated;
            auto bitmap = TZBitmap::create(120, 120);
            for (std::size_t i = 0; i < 120; ++i)
                bitmap->setPixel(i, (i * 7) % 120, 0x336699FFu);
            return PWBitmapImage::imageWithBitmap(std::move(bitmap), 2, PWImageOrientationUp);
        }
        int generated = 0;
    };
    auto folded = std::make_shared<BitmapIcon>();
    auto first = std::dynamic_pointer_cast<PWBitmapImage>(folded->gridCellImage());
    ASSERT_TRUE(first);
    EXPECT_FALSE(folded->getCachedIconImage(2)) << "a cell alone keeps no full picture";
    folded->gridCellImage();
    EXPECT_EQ(folded->generated, 2);

    auto shown = folded->getIconImage(2);
    EXPECT_EQ(folded->generated, 3);
    auto kept = std::dynamic_pointer_cast<PWBitmapImage>(folded->gridCellImage());
    ASSERT_TRUE(kept);
    EXPECT_EQ(folded->generated, 3) << "the kept picture is cropped, not made again";
    EXPECT_EQ(folded->getCachedIconImage(2), shown);
    ASSERT_EQ(kept->bitmap()->width(), first->bitmap()->width());
    ASSERT_EQ(kept->bitmap()->height(), first->bitmap()->height());
    for (std::size_t y = 0; y < first->bitmap()->height(); ++y)
        for (std::size_t x = 0; x < first->bitmap()->width(); ++x)
            ASSERT_EQ(kept->bitmap()->pixelAt(x, y), first->bitmap()->pixelAt(x, y)) << x << "," << y;
}

// Badges: equal values notify once; accessory text and type follow the value.
TEST_F(HTIconTest, BadgesAndAccessories)
{
    icon->addObserver(observer);
    icon->setBadge(FNValue());
    EXPECT_TRUE(observer->events.empty());
    icon->setBadge(3);
    icon->setBadge(3);
    EXPECT_EQ(observer->count("accessories"), 1u);

    struct Case {
        FNValue badge;
        std::optional<std::string> text;
        int type;
        std::int64_t value;
    };
    const Case cases[] = {
        {0, std::nullopt, 0, 0},
        {-2, std::nullopt, 0, -2},
        {"!", "!", 1, 0},
        {"12 new", "12 new", 1, 12},
        {1234, "1,234", 1, 1234},
        {FNValue(), std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        icon->setBadge(c.badge);
        EXPECT_EQ(icon->accessoryTextForLocation(1), c.text) << c.badge.description();
        EXPECT_EQ(icon->accessoryTypeForLocation(1), c.type) << c.badge.description();
        EXPECT_EQ(icon->badgeValue(), c.value) << c.badge.description();
    }
}

// Observers are registered once, removal of a stranger is harmless, and an observer removing
// itself mid-notification does not keep the others from hearing it.
TEST_F(HTIconTest, Observers)
{
    icon->addObserver(observer);
    icon->addObserver(observer);
    auto stranger = std::make_shared<HTRecordingIconObserver>();
    icon->removeObserver(stranger.get());
    auto leaving = std::make_shared<SelfRemovingObserver>();
    auto late = std::make_shared<HTRecordingIconObserver>();
    icon->addObserver(leaving);
    icon->addObserver(late);
    icon->noteBadgeDidChange();
    icon->noteBadgeDidChange();
    EXPECT_EQ(observer->count("accessories"), 2u);
    EXPECT_EQ(late->count("accessories"), 2u);
    EXPECT_EQ(leaving->told, 1);
    EXPECT_FALSE(icon->hasObserver(leaving.get()));
    icon->reloadIconImage();
    EXPECT_EQ(observer->count("image"), 1u);
    try {
        icon->addObserver(nullptr);
        FAIL();
    } catch (const std::invalid_argument& exception) {
        EXPECT_NE(std::string(exception.what()).find("CountingIcon cannot be observed by a nil object"), std::string::npos);
    }
}

// A default-size icon fits a pool slot; a 200-point image at scale 3 does not, yet the public
// factories still answer an image (unpooled) or the given image itself.
TEST_F(HTIconTest, PooledImages)
{
    const auto& pool = HTIcon::_iconImagesMemoryPool();
    EXPECT_EQ(pool->label(), "iconImages");
    EXPECT_EQ(pool->slotLength(), 120u * 120u * 4u);

    auto fits = std::dynamic_pointer_cast<PWBitmapImage>(HTIcon::memoryMappedIconImageOfSizeScaleWithDrawing(
        {60, 60}, 2, [](HTFBitmapContext& context) { context.fillRect(FNRect::make(0, 0, 60, 60), 0xFF0000FF); }));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->memoryPoolLabel(), "iconImages");
    EXPECT_EQ(fits->bitmap()->pixelAt(5, 5), 0xFF0000FFu);

    FNLogCapture log;
    auto big = std::dynamic_pointer_cast<PWBitmapImage>(HTIcon::memoryMappedIconImageOfSizeScaleWithDrawing(
        {200, 200}, 3, [](HTFBitmapContext& context) { context.fillRect(FNRect::make(0, 0, 1, 1), 0x00FF00FF); }));
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->memoryPoolLabel().empty());
    EXPECT_EQ(big->bitmap()->pixelAt(1, 1), 0x00FF00FFu);
    EXPECT_TRUE(log.contains("color context with dimensions {200, 200} @3.000000x does not fit in 'iconImages' memory pool - returning nil"));

    EXPECT_EQ(HTIcon::memoryMappedIconImageForIconImage(big), big);
    auto copy = std::dynamic_pointer_cast<PWBitmapImage>(HTIcon::memoryMappedIconImageForIconImage(
        PWBitmapImage::imageWithBitmap(TZBitmap::create(100, 100), 2)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->memoryPoolLabel(), "iconImages");
    EXPECT_FALSE(HTIcon::memoryMappedIconImageForIconImage(nullptr));
}

// Node identity and descriptions of plain icons.
TEST_F(HTIconTest, NodeIdentityAndDescriptions)
{
    EXPECT_EQ(icon->nodeIdentifier().object(), icon);
    EXPECT_TRUE(icon->containsNodeIdentifier(icon->nodeIdentifier()));
    EXPECT_FALSE(icon->containsNodeIdentifier(HTIconNodeIdentifier("x")));
    EXPECT_EQ(icon->nodesAlongIndexPathConsumedIndexes(FNIndexPath::indexPathWithIndex(3), 0).size(), 1u);
    auto paths = icon->indexPathsForContainedNodeIdentifierPrefixPath(icon->nodeIdentifier(), FNIndexPath::indexPathWithIndex(4));
    ASSERT_TRUE(paths);
    EXPECT_EQ((*paths->begin())->indexes(), std::vector<std::size_t>{4});
    EXPECT_THROW(icon->indexPathsForContainedNodeIdentifierPrefixPath(icon->nodeIdentifier(), nullptr),
                 FNInternalInconsistencyException);
    EXPECT_NE(icon->description().find("; nodeID: \"self\">"), std::string::npos);
    EXPECT_NE(icon->nodeDescriptionWithPrefix("> ").find("CountingIcon-0x"), std::string::npos);
    EXPECT_EQ(icon->nodeDescriptionWithPrefix("> ").rfind("> ", 0), 0u);
    EXPECT_NE(icon->nodeDescriptionWithPrefix("").find("(Counting)"), std::string::npos);
    EXPECT_EQ(icon->automationID(), "BTN Counting");

    auto leafIcon = HTLeafIcon::withLeafIdentifierApplicationBundleID("a.b", "a.b");
    EXPECT_EQ(leafIcon->nodeDescriptionWithPrefix("  "), "  a.b");
    EXPECT_TRUE(leafIcon->matchesEntity("a.b"));
    EXPECT_TRUE(leafIcon->matchesEntity(FNValue(HTLeafIcon::withLeafIdentifierApplicationBundleID("a.b", std::nullopt))));
    EXPECT_FALSE(leafIcon->matchesEntity(3));
}

// Base defaults for uninstall texts come from the shell's table, the title with the alert name.
TEST_F(HTIconTest, BaseUninstallTexts)
{
    EXPECT_EQ(icon->uninstallAlertTitle(), "Delete \u201cCounting\u201d?");
    EXPECT_EQ(icon->uninstallAlertConfirmTitle(), "Delete");
    EXPECT_EQ(icon->uninstallAlertCancelTitle(), "Cancel");
    EXPECT_FALSE(icon->uninstallAlertBody());
    EXPECT_FALSE(icon->isUninstallSupported());
    icon->setUninstalled();
    EXPECT_TRUE(icon->isUninstalled());
}

// Display names compare case-insensitively; a missing name sorts as empty.
TEST_F(HTIconTest, LocalizedCompareOfDisplayNames)
{
    auto other = std::make_shared<CountingIcon>();
    other->name = "counting";
    EXPECT_EQ(icon->localizedCompareDisplayNames(*other), FNComparisonResult::Same);
    other->name = std::nullopt;
    EXPECT_EQ(other->localizedCompareDisplayNames(*icon), FNComparisonResult::Ascending);
    other->name = "Zebra";
    EXPECT_EQ(icon->localizedCompareDisplayNames(*other), FNComparisonResult::Ascending);
}
