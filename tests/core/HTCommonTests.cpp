#include "applications/HTApplication.h"
#include "audio/AQSystemController.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "support/HTDemoDevice.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<double> componentsOf(const std::shared_ptr<PWColor>& color)
{
    double r = -1, g = -1, b = -1, a = -1;
    EXPECT_TRUE(color->getRedGreenBlueAlpha(&r, &g, &b, &a));
    return {r, g, b, a};
}

void expectNear(const FNRect& actual, const FNRect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << FNStringFromRect(actual);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << FNStringFromRect(actual);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << FNStringFromRect(actual);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << FNStringFromRect(actual);
}

} // namespace

// Only scales above 1 and up to 3 get a suffix, rounded half to even.
TEST(HTCommon, ScaleSuffixForScale)
{
    struct Case {
        float scale;
        const char* suffix;
    } cases[] = {{1.0f, ""}, {0.5f, ""},      {1.5f, "@2x"}, {2.0f, "@2x"}, {2.5f, "@2x"},
                 {2.6f, "@3x"}, {3.0f, "@3x"}, {3.5f, ""},    {kNaN, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(HTScaleSuffixForScale(c.scale), c.suffix) << c.scale;
}

// "@2x" wins over "@3x"; a name with neither, or no name, is 1x.
TEST(HTCommon, ScaleForImageName)
{
    struct Case {
        std::optional<std::string> name;
        float scale;
    } cases[] = {{"Icon-60@2x.png", 2}, {"Icon-60@3x.png", 3}, {"Icon-60.png", 1},
                 {"Icon@3x@2x.png", 2}, {std::nullopt, 1},      {"", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(HTScaleForImageName(c.name), c.scale) << c.name.value_or("(nil)");
}

// Inside the bounds the value stays; past either it slows and never gets a whole range away.
TEST(HTCommon, RubberBandValue)
{
    const float overshoot = 10.0f * (1.0f - 1.0f / 1.11f); // 0.2 of the range past, times 0.55
    struct Case {
        float value;
        float expected;
    } cases[] = {{12, 10 + overshoot}, {-2, -overshoot}, {5, 5}, {10, 10}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HTRubberBandValue(c.value, 0, 10, 10), c.expected) << c.value;
    EXPECT_NEAR(HTRubberBandValue(12, 0, 10, 10), 10.99f, 0.001f);
    EXPECT_LT(HTRubberBandValue(1e4f, 0, 10, 10), 20.0f);
    EXPECT_TRUE(std::isnan(HTRubberBandValue(kNaN, 0, 10, 10)));
}

// The decay is odd in its input, 0 at 0, and approaches but never passes the limit.
TEST(HTCommon, DecayOffsetPair)
{
    const float quarterTurn = std::numbers::pi_v<float> / 2;
    for (float x : {0.1f, 1.0f, 3.0f, 40.0f}) {
        EXPECT_EQ(HTDecayOffsetPair(-x, quarterTurn, 0.25f), -HTDecayOffsetPair(x, quarterTurn, 0.25f)) << x;
        EXPECT_GT(HTDecayOffsetPair(x, quarterTurn, 0.25f), 0.0f);
        EXPECT_LE(HTDecayOffsetPair(x, quarterTurn, 0.25f), quarterTurn);
    }
    EXPECT_EQ(HTDecayOffsetPair(0, quarterTurn, 0.25f), 0.0f);
    EXPECT_FLOAT_EQ(HTDecayOffsetPair(1, quarterTurn, 0.25f), float(std::numbers::pi / 2 * (1 - std::exp(-0.25))));
    EXPECT_EQ(HTDecayOffsetPair(1, -quarterTurn, -0.25f), HTDecayOffsetPair(1, quarterTurn, 0.25f));
}

// Normal blending over RGB and white colours alike; nothing over nothing is clear.
TEST(HTCommon, ComposedColor)
{
    auto rgb = PWColor::colorWithRedGreenBlueAlpha;
    struct Case {
        const char* what;
        std::shared_ptr<PWColor> top, bottom;
        std::vector<double> expected;
    } cases[] = {
        {"opaque red over blue", rgb(1, 0, 0, 1), rgb(0, 0, 1, 1), {1, 0, 0, 1}},
        {"opaque red over grey", rgb(1, 0, 0, 1), PWColor::colorWithWhiteAlpha(0.5, 0.5), {1, 0, 0, 1}},
        {"clear over green", rgb(1, 1, 1, 0), rgb(0, 1, 0, 1), {0, 1, 0, 1}},
        {"half white over black", PWColor::colorWithWhiteAlpha(1, 0.5), rgb(0, 0, 0, 1), {0.5, 0.5, 0.5, 1}},
        {"half red over half blue", rgb(1, 0, 0, 0.5), rgb(0, 0, 1, 0.5), {2.0 / 3, 0, 1.0 / 3, 0.75}},
        {"nothing over blue", nullptr, rgb(0, 0, 1, 1), {0, 0, 1, 1}},
        {"clear over clear", rgb(1, 0, 0, 0), PWColor::colorWithWhiteAlpha(1, 0), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> actual = componentsOf(HTComposedColor(c.top, c.bottom, 0));
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], c.expected[i], 1e-6) << c.what << " component " << i;
    }
}

// Another blend mode is a programming error, reported with its text.
TEST(HTCommon, ComposedColorRefusesOtherBlendModes)
{
    FNLogCapture log;
    try {
        HTComposedColor(PWColor::colorWithWhiteAlpha(1, 1), PWColor::colorWithWhiteAlpha(0, 1), 3);
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_THAT(exception.what(),
                    testing::HasSubstr("HTComposedColor does not support blend mode 3. But you can add it!"));
    }
}

// Progress is clamped to [0, 1], NaN counting as 0, for every component.
TEST(HTCommon, Interpolation)
{
    const FNRect a = FNRect::make(0, 10, 100, 200);
    const FNRect b = FNRect::make(50, -10, 300, 400);
    struct Case {
        float progress;
        FNRect expected;
    } cases[] = {{0.5f, FNRect::make(25, 0, 200, 300)}, {0, a}, {1, b}, {-1, a}, {2, b}, {kNaN, a}};
    for (const Case& c : cases) {
        EXPECT_EQ(HTInterpolatedRect(a, b, c.progress), c.expected) << c.progress;
        EXPECT_EQ(HTInterpolatedPoint(a.origin, b.origin, c.progress), c.expected.origin) << c.progress;
        EXPECT_EQ(HTInterpolatedSize(a.size, b.size, c.progress), c.expected.size) << c.progress;
    }
}

// Each orientation turns the phone's 375 x 667 reference bounds about the origin.
TEST(HTCommon, MainScreenBoundsForInterfaceOrientation)
{
    FNTemporaryDevice device(kDemoPhone);
    struct Case {
        long orientation;
        FNRect expected;
    } cases[] = {
        {1, FNRect::make(0, 0, 375, 667)},      {2, FNRect::make(-375, -667, 375, 667)},
        {3, FNRect::make(-667, 0, 667, 375)},   {4, FNRect::make(0, -375, 667, 375)},
        {0, FNRect::make(0, 0, 375, 667)},      {7, FNRect::make(0, 0, 375, 667)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        expectNear(HTMainScreenBoundsForInterfaceOrientation(c.orientation), c.expected);
    }
}

// The main screen and the car screen count; another screen or none does not.
TEST(HTCommon, IsMainOrCarScreen)
{
    FNTemporaryDevice device;
    auto screens = FNValue::array({
        FNValue::dictionary({{"Identifier", "main"}, {"Width", 375}, {"Height", 667}, {"Scale", 2.0}}),
        FNValue::dictionary({{"Identifier", "car"}, {"Width", 800}, {"Height", 480}, {"Scale", 1.0}}),
    });
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{"Screens", screens}}),
                                                                     "/device.plist", FNPropertyListFormat::XML));
    EXPECT_TRUE(HTIsMainOrCarScreen(PWScreen::mainScreen()));
    EXPECT_TRUE(HTIsMainOrCarScreen(PWScreen::_carScreen()));
    EXPECT_FALSE(HTIsMainOrCarScreen(std::make_shared<PWScreen>("external", FNRect::make(0, 0, 1920, 1080), 1)));
    EXPECT_FALSE(HTIsMainOrCarScreen(nullptr));
}

// Every inset flips its sign, zero included.
TEST(HTCommon, InvertedEdgeInsets)
{
    const FNEdgeInsets inverted = HTInvertedEdgeInsets({1, -2, 0, 3.5});
    EXPECT_EQ(inverted, (FNEdgeInsets{-1, 2, 0, -3.5}));
    EXPECT_TRUE(std::signbit(inverted.bottom));
}

// Only the centre row and column of an image stretch.
TEST(HTCommon, ResizableImageWithCenterCaps)
{
    struct Case {
        FNSize size;
        FNEdgeInsets caps;
    } cases[] = {{{29, 15}, {7, 14, 7, 14}}, {{10, 10}, {4, 4, 4, 4}}, {{1, 1}, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        auto resizable = HTResizableImageWithCenterCaps(PWImage::imageWithSizeScale(c.size, 2));
        EXPECT_EQ(resizable->capInsets(), c.caps) << FNStringFromSize(c.size);
        EXPECT_EQ(resizable->size(), c.size);
    }
    EXPECT_EQ(HTResizableImageWithCenterCaps(nullptr), nullptr);
}

// Strings and objects are equal when both are present and equal, or both absent.
TEST(HTCommon, EqualityHelpers)
{
    struct Case {
        std::optional<std::string> a, b;
        bool equal;
    } strings[] = {{std::nullopt, std::nullopt, true}, {std::nullopt, "", false}, {"", std::nullopt, false},
                   {"a", "a", true},                   {"a", "b", false}};
    for (const Case& c : strings)
        EXPECT_EQ(HTEqualStrings(c.a, c.b), c.equal) << c.a.value_or("(nil)") << " / " << c.b.value_or("(nil)");

    auto grey = PWColor::colorWithWhiteAlpha(0.5, 1);
    EXPECT_TRUE(HTEqualObjects(grey, PWColor::colorWithWhiteAlpha(0.5, 1)));
    EXPECT_FALSE(HTEqualObjects(grey, PWColor::colorWithWhiteAlpha(0.6, 1)));
    EXPECT_FALSE(HTEqualObjects(grey, nullptr));
    EXPECT_FALSE(HTEqualObjects(nullptr, grey));
    EXPECT_TRUE(HTEqualObjects(nullptr, nullptr));

    EXPECT_TRUE(HTEqualBools(2, 1));
    EXPECT_FALSE(HTEqualBools(0, 1));
    EXPECT_FALSE(HTCommonReturnsNo());
}

// The cast gives the object only when it is of the class or derives from it; nothing stays nothing.
TEST(HTCommon, SafeCast)
{
    FNObjectRef color = PWColor::colorWithWhiteAlpha(1, 1);
    EXPECT_EQ(HTSafeCast<PWColor>(color), color);
    EXPECT_EQ(HTSafeCast<FNObject>(color), color);
    EXPECT_EQ(HTSafeCast<PWImage>(color), nullptr);
    EXPECT_EQ(HTSafeCast<PWColor>(FNObjectRef()), nullptr);
    EXPECT_EQ(HTSafeCast<HTApplication>(FNObjectRef()), nullptr);
}

// With both dates the earlier (later) one; with one, that one; with none, none.
TEST(HTCommon, EarlierAndLaterDate)
{
    const FNDate early{100}, late{200};
    struct Case {
        std::optional<FNDate> a, b, earlier, later;
    } cases[] = {{early, late, early, late},
                 {late, early, early, late},
                 {early, std::nullopt, early, early},
                 {std::nullopt, late, late, late},
                 {std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(HTEarlierDate(c.a, c.b), c.earlier);
        EXPECT_EQ(HTLaterDate(c.a, c.b), c.later);
    }
}

// The ringtone and speakerphone questions read the audio system's category and route.
TEST(HTCommon, AudioCategoryAndRoute)
{
    auto audio = AQSystemController::sharedAQSystemController();
    struct Case {
        FNValue category, route;
        bool ringtone, speakerphone;
    } cases[] = {{FNValue(), FNValue(), false, false},         {"Ringtone", "Speaker", true, false},
                 {"PhoneCall", "Speaker", false, true},        {"PhoneCall", "Receiver", false, false},
                 {"Audio/Video", "Speaker", false, false},     {FNValue(1), "Speaker", false, false}};
    for (const Case& c : cases) {
        audio->setAttributeForKey(c.category, AQSystemController_CurrentlyActiveCategoryAttribute);
        audio->setAttributeForKey(c.route, AQController_ActiveAudioRouteAttribute);
        SCOPED_TRACE(c.category.description() + " / " + c.route.description());
        EXPECT_EQ(HTIsRingtoneCategoryActive(), c.ringtone);
        EXPECT_EQ(HTIsSpeakerphoneCallActive(), c.speakerphone);
    }
}

// The system queries answer from the UI services, accessibility and the fixed style.
TEST(HTCommon, SystemQueries)
{
    FNTemporaryDevice device;
    EXPECT_EQ(HTDefaultStatusBarStyle(), 303);
    EXPECT_EQ(HTGraphicsQuality(), 100);
    HTUIServicesDefaults()->setIntegerForKey(10, kHTUIGraphicsQualityKey);
    EXPECT_EQ(HTGraphicsQuality(), 10);
    EXPECT_FALSE(HTReduceMotionEnabled());
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    EXPECT_TRUE(HTReduceMotionEnabled());
    EXPECT_FALSE(HTProximityDetected());
    HTSetProximityDetected(true);
    EXPECT_TRUE(HTProximityDetected());
}

// The library directory is the home's Library/Hearth, made on first use; the file helpers and an
// application's caches path go through the sibling foundation.
TEST(HTCommon, FilesAndDirectories)
{
    FNTemporaryDevice device;
    EXPECT_FALSE(device.exists("/home/Library/Hearth"));
    EXPECT_EQ(HTLibraryDirectoryPath(), "/home/Library/Hearth");
    EXPECT_TRUE(device.exists("/home/Library/Hearth"));

    EXPECT_TRUE(HTEnsureDirectoryExistsAtPath("/home/Library/Hearth/Deep/Er"));
    EXPECT_TRUE(HTModificationDateForPath("/home/Library/Hearth/Deep").has_value());
    EXPECT_FALSE(HTIsSymbolicLinkAtPath("/home/Library/Hearth/Deep"));

    auto notes = std::make_shared<HTApplication>("com.varnel.notes", "/home/Containers/Notes");
    EXPECT_EQ(HTCachesPathForApplication(notes), "/home/Containers/Notes/Library/Caches");
    EXPECT_EQ(HTCachesPathForApplication(std::make_shared<HTApplication>("com.varnel.hearth", "")), "");
    EXPECT_EQ(HTCachesPathForApplication(nullptr), "");
}
