/*
 * Sends wallpaper requests as entitled or plain daemons and checks the replies against the shared
 * wallpaper controller, its configurations, rendered screens and files on disk. Set requests take
 * a mask of variants, 1 for the lock screen and 2 for the home screen, while read requests and
 * configuration() take an index, 0 for lock and 1 for home. Most set replies hold a result and a
 * separate done flag, so 0 with false means answered but nothing set. The second fixture adds
 * procedural and video wallpapers, which stand over the still picture and must survive a reload or
 * a reboot.
 */
#include "services/HTMachServicesTestCase.h"

#include "compositing/GXContext.h"
#include "core/HTCommon.h"
#include "compositing/GXImageArchiver.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "ports/MPPort.h"
#include "services/HTMachServices.h"
#include "support/HTTestImages.h"
#include "surfaces/SFSurface.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

constexpr const char* kWallpaperSuspensionEntitlement = "com.varnel.hearth.wallpaperAnimationSuspension";
// The three channels differ and green is strong, so the tests can recognise this colour by its
// green value alone.
const GXColor kRequestedWallpaperColor{0.1, 0.7, 0.4, 1};

// The sending helpers let pending work run before they return, so a test may read the controller
// straight away. Without a reply they give -1, which matches no expected result.
class HTMachWallpaperRequestsTest : public HTMachServicesTestCase {
protected:
    // _HTXXSetWallpaperImage with the archive for the variants, options named "Request": the
    // result and the output flag.
    std::pair<int, bool> setImage(const FNData& archive, std::uint8_t variants)
    {
        // The order of the arguments is the message's layout. ArchivedPictureBecomesTheWallpaper
        // reads several of them back by position: 0.5 as word 0, 1.25 as word 1, 300 as word 4,
        // 600 as word 5 and the first flag after the floats as word 6. Change a value here and the
        // expectations there must follow.
        auto reply = call(kHTMainServiceName,
                          MPRequestBuilder(2000097).outOfLine(archive).uint8(variants).float32(0.5f).float32(1.25f).float32(1).float32(2)
                              .float32(300).float32(600).uint8(1).uint8(1).uint8(0).float64(0).string("Request").build(),
                          daemon("com.varnel.settings"));
        EXPECT_TRUE(reply);
        runUntilIdle();
        return reply ? std::pair{reply->result(), reply->word(0) != 0} : std::pair{-1, false};
    }
    // Only a send right travels in the message; the caller keeps the port itself. The helper
    // stores no reference to it, so the test decides when the port dies and with it the
    // suspension.
    int suspend(const std::shared_ptr<GWAuditToken>& from, const std::string& reason, const std::shared_ptr<MPPort>& port)
    {
        auto reply = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000009).string(reason).port(port->makeSendRight()).build(), from);
        EXPECT_TRUE(reply);
        runUntilIdle();
        return reply ? reply->result() : -1;
    }
    // The picture is one flat colour, so a sample gives the same value however the wallpaper is
    // scaled or cropped.
    static FNData pictureArchive(const GXColor& color = kRequestedWallpaperColor)
    {
        GXContext context(FNSize{32, 48}, 2, true);
        context.fill(color);
        return GXImageArchiver::archivedDataWithImage(context.image());
    }
    // Hands out the manager's shared pointer, so comparing two results compares object identity.
    // The tests use that to show that a request left a variant untouched.
    static std::shared_ptr<HTFWallpaperConfiguration> configuration(int variant)
    {
        return HTWallpaperController::sharedInstance()->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(variant);
    }
    // This is also false when there is no active wallpaper view, so a test has to see true first
    // before a later false can mean a suspension.
    static bool animating()
    {
        auto view = HTWallpaperController::sharedInstance()->_activeWallpaperView();
        return view && view->wallpaperAnimationEnabled();
    }
};

// An archived picture becomes the home-screen wallpaper with the request's options, and the
// options read back; a damaged or foreign archive logs and leaves the wallpaper as it was.
TEST_F(HTMachWallpaperRequestsTest, ArchivedPictureBecomesTheWallpaper)
{
    auto before = configuration(0);
    EXPECT_EQ(setImage(pictureArchive(), 2), (std::pair{0, true}));
    auto home = configuration(1);
    ASSERT_TRUE(home && home->wallpaperImage());
    EXPECT_NEAR(home->wallpaperImage()->pixelAt(4, 4).green, kRequestedWallpaperColor.green, 0.01);
    EXPECT_EQ(home->wallpaperOptions()->name(), "Request");
    EXPECT_EQ(configuration(0), before) << "only the home screen was asked for";
    auto screenImage = HTRenderScreenToTestImage("wallpaper-request-home", 1);
    ASSERT_TRUE(screenImage);
    // Samples near the left edge at half height. The tolerance is wider than for the stored image,
    // 0.15 against 0.01, because this pixel comes from a whole rendered screen.
    EXPECT_NEAR(screenImage->pixelAt(6, screenImage->pixelHeight() / 2).green, kRequestedWallpaperColor.green, 0.15);

    // The 1 here is an index and means the home screen, although the same number in a set
    // request's mask means the lock screen.
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000101).uint8(1).build(), daemon("com.varnel.settings"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    // Floats travel in the reply as their raw 32-bit patterns, so the word is reinterpreted; a
    // numeric conversion would turn the bits of 0.5 into a huge number.
    auto asFloat = [&](std::size_t word) { return std::bit_cast<float>(reply->word(word)); };
    EXPECT_FLOAT_EQ(asFloat(0), 0.5f);
    EXPECT_FLOAT_EQ(asFloat(1), 1.25f);
    EXPECT_FLOAT_EQ(asFloat(4), 300);
    EXPECT_FLOAT_EQ(asFloat(5), 600);
    EXPECT_EQ(reply->word(6), 1u);

    FNLogCapture log;
    // The two bad archives fail at different stages. Half an archive cannot be read at all, while
    // the foreign one is a well-formed property list whose class is not an image, so each must log
    // its own message.
    FNData damaged = pictureArchive();
    damaged.resize(damaged.size() / 2);
    FNData foreign = FNPropertyListSerialization::dataWithPropertyList(
                         FNValue::dictionary({{"$class", "FNURL"}, {"scale", 1.0}, {"pixels", FNData{1, 2}}}), FNPropertyListFormat::Binary)
                         .value_or(FNData());
    for (const FNData& bad : {damaged, foreign}) {
        // The mask 3 asks for both screens, and the result is 0 even on failure, so only the flag
        // and the unchanged configuration show that nothing was set.
        EXPECT_EQ(setImage(bad, 3), (std::pair{0, false}));
        EXPECT_EQ(configuration(1), home);
    }
    EXPECT_TRUE(log.contains("Error unarchiving wallpaper image: not an archive"));
    EXPECT_TRUE(log.contains("Error unarchiving wallpaper image: class FNURL is not an image class"));
    EXPECT_EQ(setImage(FNData(), 3), (std::pair{0, false}));
}

// The home screen's labels follow the wallpaper's legibility: dark over a pale picture, light
// over a dark one.
TEST_F(HTMachWallpaperRequestsTest, LabelsTakeTheWallpapersLegibility)
{
    auto icons = HTIconController::sharedInstance();
    EXPECT_TRUE(icons->legibilitySettings()) << "the booted wallpaper's legibility reached the icons";
    auto icon = icons->model()->leafIconForIdentifier("com.varnel.Mailer");
    ASSERT_TRUE(icon);
    // The label's bounds are converted out of its own view because the rectangle is used on the
    // rendered screen. An icon without a mapped view or label gives an empty rectangle, which the
    // width assertion below catches before any lightness is measured.
    auto labelRect = [&] {
        auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        return view && view->labelView() ? view->labelView()->convertRectToView(view->labelView()->bounds(), nullptr) : FNRect{};
    };
    struct Case {
        const char* picture;
        GXColor wallpaper;
        bool darkText;
    };
    for (const Case& c : {Case{"home-labels-pale-wallpaper", {0.95, 0.95, 0.92, 1}, true},
                          Case{"home-labels-dark-wallpaper", {0.08, 0.1, 0.2, 1}, false}}) {
        EXPECT_EQ(setImage(pictureArchive(c.wallpaper), 2), (std::pair{0, true}));
        runUntilIdle();
        auto screen = HTRenderScreenToTestImage(c.picture, 1);
        ASSERT_TRUE(screen);
        const FNRect label = labelRect();
        ASSERT_GT(label.size.width, 0) << c.picture;
        // The extreme lightness inside the label is what tells text from background. Over the pale
        // picture, with channels of 0.92 and up, only dark text can bring the darkest value under
        // 0.35; over the dark one, whose strongest channel is 0.2, only light text can lift the
        // lightest above 0.8.
        if (c.darkText)
            EXPECT_LT(HTDarkestLightnessInRect(*screen, label), 0.35) << c.picture;
        else
            EXPECT_GT(HTLightestLightnessInRect(*screen, label), 0.8) << c.picture;
    }
}

// A picture drawn in a shared surface becomes the lock-screen wallpaper at the screen's scale; a
// right that names no surface, or one already gone, sets nothing and is still answered 0.
TEST_F(HTMachWallpaperRequestsTest, SharedSurfaceBecomesTheWallpaper)
{
    auto setSurface = [&](std::shared_ptr<MPSendRight> right, std::uint8_t variants = 1) {
        auto reply = call(kHTMainServiceName,
                          MPRequestBuilder(2000098).port(std::move(right)).uint8(variants).float32(0).float32(1).float32(0).float32(0)
                              .float32(0).float32(0).uint8(0).uint8(1).uint8(0).float64(0).string("Surface").build(),
                          daemon("com.varnel.photos"));
        EXPECT_TRUE(reply);
        runUntilIdle();
        return reply ? std::pair{reply->result(), reply->word(0) != 0} : std::pair{-1, false};
    };
    auto surface = SFSurface::surfaceWithPixelSize(40, 60);
    // Drawing in place puts the colour into the surface's own pixels, which are what the send
    // right gives access to.
    GXContext(surface->drawingImage(), GXContext::InPlace{}).fill(kRequestedWallpaperColor);
    auto home = configuration(1);
    EXPECT_EQ(setSurface(surface->createMachPort()), (std::pair{0, true}));
    auto lock = configuration(0);
    ASSERT_TRUE(lock && lock->wallpaperImage());
    // The surface is made from a pixel size alone, so the scale has to come from the screen.
    EXPECT_EQ(lock->wallpaperImage()->scale(), HTScreenScaleOrOne());
    EXPECT_NEAR(lock->wallpaperImage()->pixelAt(10, 10).green, kRequestedWallpaperColor.green, 0.01);
    EXPECT_EQ(lock->wallpaperOptions()->name(), "Surface");
    EXPECT_EQ(configuration(1), home) << "only the lock screen was asked for";

    // On the home screen too, the right way up: the band drawn at the surface's top shows at the
    // screen's top.
    {
        GXContext context(surface->drawingImage(), GXContext::InPlace{});
        // The band covers rows 0 to 20 of 60, the top third. The samples below at 1/8 and 3/4 of
        // the screen's height fall on either side of its edge, so an upside-down picture would
        // fail both.
        context.fillRect(FNRect::make(0, 0, 40, 20), {0.9, 0.1, 0.1, 1});
    }
    EXPECT_EQ(setSurface(surface->createMachPort(), 2), (std::pair{0, true}));
    auto screenImage = HTRenderScreenToTestImage("wallpaper-request-surface-home", 1);
    ASSERT_TRUE(screenImage);
    EXPECT_NEAR(screenImage->pixelAt(6, screenImage->pixelHeight() / 8).red, 0.9, 0.15);
    EXPECT_NEAR(screenImage->pixelAt(6, screenImage->pixelHeight() * 3 / 4).green, kRequestedWallpaperColor.green, 0.15);
    EXPECT_EQ(configuration(0), lock);

    // This is a real send right, but to an ordinary port, so it gets as far as the surface lookup
    // and finds nothing there.
    auto stranger = MPPort::make();
    EXPECT_EQ(setSurface(stranger->makeSendRight()), (std::pair{0, false}));
    // The right has to be made while the surface exists and the surface dropped afterwards; that
    // order gives a right that outlives what it names.
    auto right = surface->createMachPort();
    surface.reset();
    EXPECT_EQ(setSurface(right), (std::pair{0, false}));
    EXPECT_EQ(configuration(0), lock);
}

// Two clients' suspensions with different reasons keep the wallpaper still until both ports have
// died; an unentitled caller is refused.
TEST_F(HTMachWallpaperRequestsTest, SuspensionsHoldUntilEveryPortDies)
{
    auto peer = daemon("com.varnel.camera", {kWallpaperSuspensionEntitlement});
    auto other = daemon("com.varnel.photos", {kWallpaperSuspensionEntitlement});
    ASSERT_TRUE(animating());
    auto first = MPPort::make();
    auto second = MPPort::make();
    EXPECT_EQ(suspend(peer, "camera", first), 0);
    EXPECT_EQ(suspend(other, "photos", second), 0);
    EXPECT_FALSE(animating());
    // Dropping the test's pointer is what ends the port. The wallpaper reacts while pending work
    // runs, so the state is read only after that.
    first.reset();
    runUntilIdle();
    EXPECT_FALSE(animating()) << "the second still holds it";
    second.reset();
    runUntilIdle();
    EXPECT_TRUE(animating());

    auto refused = MPPort::make();
    FNLogCapture log;
    // The refused caller differs from the two above in lacking the entitlement. The animation is
    // checked again afterwards, since a refusal must not leave a suspension behind.
    EXPECT_EQ(suspend(daemon("com.varnel.plain"), "plain", refused), 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.wallpaperAnimationSuspension required to use "
                             "_HTXXAddWallpaperAnimationSuspensionAssertion"));
    EXPECT_TRUE(animating());
}

// A variant change needs its entitlement; a variant past the home screen answers done with NO.
TEST_F(HTMachWallpaperRequestsTest, VariantChangesOnlyToAKnownVariant)
{
    auto entitled = daemon("com.varnel.variant", {"com.varnel.hearth.setWallpaperVariant"});
    auto wallpaper = HTWallpaperController::sharedInstance();
    // The shown variant is 0 or 1, so 1 - shown is always the other one, and 2 is the first index
    // past the home screen.
    const int shown = wallpaper->variant();
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000102).uint8(2).build(), entitled);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_EQ(reply->word(0), 0u);
    EXPECT_EQ(wallpaper->variant(), shown);
    // Asks for the same change as the last request below, so the entitlement alone decides between
    // 5 and success.
    reply = call(kHTMainServiceName, MPRequestBuilder(2000102).uint8(1 - shown).build(), daemon("com.varnel.plain"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 5);
    reply = call(kHTMainServiceName, MPRequestBuilder(2000102).uint8(1 - shown).build(), entitled);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->word(0), 1u);
    EXPECT_EQ(wallpaper->variant(), 1 - shown);
}

// A variant's legibility settings come back archived with their style; a variant without any
// answers 0 with zero bytes.
TEST_F(HTMachWallpaperRequestsTest, LegibilitySettingsOfAVariant)
{
    auto peer = daemon("com.varnel.settings");
    // The expected style comes straight from the controller, so the test holds whatever wallpaper
    // was booted.
    auto settings = HTWallpaperController::sharedInstance()->legibilitySettingsForVariant(1);
    ASSERT_TRUE(settings);
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000103).uint8(1).build(), peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    auto archive = FNPropertyListSerialization::propertyListWithData(reply->data());
    ASSERT_TRUE(archive);
    EXPECT_EQ((*archive)["$class"], FNValue("_PWLegibilitySettings"));
    EXPECT_EQ((*archive)["style"].integerValue(), settings->style());
    EXPECT_EQ((*archive)["contentColor"].count(), 4u);
    // Having no settings is not an error here: the result stays 0, and a client has to look at the
    // length of the data.
    reply = call(kHTMainServiceName, MPRequestBuilder(2000103).uint8(2).build(), peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_TRUE(reply->data().empty());
}

// A preview comes back archived at the width asked for and the screen's scale, showing the home
// screen; a width of 0, or one beyond any picture, gets an archive that holds no image and 0.
TEST_F(HTMachWallpaperRequestsTest, PreviewsAreScaledToTheWidthAskedFor)
{
    auto peer = daemon("com.varnel.settings");
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000087).float64(120).build(), peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    auto preview = GXImageArchiver::unarchivedImageWithData(reply->data());
    ASSERT_TRUE(preview);
    // The width is in points, with half a point of slack for rounding; the scale is checked
    // separately, so a picture of 120 pixels at a higher scale would not pass.
    EXPECT_NEAR(preview->size().width, 120, 0.5);
    EXPECT_EQ(preview->scale(), HTScreenScaleOrOne());
    ASSERT_TRUE(HTWriteTestImage(preview, "wallpaper-request-home-preview"));
    // A width that gives no picture answers an archive that holds none.
    for (double width : {0.0, -5.0, 1e9, std::nan("")}) {
        reply = call(kHTMainServiceName, MPRequestBuilder(2000087).float64(width).build(), peer);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0) << width;
        std::string error;
        EXPECT_EQ(GXImageArchiver::unarchivedImageWithData(reply->data(), &error), nullptr) << width;
        // The message separates a readable archive without an image from damaged data, which is
        // reported as "not an archive".
        EXPECT_EQ(error, "the archive holds no image") << width;
    }
    reply = call(kHTMainServiceName, MPRequestBuilder(2000088).float64(80).build(), peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
}

} // namespace

namespace {

// Inherits the picture fixture for configuration(), since these wallpapers are judged by what they
// cover and by what is left once they are removed.
class HTMachLiveWallpaperRequestsTest : public HTMachWallpaperRequestsTest {
protected:
    int setProcedural(const std::string& identifier, std::uint8_t variants, const FNValue& options)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000096).string(identifier).uint8(variants).propertyList(options).build(),
                          daemon("com.varnel.settings"));
        EXPECT_TRUE(reply);
        runUntilIdle();
        return reply ? reply->result() : -1;
    }
    // _HTXXSetWallpaperVideo: the result and the output flag.
    std::pair<int, bool> setVideo(const std::string& path, bool crop, FNRect rect)
    {
        // The rectangle is sent whether or not cropping is on, in fractions of the picture. It is
        // narrowed to 32-bit floats, yet the tests can compare it exactly because values such as
        // 0.25, 0.5 and 0.75 have exact binary forms.
        auto reply = call(kHTMainServiceName,
                          MPRequestBuilder(2000099).string(path).uint8(crop).float32(float(rect.origin.x)).float32(float(rect.origin.y))
                              .float32(float(rect.size.width)).float32(float(rect.size.height)).build(),
                          daemon("com.varnel.settings"));
        EXPECT_TRUE(reply);
        runUntilIdle();
        return reply ? std::pair{reply->result(), reply->word(0) != 0} : std::pair{-1, false};
    }
    std::pair<int, bool> removeVideo()
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000100).build(), daemon("com.varnel.settings"));
        EXPECT_TRUE(reply);
        runUntilIdle();
        return reply ? std::pair{reply->result(), reply->word(0) != 0} : std::pair{-1, false};
    }
    static std::shared_ptr<HTFWallpaperConfigurationManager> manager()
    {
        return HTWallpaperController::sharedInstance()->wallpaperConfigurationManager();
    }
};

// A procedural wallpaper stands over the lock screen's picture, outlives a reload from disk, and
// the reserved identifier brings the picture back; a huge identifier changes nothing.
TEST_F(HTMachLiveWallpaperRequestsTest, ProceduralWallpaperSetKeptAndUnset)
{
    // A still picture must be there first, or the last check could not show that unsetting brings
    // it back.
    auto picture = configuration(0);
    ASSERT_TRUE(picture && picture->wallpaperImage());
    EXPECT_EQ(setProcedural("com.varnel.hearth.bloom", 1, FNValue::dictionary({{"speed", 2}})), 0);
    auto procedural = configuration(0);
    ASSERT_TRUE(procedural);
    EXPECT_EQ(procedural->wallpaperType(), HTFWallpaperTypeProcedural);
    EXPECT_EQ(procedural->proceduralWallpaper(), "com.varnel.hearth.bloom");
    EXPECT_EQ(procedural->proceduralWallpaperOptions()["speed"].integerValue(), 2);
    EXPECT_NE(configuration(1)->wallpaperType(), HTFWallpaperTypeProcedural) << "only the lock screen was asked for";

    // Reading the configuration again from disk shows that the choice was stored and not just held
    // in memory.
    manager()->reloadFromDisk();
    EXPECT_EQ(configuration(0)->proceduralWallpaper(), "com.varnel.hearth.bloom") << "kept across a reload";

    // The 300-character identifier is still answered 0, so only the unchanged configuration shows
    // that it was ignored.
    EXPECT_EQ(setProcedural(std::string(300, 'x'), 1, FNValue()), 0);
    EXPECT_EQ(configuration(0)->proceduralWallpaper(), "com.varnel.hearth.bloom");

    EXPECT_EQ(setProcedural("com.varnel.hearth.unset-procedural-wallpaper", 1, FNValue()), 0);
    ASSERT_TRUE(configuration(0));
    EXPECT_NE(configuration(0)->wallpaperType(), HTFWallpaperTypeProcedural);
    EXPECT_TRUE(configuration(0)->wallpaperImage());
}

// A video file becomes the lock screen's live wallpaper over its picture, with the crop asked for;
// a missing file, a path that is no absolute file path or a crop outside the picture leave it as it
// was; removing the video leaves the still.
TEST_F(HTMachLiveWallpaperRequestsTest, WallpaperVideoSetAndRemoved)
{
    auto files = FNFileManager::defaultManager();
    ASSERT_TRUE(files->createDirectoryAtPath("/home/Media", true));
    // The content only has to be recognisable, as the installed copy is compared with it byte for
    // byte below.
    const FNData clip{0, 0, 0, 0x18, 'f', 't', 'y', 'p'};
    ASSERT_TRUE(FNDataWriteToFile(clip, "/home/Media/clip.mov"));
    auto before = configuration(0);

    // Each request is wrong in one way only: a file that does not exist, an existing file named
    // without its leading slash, and a crop that starts at 0.5 with width 0.75 and so ends at
    // 1.25, past the right edge at 1.
    EXPECT_EQ(setVideo("/home/Media/missing.mov", false, {}), (std::pair{0, false}));
    EXPECT_EQ(setVideo("home/Media/clip.mov", false, {}), (std::pair{0, false}));
    EXPECT_EQ(setVideo("/home/Media/clip.mov", true, FNRect::make(0.5, 0, 0.75, 1)), (std::pair{0, false}));
    EXPECT_EQ(configuration(0), before);

    EXPECT_EQ(setVideo("/home/Media/clip.mov", true, FNRect::make(0, 0.25, 1, 0.5)), (std::pair{0, true}));
    auto live = configuration(0);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->wallpaperType(), HTFWallpaperTypeVideo);
    // The configuration points at a copy in the shell's own directory, not at the path that was
    // sent, and removing the video must delete that copy.
    EXPECT_EQ(live->videoURL(), "file:///home/Library/Hearth/LockBackground.mov");
    EXPECT_EQ(FNDataWithContentsOfFile("/home/Library/Hearth/LockBackground.mov"), clip);
    ASSERT_TRUE(live->wallpaperOptions());
    EXPECT_TRUE(live->wallpaperOptions()->supportsCropping());
    EXPECT_EQ(live->wallpaperOptions()->cropRect(), FNRect::make(0, 0.25, 1, 0.5));
    manager()->reloadFromDisk();
    EXPECT_EQ(configuration(0)->wallpaperType(), HTFWallpaperTypeVideo) << "kept across a reload";

    EXPECT_EQ(removeVideo(), (std::pair{0, true}));
    ASSERT_TRUE(configuration(0));
    EXPECT_NE(configuration(0)->wallpaperType(), HTFWallpaperTypeVideo);
    EXPECT_TRUE(configuration(0)->wallpaperImage());
    EXPECT_FALSE(files->fileExistsAtPath("/home/Library/Hearth/LockBackground.mov"));
}

// A live wallpaper set through the wallpaper service keeps its crop choice across a restart of
// the device: one set without cropping plays in the rewind style on the lock screen of the booted
// shell, one that crops plays through, and each keeps its crop rectangle.
TEST_F(HTMachLiveWallpaperRequestsTest, TheCropChoiceOutlivesARestart)
{
    const struct {
        const char* name;
        bool crop;
        FNRect rect;
    } cases[] = {{"without cropping", false, FNRect{}}, {"cropped", true, FNRect::make(0, 0.25, 1, 0.5)}};
    // Both cases run on the same device without a reset, so the second also shows that a new video
    // replaces the first one's stored crop choice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(setVideo(kDemoLiveWallpaperVideoPath, c.crop, c.rect), (std::pair{0, true}));
        // The reboot comes before anything is read, so the values below can only come from what
        // was stored. The singletons are fetched again afterwards and no pointer is kept across
        // it.
        reboot();
        // The shell is locked with the screen-off mode turned off, and the transitions are run to
        // their end, before the lock screen's live view is looked up.
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
            1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
        // The cast gives null for a missing view as well as for one of another class, and the
        // assertion stops the test in both cases.
        auto live = std::dynamic_pointer_cast<HTFFlickerWallpaperView>(HTWallpaperController::sharedInstance()->flickerWallpaperView());
        ASSERT_TRUE(live);
        EXPECT_EQ(live->useRewindPlaybackStyle(), !c.crop);
        ASSERT_TRUE(configuration(0)->wallpaperOptions());
        EXPECT_EQ(configuration(0)->wallpaperOptions()->cropRect(), c.rect);
        // Unlocks again so that the next case does not start from a locked shell.
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
}

} // namespace
