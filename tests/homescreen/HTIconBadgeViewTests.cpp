#include "compositing/GXContext.h"
#include "foundation/FNUserDefaults.h"
#include "homescreen/icons/HTDarkeningImageView.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconAccessoryViewMap.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "homescreen/icons/HTIconParallaxBadgeView.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWInterpolatingMotionEffect.h"
#include "homescreen/lists/HTCountedMap.h"
#include "iconmodel/HTIcon.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "tessera/TZBitmap.h"

#include <gtest/gtest.h>

namespace {

// An icon whose accessory text a test sets.
class HTBadgedTestIcon : public HTIcon {
public:
    std::optional<std::string> badge;
    std::optional<std::string> accessoryTextForLocation(int) const override { return badge; }
    int accessoryTypeForLocation(int) const override { return badge ? 1 : 0; }
};

class HTIconBadgeViewTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }

    std::shared_ptr<HTBadgedTestIcon> iconWithBadge(std::optional<std::string> text)
    {
        auto icon = std::make_shared<HTBadgedTestIcon>();
        icon->badge = std::move(text);
        return icon;
    }

    static std::size_t countFor(const std::string& text)
    {
        return HTIconAccessoryImageCountedMap()->countForKey(FNValue("HTIconBadgeView - " + text));
    }
};

} // namespace

// A short count shows a circle, a longer text stretches it into a lozenge of the text plus 12
// points, a text wider than 53 points loses its middle; "*" and an empty text show no text.
TEST_F(HTIconBadgeViewTest, SizeFollowsTheText)
{
    struct Case {
        std::optional<std::string> text;
        bool displays;
    };
    const Case cases[] = {{"3", true}, {"128", true}, {"Downloading", true}, {"*", false}, {"", false},
                          {std::nullopt, false}};
    for (const Case& c : cases) {
        auto badge = std::make_shared<HTIconBadgeView>();
        badge->configureForIconLocationHighlighted(iconWithBadge(c.text), 1, false);
        EXPECT_EQ(badge->displayingAccessory(), c.displays) << c.text.value_or("none");
        if (!c.displays) {
            EXPECT_EQ(badge->bounds().size.width, 24);
            continue;
        }
        const double textWidth = badge->textImage()->size().width;
        EXPECT_LE(textWidth, 53);
        EXPECT_EQ(badge->bounds().size.width, std::max(24.0, textWidth + 12)) << *c.text;
        EXPECT_EQ(badge->bounds().size.height, 24);
    }
    auto one = std::make_shared<HTIconBadgeView>();
    one->configureForIconLocationHighlighted(iconWithBadge("7"), 1, false);
    EXPECT_EQ(one->bounds().size.width, 24);
    auto wide = std::make_shared<HTIconBadgeView>();
    wide->configureForIconLocationHighlighted(iconWithBadge("Downloading"), 1, false);
    EXPECT_GT(wide->bounds().size.width, 50);
}

// The badge drawn as a person sees it: a red lozenge, white text in its middle, clear corners.
TEST_F(HTIconBadgeViewTest, BadgeIsDrawn)
{
    auto badge = std::make_shared<HTIconBadgeView>();
    badge->configureForIconLocationHighlighted(iconWithBadge("128"), 1, false);
    badge->layoutIfNeeded();
    auto image = HTRenderViewToTestImage(badge, "badge-128", 2);
    ASSERT_TRUE(image);
    const FNSize size = badge->bounds().size;
    const int w = int(size.width * 2), h = int(size.height * 2);
    EXPECT_EQ(image->pixelWidth(), w);
    EXPECT_EQ(image->pixelAt(0, 0).alpha, 0);
    EXPECT_EQ(image->pixelAt(w - 1, h - 1).alpha, 0);
    // Left and right ends are the lozenge's red, not an ellipse's gap.
    for (int x : {6, w - 7}) {
        const GXColor end = image->pixelAt(x, h / 2);
        EXPECT_GT(end.red, 0.9) << x;
        EXPECT_LT(end.green, 0.4) << x;
    }
    int white = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const GXColor pixel = image->pixelAt(x, y);
            white += pixel.green > 0.9 && pixel.red > 0.9;
        }
    EXPECT_GT(white, 40);
}

// Images are shared by text and counted: configuring the same text again keeps its count above
// zero; reuse and destruction give everything back.
TEST_F(HTIconBadgeViewTest, ImagesAreCountedByText)
{
    {
        auto first = std::make_shared<HTIconBadgeView>();
        auto second = std::make_shared<HTIconBadgeView>();
        auto icon = iconWithBadge("5");
        first->configureForIconLocationHighlighted(icon, 1, false);
        second->configureForIconLocationHighlighted(icon, 1, false);
        EXPECT_EQ(first->textImage(), second->textImage());
        EXPECT_EQ(countFor("5"), 2u);
        first->configureForIconLocationHighlighted(icon, 1, false);
        EXPECT_EQ(countFor("5"), 2u);
        first->prepareForReuse();
        EXPECT_FALSE(first->displayingAccessory());
        EXPECT_EQ(countFor("5"), 1u);
        EXPECT_EQ(HTIconAccessoryImageCountedMap()->countForKey(FNValue("BadgeBackground")), 2u);
    }
    EXPECT_EQ(HTIconAccessoryImageCountedMap()->count(), 0u);

    auto held = HTIconBadgeView::checkoutAccessoryImagesForIconLocation(iconWithBadge("9"), 1);
    EXPECT_EQ(held.size(), 2u); // normal text and background; no highlighted text image
    EXPECT_TRUE(HTIconBadgeView::checkoutAccessoryImagesForIconLocation(iconWithBadge("*"), 1).empty());
    HTIconAccessoryImageCountedMap()->checkinValues(held);
    EXPECT_EQ(HTIconAccessoryImageCountedMap()->count(), 0u);
}

// Changes animate one at a time: of three requested while one runs, only the last runs, after
// it; a zoom out leaves the lozenge scaled down until the next configuration.
TEST_F(HTIconBadgeViewTest, AnimatedChangesQueueTheLast)
{
    auto badge = std::make_shared<HTIconBadgeView>();
    std::vector<std::string> finished;
    auto request = [&](std::optional<std::string> text) {
        const std::string name = text.value_or("none");
        badge->configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
            iconWithBadge(text), 1, false, nullptr, nullptr, [&finished, name](bool) { finished.push_back(name); });
    };
    request("1");
    EXPECT_TRUE(badge->isAnimating());
    request("2");
    request("3");
    request("4");
    advance(0.35);
    runUntilIdle();
    advance(0.35);
    runUntilIdle();
    EXPECT_EQ(finished, (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(badge->text(), std::optional<std::string>("4"));
    EXPECT_TRUE(badge->displayingAccessory());
    EXPECT_EQ(countFor("4"), 1u);
    EXPECT_EQ(countFor("1"), 0u);

    request(std::nullopt);
    advance(0.35);
    runUntilIdle();
    EXPECT_FALSE(badge->displayingAccessory());
    EXPECT_NEAR(badge->backgroundView()->transform().a, 0.01, 1e-9);
    badge->configureForIconLocationHighlighted(iconWithBadge("2"), 1, false);
    EXPECT_EQ(badge->backgroundView()->transform(), FNAffineTransform::identity());
}

// The badge hangs 10 points over the icon's upper right corner, or its upper left when the
// interface runs right to left.
TEST_F(HTIconBadgeViewTest, OriginOverTheCorner)
{
    auto badge = std::make_shared<HTIconBadgeView>();
    badge->configureForIconLocationHighlighted(iconWithBadge("3"), 1, false);
    const FNRect icon = FNRect::make(0, 0, 60, 60);
    EXPECT_EQ(badge->accessoryOriginForIconBounds(icon), (FNPoint{60 - 24 + 10, -10}));
    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    EXPECT_EQ(badge->accessoryOriginForIconBounds(icon), (FNPoint{-10, -10}));
    FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
}

// Only an icon with accessory text gets an accessory view class; the accessory image map is one
// map; an accessory image keeps its source's scale.
TEST_F(HTIconBadgeViewTest, AccessoryClassMapAndImages)
{
    EXPECT_FALSE(HTIconAccessoryViewClassForIcon(iconWithBadge(std::nullopt), 1));
    auto badgeClass = HTIconAccessoryViewClassForIcon(iconWithBadge("2"), HTIconLocationFolder);
    ASSERT_TRUE(badgeClass);
    EXPECT_EQ(badgeClass->type, std::type_index(typeid(HTIconBadgeView)));
    EXPECT_EQ(HTIconAccessoryImageCountedMap(), HTIconAccessoryImageCountedMap());
    auto source = std::make_shared<PWBitmapImage>(TZBitmap::create(20, 20), 2.0);
    auto accessory = HTIconAccessoryImage::withImage(source);
    ASSERT_TRUE(accessory);
    EXPECT_EQ(accessory->scale(), 2);
    EXPECT_EQ(accessory->imageOrientation(), PWImageOrientationUp);
    EXPECT_EQ(accessory->size().width, 10);
}

// Folder badges never get parallax, home-screen ones do while motion effects are supported (not
// under reduced motion); the parallax follows the tunables: half the slide each way, again after
// a change.
TEST_F(HTIconBadgeViewTest, ParallaxBadgesFollowTheirTunables)
{
    struct Case {
        int location;
        bool reduceMotion;
        std::type_index type;
    };
    const Case cases[] = {{HTIconLocationFolder, false, typeid(HTIconBadgeView)},
                          {HTIconLocationHomeScreen, false, typeid(HTIconParallaxBadgeView)},
                          {HTIconLocationDock, false, typeid(HTIconParallaxBadgeView)},
                          {HTIconLocationHomeScreen, true, typeid(HTIconBadgeView)}};
    for (const Case& c : cases) {
        FNUserDefaults::globalDomain()->setBoolForKey(c.reduceMotion, kPWAccessibilityReduceMotionKey);
        EXPECT_EQ(HTIconBadgeViewClassForLocation(nullptr, c.location).type, c.type) << c.location;
    }
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityReduceMotionKey);

    auto badge = std::make_shared<HTIconParallaxBadgeView>();
    ASSERT_EQ(badge->motionEffects().size(), 2u);
    const auto& horizontal = badge->motionEffects()[0];
    EXPECT_EQ(horizontal->keyPath(), "layer.transform");
    EXPECT_EQ(horizontal->minimumRelativeValue().tx, -4);
    EXPECT_EQ(horizontal->maximumRelativeValue().tx, 4);
    EXPECT_EQ(badge->motionEffects()[1]->maximumRelativeValue().ty, 4);
    badge->parallaxSettings()->setSlidePixelsX(10);
    ASSERT_EQ(badge->motionEffects().size(), 2u);
    EXPECT_EQ(badge->motionEffects()[0]->maximumRelativeValue().tx, 5);
    EXPECT_EQ(badge->motionEffects()[0]->relativeValueForTilt(0).tx, 0);
}
