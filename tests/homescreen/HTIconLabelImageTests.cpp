#include "compositing/GXTextLayout.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelImageParameters.h"
#include "homescreen/icons/HTIconLabelImageParametersBuilder.h"
#include "homescreen/icons/HTIconLabelLegibilityImage.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "homescreen/lists/HTCountedMap.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

namespace {

// An icon with a fixed name whose label may or may not give way.
class HTNamedLabelIcon : public HTIcon {
public:
    HTNamedLabelIcon(std::string name, bool ellipsize, bool tighten)
        : name_(std::move(name)), ellipsize_(ellipsize), tighten_(tighten)
    {
    }
    std::optional<std::string> displayNameForLocation(int) const override { return name_; }
    bool canEllipsizeLabel() const override { return ellipsize_; }
    bool canTightenLabel() const override { return tighten_; }

private:
    std::string name_;
    bool ellipsize_;
    bool tighten_;
};

class HTIconLabelImageTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }

    static std::shared_ptr<HTMutableIconLabelImageParameters> build(const std::string& name, int location,
                                                                    bool ellipsize = true, bool tighten = true,
                                                                    long style = 1, bool focus = false)
    {
        HTIconLabelImageParametersBuilder builder;
        builder.setIconForLocation(std::make_shared<HTNamedLabelIcon>(name, ellipsize, tighten), location);
        builder.setIconViewClass(HTIconViewClassLabelMetrics::of<HTIconView>());
        builder.setSettings(_PWLegibilitySettings::sharedInstanceForStyle(style));
        builder.setWantsFocusHighlight(focus);
        return builder.buildParameters();
    }

    // Separate runs of ink along one pixel row.
    static int inkRuns(const GXImage& image, int y, int fromX)
    {
        int runs = 0;
        bool inside = false;
        for (int x = fromX; x < image.pixelWidth(); ++x) {
            const bool ink = image.pixelAt(x, y).alpha > 0.3;
            runs += ink && !inside;
            inside = ink;
        }
        return runs;
    }

    // The columns with any ink.
    static std::pair<int, int> inkColumns(const GXImage& image)
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.pixelWidth(); ++x)
            for (int y = 0; y < image.pixelHeight(); ++y)
                if (image.pixelAt(x, y).alpha > 0.3) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return {first, last};
    }
};

} // namespace

// Equal parameters hash alike whether mutable or not; emoji presence is not compared; copying an
// immutable object gives itself, a mutable one a new equal immutable object.
TEST_F(HTIconLabelImageTest, ParametersAreValues)
{
    auto parameters = build("Mailer", HTIconLocationHomeScreen);
    ASSERT_TRUE(parameters);
    auto immutable = parameters->copy();
    EXPECT_NE(immutable.get(), parameters.get());
    EXPECT_EQ(immutable->copy().get(), immutable.get());
    EXPECT_TRUE(immutable->isEqual(parameters.get()));
    EXPECT_EQ(immutable->hash(), parameters->hash());
    auto other = immutable->mutableCopy();
    other->setContainsEmoji(true);
    EXPECT_TRUE(other->isEqual(immutable.get()));
    other->setStyle(2);
    EXPECT_FALSE(other->isEqual(immutable.get()));
    other->setStyle(1);
    other->setFocusHighlightColor(PWColor::colorWithWhiteAlpha(0.5, 1));
    EXPECT_TRUE(other->focusHighlightColor());
    EXPECT_FALSE(other->isEqual(immutable.get()));
}

// The builder's cases: no name builds nothing; car labels are white, or black on the teal highlight,
// with 2/5 insets; home labels get 6-point side insets only when they may give way; an all-Arabic
// name is 2 points larger except in the landscape switcher.
TEST_F(HTIconLabelImageTest, BuilderFollowsLocation)
{
    EXPECT_FALSE(build("", HTIconLocationHomeScreen));
    HTIconLabelImageParametersBuilder none;
    EXPECT_FALSE(none.buildParameters());

    auto car = build("Maps", HTIconLocationCarDisplay);
    EXPECT_TRUE(car->textColor()->isEqual(PWColor::colorWithWhiteAlpha(1, 1).get()));
    EXPECT_EQ(car->textInsets(), (FNEdgeInsets{2, 5, 2, 5}));
    EXPECT_FALSE(car->canUseMemoryPool());
    EXPECT_EQ(car->scale(), 2);
    auto focused = build("Maps", HTIconLocationCarDisplay, true, true, 1, true);
    EXPECT_TRUE(focused->textColor()->isEqual(PWColor::colorWithWhiteAlpha(0, 1).get()));
    EXPECT_TRUE(focused->focusHighlightColor());

    EXPECT_EQ(build("Maps", HTIconLocationHomeScreen, false, false)->textInsets(), FNEdgeInsets{});
    EXPECT_EQ(build("Maps", HTIconLocationHomeScreen, false, true)->textInsets(), (FNEdgeInsets{0, 6, 0, 6}));
    EXPECT_EQ(build("Maps", HTIconLocationHomeScreen)->maxSize().width, HTIconView::maxLabelSize().width);

    const std::string arabic = "\xd8\xae\xd8\xb1\xd8\xa7\xd8\xa6\xd8\xb7"; // one Arabic word
    EXPECT_EQ(build(arabic, HTIconLocationIconSwitcherAlternate)->font()->pointSize(), 11);
    EXPECT_EQ(build(arabic, HTIconLocationHomeScreen)->font()->pointSize(), 14);
    EXPECT_EQ(build("Maps", HTIconLocationHomeScreen)->font()->pointSize(), 12);
}

// Both legibility styles share one label image, drawn once; the shadow is looked up by real
// style: style 1 has one, style 2 (strength 0) none; the image leaves the map with its last check-in.
TEST_F(HTIconLabelImageTest, LabelImagesAreSharedAcrossStyles)
{
    // The home screen's own icon views hold label images of their own.
    const std::size_t labelsBefore = HTIconLabelImage::labelImageMap()->count();
    const std::size_t shadowsBefore = HTIconLabelLegibilityImage::legibilityImageMap()->count();
    auto dark = build("Calendar", HTIconLocationHomeScreen, true, true, 1);
    auto light = build("Calendar", HTIconLocationHomeScreen, true, true, 2);
    auto first = HTIconLabelImage::checkoutLabelImageForParameters(dark);
    auto second = HTIconLabelImage::checkoutLabelImageForParameters(light);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->memoryPoolLabel(), "iconLabels_gray");
    EXPECT_EQ(HTIconLabelImage::labelImageMap()->countForKey(first->countedMapKey()), 2u);

    auto shadow = HTIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(first, dark);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->memoryPoolLabel(), "iconLabelLegibility_gray");
    EXPECT_GT(shadow->size().width, first->size().width);
    EXPECT_FALSE(HTIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(first, light));
    HTWriteTestImage(HTImageOverColor(shadow->PWImage::bitmap(), {0, 0, 0, 1}), "label-shadow-calendar");

    // Not a legibility image: ignored.
    HTIconLabelLegibilityImage::checkinLegibilityImage(first);
    EXPECT_EQ(HTIconLabelImage::labelImageMap()->countForKey(first->countedMapKey()), 2u);
    HTIconLabelLegibilityImage::checkinLegibilityImage(shadow);
    EXPECT_EQ(HTIconLabelLegibilityImage::legibilityImageMap()->count(), shadowsBefore);
    HTIconLabelImage::checkinLabelImage(first);
    HTIconLabelImage::checkinLabelImage(second);
    EXPECT_EQ(HTIconLabelImage::labelImageMap()->count(), labelsBefore);
}

// A name that fits is drawn whole and centred on whole points inside the label box.
TEST_F(HTIconLabelImageTest, NameThatFitsIsCentred)
{
    auto parameters = build("Mail", HTIconLocationHomeScreen);
    auto image = HTIconLabelImage::checkoutLabelImageForParameters(parameters);
    ASSERT_TRUE(image);
    const FNSize box = parameters->maxSize();
    EXPECT_EQ(image->maxSizeOffset().x, std::floor(image->maxSizeOffset().x));
    EXPECT_NEAR(image->maxSizeOffset().x + image->size().width / 2, box.width / 2, 1);
    auto shown = HTWriteTestImage(HTImageOverColor(image->PWImage::bitmap(), {0, 0, 0, 1}), "label-mail");
    ASSERT_TRUE(shown);
    auto [first, last] = inkColumns(*image->PWImage::bitmap());
    EXPECT_GE(first, 0);
    EXPECT_GT(last - first, 2 * 20);
    HTIconLabelImage::checkinLabelImage(image);
}

// A long name that may ellipsize ends in three dots inside the available width; one that may only
// tighten is drawn at the tightest kerning and cut at the available width.
TEST_F(HTIconLabelImageTest, LongNamesEllipsizeOrTighten)
{
    const std::string name = "Extraordinarily Long Name";
    auto ellipsized = build(name, HTIconLocationHomeScreen, true, true);
    auto image = HTIconLabelImage::checkoutLabelImageForParameters(ellipsized);
    ASSERT_TRUE(image);
    const double available = ellipsized->maxSize().width - 12;
    EXPECT_LE(image->size().width, available);
    auto bitmap = image->PWImage::bitmap();
    HTWriteTestImage(HTImageOverColor(bitmap, {0, 0, 0, 1}), "label-ellipsized");
    // The line ends in three dots: some row crosses three small blobs within the ellipsis's width.
    const double dots = GXTextLayout("\u2026", {ellipsized->font()->gxFont()}).sizeForWidth(0).width;
    const auto [firstInk, lastInk] = inkColumns(*bitmap);
    bool sawDots = false;
    for (int y = 0; y < bitmap->pixelHeight() && !sawDots; ++y)
        sawDots = inkRuns(*bitmap, y, lastInk - int(dots * 0.85 * image->scale())) == 3;
    EXPECT_GT(firstInk, -1);
    EXPECT_TRUE(sawDots);

    auto tightened = build(name, HTIconLocationHomeScreen, false, true);
    auto clipped = HTIconLabelImage::checkoutLabelImageForParameters(tightened);
    ASSERT_TRUE(clipped);
    HTWriteTestImage(HTImageOverColor(clipped->PWImage::bitmap(), {0, 0, 0, 1}), "label-tightened-clipped");
    EXPECT_LE(clipped->size().width, available);
    // Cut, not ended: ink runs to the very edge.
    EXPECT_GE(inkColumns(*clipped->PWImage::bitmap()).second, clipped->PWImage::bitmap()->pixelWidth() - 3);
    HTIconLabelImage::checkinLabelImage(image);
    HTIconLabelImage::checkinLabelImage(clipped);
}

// A name that may only tighten takes the loosest kerning step at which it fits, whatever the width
// (each step laid out here one by one as the measure), and the tightest when none fits.
TEST_F(HTIconLabelImageTest, TighteningTakesTheLoosestKerningThatFits)
{
    for (const std::string name : {"Extraordinarily Long Name", "Photographs", "A B C D E F G H"}) {
        auto parameters = build(name, HTIconLocationHomeScreen, false, true);
        GXTextAttributes attributes;
        attributes.font = parameters->font()->gxFont().withNumberSpacing(GXNumberSpacing::Proportional);
        std::vector<double> stepWidths;
        for (float kerning = -0.1f; kerning >= -1.5; kerning = static_cast<float>(double(kerning) - 0.1)) {
            attributes.kerning = kerning;
            attributes.whitespaceKerning = 3 * kerning;
            stepWidths.push_back(std::ceil(GXTextLayout(name, attributes).sizeForWidth(0).width));
        }
        const FNEdgeInsets insets = parameters->textInsets(), language = parameters->fontLanguageInsets();
        for (double available = stepWidths.back() - 3; available < stepWidths.front() + 1; available += 1) {
            double expected = available;
            for (double width : stepWidths)
                if (width <= available) {
                    expected = width;
                    break;
                }
            const FNRect box = FNRect::make(0, 0, available + insets.left + insets.right, 40);
            const FNRect bounds = HTIconLabelImage::rectFromParametersConstrainedToRect(parameters, box);
            EXPECT_EQ(bounds.width() + language.left + language.right, expected) << name << " in " << available;
        }
    }
}

// Measuring an empty text gives a zero rectangle at the top middle; a car label with a focus
// highlight covers the highlight, not only the text, and draws the teal behind it.
TEST_F(HTIconLabelImageTest, MeasuringAndFocusHighlight)
{
    const FNRect box = FNRect::make(10, 20, 80, 30);
    const FNRect empty = HTIconLabelImage::rectFromParametersConstrainedToRect(nullptr, box);
    EXPECT_EQ(empty.origin.x, 50);
    EXPECT_EQ(empty.origin.y, 20);
    EXPECT_EQ(empty.size.width, 0);

    auto plain = build("Maps", HTIconLocationCarDisplay);
    plain->setMaxSize({80, 24});
    auto focused = build("Maps", HTIconLocationCarDisplay, true, true, 1, true);
    focused->setMaxSize({80, 24});
    const FNRect text = HTIconLabelImage::rectFromParametersConstrainedToRect(plain, {{0, 0}, {80, 24}});
    const FNRect highlight = HTIconLabelImage::rectFromParametersConstrainedToRect(focused, {{0, 0}, {80, 24}});
    EXPECT_NEAR(highlight.size.width, text.size.width + 10, 0.01);
    EXPECT_LT(highlight.origin.x, text.origin.x);
    auto image = HTIconLabelImage::checkoutLabelImageForParameters(focused);
    ASSERT_TRUE(image);
    auto shown = HTWriteTestImage(image->PWImage::bitmap(), "label-car-focused");
    ASSERT_TRUE(shown);
    const GXColor corner = shown->pixelAt(int(3 * image->scale()), shown->pixelHeight() / 2);
    EXPECT_NEAR(corner.green, 0.6, 0.05);
    EXPECT_LT(corner.red, 0.1);
    HTIconLabelImage::checkinLabelImage(image);
}

// A label image cannot be made without parameters; a label far wider than any slot, at a scale the
// slots were sized for, is a programming error with the pool's numbers.
TEST_F(HTIconLabelImageTest, MissingParametersAndOversizedSlots)
{
    EXPECT_THROW(HTIconLabelImage::withBitmapScaleOrientation(nullptr, 2, PWImageOrientationUp), FNInternalInconsistencyException);
    auto wide = build(std::string(80, 'W'), HTIconLocationHomeScreen, false, false);
    wide->setMaxSize({2000, 19});
    try {
        HTIconLabelImage::checkoutLabelImageForParameters(wide);
        FAIL() << "an oversized label must not fit a slot";
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_NE(std::string(error.what()).find("not large enough for gray context"), std::string::npos);
    }
    // At a larger scale than the screen's it is drawn outside the pool instead.
    wide->setScale(3);
    auto drawn = HTIconLabelImage::checkoutLabelImageForParameters(wide);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->memoryPoolLabel().empty());
    HTIconLabelImage::checkinLabelImage(drawn);
}

// The shadow strengths are tunable: a light-shadow strength above zero gives dark-text labels a
// shadow too, from the next image drawn on.
TEST_F(HTIconLabelImageTest, ShadowStrengthIsTunable)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings();
    EXPECT_FLOAT_EQ(settings->iconLabelStrengthForStyle(1), 0.3f);
    EXPECT_FLOAT_EQ(settings->iconLabelStrengthForStyle(2), 0);
    EXPECT_FLOAT_EQ(settings->iconLabelStrengthForStyle(3), 0);
    settings->setIconLabelLightShadowStrength(0.5f);
    auto light = build("Notes", HTIconLocationHomeScreen, true, true, 2);
    auto label = HTIconLabelImage::checkoutLabelImageForParameters(light);
    auto shadow = HTIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(label, light);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->parameters()->style(), 2);
    HTIconLabelLegibilityImage::checkinLegibilityImage(shadow);
    HTIconLabelImage::checkinLabelImage(label);
}
