/*
 * Checks composed wallpapers from a stored description through to the installed picture, along
 * with the usage counts, style tables and colour text that go with wallpapers. Descriptions pass
 * through HTComposedWallpaperSpecification, which refuses a wrong version outright but drops
 * single layers it cannot use; what it writes is then read again and compared. The plain tests
 * call the classes directly, while HTComposedWallpaperShellTest boots a device and lets
 * HTWallpaperController build and install, looking at results after runUntilIdle. The last test
 * runs stored inputs from disk through HTComposedWallpaperFailure.
 */
#include "compositing/GXContext.h"
#include "foundation/FNFileIO.h"
#include "wallpaper/HTComposedWallpaperCheck.h"
#include "foundation/FNAssert.h"
#include "foundation/FNPropertyListSerialization.h"
#include "aggregation/AGClient.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTComposedWallpaperBuilder.h"
#include "wallpaper/HTComposedWallpaperSpecification.h"
#include "wallpaper/HTComposedWallpaperSpecificationColorLayer.h"
#include "wallpaper/HTComposedWallpaperSpecificationImageLayer.h"
#include "wallpaper/HTComposedWallpaperSpecificationLayer.h"
#include "wallpaper/HTWallpaperBackdrop.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyle.h"
#include "wallpaper/HTWallpaperTallyLogger.h"
#include "wallpaper/PWColor+HTWallpaper.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds the dictionary of a colour layer around any value, malformed ones included, so the
// reader's refusals can be tried too.
FNValue colorLayer(FNValue value, std::optional<std::string> model = std::nullopt)
{
    FNValue layer = FNValue::dictionary({{"type", "color"}, {"value", std::move(value)}});
    // Without a model the key is left out, not set to null, so the reader meets a layer that names
    // no model.
    if (model)
        layer.mutableDictionary()["colorModel"] = *model;
    return layer;
}

FNValue rgb(double r, double g, double b)
{
    return FNValue::dictionary({{"red", r}, {"green", g}, {"blue", b}});
}

} // namespace

// Versions other than 1 are invalid; a missing layer list means no layers.
TEST(HTComposedWallpaperSpecification, VersionsAndMissingLayers)
{
    EXPECT_FALSE(HTComposedWallpaperSpecification::withPropertyList(FNValue::dictionary({{"version", 2}})));
    // The type counts as well as the number: the text "1" is refused where the integer 1 is
    // accepted below.
    EXPECT_FALSE(HTComposedWallpaperSpecification::withPropertyList(FNValue::dictionary({{"version", "1"}})));
    // The top level has to be a dictionary; an array gives null and does not throw.
    EXPECT_FALSE(HTComposedWallpaperSpecification::withPropertyList(FNValue::array()));
    auto empty = HTComposedWallpaperSpecification::withPropertyList(FNValue::dictionary({{"version", 1}}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->layers().empty());
    EXPECT_FALSE(HTComposedWallpaperSpecification::withPropertyListData(FNData{'n', 'o', 'p', 'e'}));
    // Asked directly for a layer from a dictionary with no type, the factory throws. Unusable
    // entries inside a specification's list are dropped quietly instead, as
    // ImageLayersAndRoundTrip shows.
    EXPECT_THROW(HTComposedWallpaperSpecificationLayer::withLayerDictionary(FNValue::dictionary()),
                 FNInternalInconsistencyException);
}

// Which colour layers survive: only "RGB" or no model; HSB only when an RGB key is missing.
TEST(HTComposedWallpaperSpecification, ColourLayers)
{
    struct Case {
        FNValue layer;
        bool kept;
        GXColor color;
    };
    // The mixed case tells the two models apart by blue: its RGB keys give {0, 1, 0}, while hue
    // 0.5 at full saturation and brightness would give cyan, {0, 1, 1}. It also shows that the
    // text "1" is read as a channel number. Red alone, with no HSB keys to fall back on, loses the
    // layer.
    const Case cases[] = {
        {colorLayer(rgb(1, 0, 0)), true, {1, 0, 0, 1}},
        {colorLayer(rgb(1, 0, 0), "RGB"), true, {1, 0, 0, 1}},
        {colorLayer(rgb(1, 0, 0), "HSB"), false, {}},
        {colorLayer(FNValue::dictionary({{"hue", 0.0}, {"saturation", 1.0}, {"brightness", 1.0}})), true, {1, 0, 0, 1}},
        {colorLayer(FNValue::dictionary({{"red", 0.0}, {"green", "1"}, {"blue", 0.0}, {"hue", 0.5}, {"saturation", 1.0},
                                         {"brightness", 1.0}})),
         true, {0, 1, 0, 1}},
        {colorLayer(FNValue::dictionary({{"red", 1.0}})), false, {}},
        {colorLayer(FNValue("red")), false, {}},
    };
    for (const Case& c : cases) {
        // Each layer is read as part of a whole specification, so a refused one shows as an empty
        // list in a specification that is itself still valid.
        auto spec = HTComposedWallpaperSpecification::withPropertyList(
            FNValue::dictionary({{"version", 1}, {"layers", FNValue::array({c.layer})}}));
        ASSERT_TRUE(spec);
        // This has to stop the test on a mismatch, since the code below takes layers()[0].
        ASSERT_EQ(spec->layers().size(), c.kept ? 1u : 0u);
        if (!c.kept)
            continue;
        auto layer = std::dynamic_pointer_cast<HTComposedWallpaperSpecificationColorLayer>(spec->layers()[0]);
        ASSERT_TRUE(layer);
        EXPECT_EQ(HTGXColorFromColor(layer->color()), c.color);
    }
}

// Sizing: only the exact "fit" and "center" pick those modes; bad URLs drop the layer; a written
// specification reads back with the same layers, an HSB colour written as RGB.
TEST(HTComposedWallpaperSpecification, ImageLayersAndRoundTrip)
{
    // A null value leaves the "sizing" key out, so FNValue() in the loop below stands for a layer
    // with no sizing at all.
    auto sizing = [](FNValue value) {
        FNValue layer = FNValue::dictionary({{"URL", "file:///a.png"}});
        if (!value.isNull())
            layer.mutableDictionary()["sizing"] = value;
        return HTComposedWallpaperSpecificationImageLayer::sizingModeForLayerDictionary(layer);
    };
    EXPECT_EQ(sizing("fit"), 1);
    EXPECT_EQ(sizing("center"), 2);
    // Wrong case, a number and a missing key all fall back to mode 0, the one written out as
    // "fill".
    for (const FNValue& other : {FNValue("fill"), FNValue("FIT"), FNValue(3), FNValue()})
        EXPECT_EQ(sizing(other), 0);
    EXPECT_FALSE(HTComposedWallpaperSpecificationImageLayer::imageURLForLayerDictionary(
        FNValue::dictionary({{"URL", "not a url"}})));
    EXPECT_FALSE(HTComposedWallpaperSpecificationImageLayer::imageURLForLayerDictionary(FNValue::dictionary({{"URL", 4}})));

    // Five entries, of which the colour and the two images survive; the unknown type "video" and
    // the bare number are skipped without spoiling the rest. Order is kept, so the fifth entry
    // becomes layers[2].
    const FNValue list = FNValue::dictionary(
        {{"version", 1},
         {"layers", FNValue::array({colorLayer(FNValue::dictionary({{"hue", 0.0}, {"saturation", 1.0}, {"brightness", 1.0}})),
                                    FNValue::dictionary({{"type", "image"}, {"URL", "file:///a.png"}, {"sizing", "fit"}}),
                                    FNValue::dictionary({{"type", "video"}}), FNValue(3),
                                    FNValue::dictionary({{"type", "image"}, {"URL", "file:///a.png"}})})}});
    auto spec = HTComposedWallpaperSpecification::withPropertyList(list);
    ASSERT_EQ(spec->layers().size(), 3u);
    // Both images name the same file, and the asset URLs hold it once.
    EXPECT_EQ(spec->allAssetURLs().size(), 1u);
    const FNValue written = spec->propertyListRepresentation();
    EXPECT_EQ(written["layers"][0]["colorModel"].stringValue(), "RGB");
    EXPECT_DOUBLE_EQ(written["layers"][0]["value"]["red"].doubleValue(), 1);
    // The last image had no sizing; writing makes the default explicit.
    EXPECT_EQ(written["layers"][2]["sizing"].stringValue(), "fill");
    // Going through binary data covers withPropertyListData as well, and isEqual then compares two
    // separate objects by their contents.
    auto data = FNPropertyListSerialization::dataWithPropertyList(written, FNPropertyListFormat::Binary);
    auto again = HTComposedWallpaperSpecification::withPropertyListData(*data);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEqual(spec.get()));
}

// The drawn sizes of the sizing table.
TEST(HTComposedWallpaperBuilder, DrawnSizes)
{
    const FNSize bounds{320, 568};
    // Mode 0 takes the larger of the two scales so the bounds are covered: 320/1000 = 0.32 and
    // 568/500 = 1.136, so the width grows to 1136 and overflows. Mode 1 takes the smaller, 0.32,
    // and gives 320 by 160.
    EXPECT_EQ(HTComposedWallpaperBuilder::drawnSizeForImageSizeInBoundsSizingMode({1000, 500}, bounds, 0), (FNSize{1136, 568}));
    EXPECT_EQ(HTComposedWallpaperBuilder::drawnSizeForImageSizeInBoundsSizingMode({1000, 500}, bounds, 1), (FNSize{320, 160}));
    // For a tall image the width decides instead: 320/500 = 0.64 beats 568/1000 = 0.568. Mode 1
    // then uses 0.568, which makes the width 284.
    EXPECT_EQ(HTComposedWallpaperBuilder::drawnSizeForImageSizeInBoundsSizingMode({500, 1000}, bounds, 0), (FNSize{320, 640}));
    EXPECT_EQ(HTComposedWallpaperBuilder::drawnSizeForImageSizeInBoundsSizingMode({500, 1000}, bounds, 1), (FNSize{284, 568}));
    // Mode 2 keeps the image's own size, even when it is far smaller than the bounds.
    EXPECT_EQ(HTComposedWallpaperBuilder::drawnSizeForImageSizeInBoundsSizingMode({50, 10}, bounds, 2), (FNSize{50, 10}));
}

// The usage counts of the example: a still named "17" on both, then the home location alone.
TEST(HTWallpaperTallyLogger, ReportsAndClearsByLocation)
{
    HTWallpaperTallyLogger logger;
    // Saving before any update must report no keys at all, rather than a set of zeros.
    logger.saveWallpaperTallyCurrentValues();
    EXPECT_TRUE(AGClientScalars().empty()) << "nothing is set yet";
    // The first argument is a mask of locations: 3 covers lock and home together, and the 2 used
    // below is home alone.
    logger.updateWallpaperTallyKeysForLocationsWithHasVideoHasProceduralName(3, false, false, "17");
    EXPECT_EQ(logger.lockscreenWallpaperType(), 3);
    EXPECT_EQ(logger.homescreenWallpaperIdentifier(), 17);
    EXPECT_EQ(logger.flickerWallpaperEnabled(), 0);
    EXPECT_EQ(logger.sharedWallpaper(), 1);
    // The lock screen's values have to survive a home-only update. The video flag turns the home
    // type from 3 to 4, "beach" is not a number and so gives identifier 0, and the wallpaper no
    // longer counts as shared.
    logger.updateWallpaperTallyKeysForLocationsWithHasVideoHasProceduralName(2, true, false, "beach");
    EXPECT_EQ(logger.lockscreenWallpaperType(), 3);
    EXPECT_EQ(logger.lockscreenWallpaperIdentifier(), 17);
    EXPECT_EQ(logger.homescreenWallpaperType(), 4);
    EXPECT_EQ(logger.homescreenWallpaperIdentifier(), 0);
    EXPECT_EQ(logger.sharedWallpaper(), 0);
    logger.saveWallpaperTallyCurrentValues();
    // The whole map is compared, so an extra key would fail too. Once set, a value of 0 is
    // reported like any other.
    const std::map<std::string, std::int64_t> reported = {
        {"com.varnel.hearth.wallpaper.lockscreen.type", 3},     {"com.varnel.hearth.wallpaper.lockscreen.identifier", 17},
        {"com.varnel.hearth.wallpaper.homescreen.type", 4},     {"com.varnel.hearth.wallpaper.homescreen.identifier", 0},
        {"com.varnel.hearth.flickerwallpaper.enabled", 0},      {"com.varnel.hearth.wallpaper.shared", 0}};
    EXPECT_EQ(AGClientScalars(), reported);
}

// The two style tables and their edges.
TEST(HTWallpaperStyle, TablesAndMappings)
{
    EXPECT_EQ(HTStringFromWallpaperStyle(13), "MediumTintedBlur");
    EXPECT_FALSE(HTStringFromWallpaperStyle(32));
    EXPECT_EQ(HTWallpaperStyleBaseStyle(13), 13);
    EXPECT_EQ(HTWallpaperStyleBaseStyle(14), 8);
    // A number outside the named styles comes back unchanged as its own base, while 14 reduces to
    // 8.
    EXPECT_EQ(HTWallpaperStyleBaseStyle(40), 40);
    EXPECT_TRUE(HTWallpaperStyleIsBlurred(24));
    EXPECT_FALSE(HTWallpaperStyleIncludesTint(13));
    EXPECT_EQ(HTWallpaperStyleForAppBackgroundStyle(6), 13);
    EXPECT_EQ(HTWallpaperStyleForAppBackgroundStyle(9), 1);
    // The two mappings are not inverses: background style 6 gives wallpaper style 13, but 13 gives
    // 0 on the way back, and it is 10 that gives 6.
    EXPECT_EQ(HTAppBackgroundStyleForWallpaperStyle(13), 0u);
    EXPECT_EQ(HTAppBackgroundStyleForWallpaperStyle(10), 6u);
    EXPECT_EQ(HTAppBackgroundStyleForWallpaperStyle(40), 0u);
    // The state holds the start style, the end style and the fraction between them. At fraction 0
    // style 14 still counts and asks for suspension; at 1 the change to style 0 is complete and
    // nothing is asked.
    EXPECT_TRUE(HTWallpaperStyleTransitionStateNeedsMotionEffectSuspension({14, 0, 0}));
    EXPECT_FALSE(HTWallpaperStyleTransitionStateNeedsMotionEffectSuspension({14, 0, 1}));
    EXPECT_EQ(HTStringFromWallpaperStyleTransitionState({3, 8, 0.5f}), "Blur -> DarkBlurOnly (0.50)");
    const auto params = HTWallpaperBackdropParametersForStyle(27, PWColor::colorWithWhiteAlpha(1, 1));
    EXPECT_EQ(params.backdropStyle, 2020);
    EXPECT_EQ(params.stackingLevel, _PWBackdropViewSettingsStackingLevelLow);
    EXPECT_EQ(params.nearWhite, 1);
}

// Colours written as text read back to the same channels, small ones with a leading zero.
TEST(HTWallpaperColorText, RoundTrip)
{
    auto color = PWColor::colorWithRedGreenBlueAlpha(10 / 255.0, 128 / 255.0, 1, 1);
    EXPECT_EQ(ht_RGBHexString(color), "#0A80FF");
    // A doubled "#" is accepted. The result is compared as text again, which avoids comparing
    // floating-point channels.
    auto back = ht_colorWithRGBHexString("##0A80FF");
    ASSERT_TRUE(back);
    EXPECT_EQ(ht_RGBHexString(back), "#0A80FF");
    EXPECT_FALSE(ht_colorWithRGBHexString("#zz"));
}

namespace {
class HTComposedWallpaperShellTest : public HTShellTestCase {};
} // namespace

// An override paints its layers and installs the picture for both variants; the same object
// again builds nothing; an equal new one builds again. A missing asset leaves its layer unpainted.
TEST_F(HTComposedWallpaperShellTest, OverrideBuildsAndInstalls)
{
    boot();
    runUntilIdle();
    auto controller = HTWallpaperController::sharedInstance();
    // A small blue square, written below to the device path that the image layer's file URL names.
    GXContext asset({10, 10}, 1, true);
    asset.fill({0, 0, 1, 1});
    const FNData png = asset.image()->pngData();
    device_.write("/home/asset.png", std::string(png.begin(), png.end()));
    // Layers are painted in list order: red over everything, then the blue square centred at its
    // own size. The missing image comes last, so anything painted in its place would cover the
    // other two.
    auto spec = HTComposedWallpaperSpecification::specificationWithLayers(
        {HTComposedWallpaperSpecificationColorLayer::layerWithColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1)),
         HTComposedWallpaperSpecificationImageLayer::layerWithImageURLSizingMode("file:///home/asset.png", 2),
         HTComposedWallpaperSpecificationImageLayer::layerWithImageURLSizingMode("file:///home/missing.png", 0)});
    // Both calls come before the shell runs, and together they may cause one build.
    controller->setOverriddenComposedWallpaperSpecification(spec);
    controller->setOverriddenComposedWallpaperSpecification(spec);
    runUntilIdle();
    EXPECT_EQ(controller->composedWallpaperBuildCountForTesting(), 1u);
    auto configuration = controller->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(1);
    EXPECT_EQ(configuration->wallpaperOptions()->name(), "SharedComposedWallpaper");
    ASSERT_TRUE(controller->sharedWallpaperView());
    auto picture = controller->sharedWallpaperView()->displayedImage();
    // Near the corner the small centred square does not reach, so the red layer shows.
    EXPECT_EQ(picture->pixelAt(2, 2), (GXColor{1, 0, 0, 1}));
    const FNSize size = picture->size();
    // The size is in points but pixelAt counts pixels. At two pixels to a point, a 320 by 568
    // picture has its middle at pixel (320, 568), so the size itself serves as the coordinates.
    const GXColor middle = picture->pixelAt(static_cast<int>(size.width), static_cast<int>(size.height));
    EXPECT_NEAR(middle.blue, 1, 0.01);
    EXPECT_TRUE(device_.exists("/home/Library/Hearth/LockBackground.png"));

    // Reading the written form back gives a new object with equal layers, so the second build
    // shows that the controller goes by identity and not by contents.
    controller->setOverriddenComposedWallpaperSpecification(HTComposedWallpaperSpecification::withPropertyList(
        spec->propertyListRepresentation()));
    runUntilIdle();
    EXPECT_EQ(controller->composedWallpaperBuildCountForTesting(), 2u);
}

// Every committed fuzz input passes the reader's check.
TEST(HTComposedWallpaperSpecification, FuzzCorpusPassesTheCheck)
{
    const std::filesystem::path corpus = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_composed_wallpaper";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        // Read from the host's file system, not from a simulated device's.
        auto data = FNDataWithContentsOfFileAtHostPath(entry.path().string());
        ASSERT_TRUE(data);
        // An input the reader refuses also gives an empty string and passes; a failure means that
        // an accepted one did not survive its round trip.
        EXPECT_EQ(HTComposedWallpaperFailure(*data), "") << entry.path();
        ++inputs;
    }
    // Keeps an empty corpus directory from passing with nothing checked.
    EXPECT_GT(inputs, 0);
}
