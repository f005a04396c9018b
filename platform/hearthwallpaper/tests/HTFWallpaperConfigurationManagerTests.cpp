#include "compositing/GXContext.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNPropertyListSerialization.h"

#include "HTFWallpaperOptionsCheck.h"
#include "HTFWallpaperPictureCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

std::string picture(const GXColor& color)
{
    GXContext context({8, 8}, 1, true);
    context.fill(color);
    FNData png = context.image()->pngData();
    return {png.begin(), png.end()};
}

struct RecordingDelegate : HTFWallpaperConfigurationManagerDelegate {
    std::vector<int> changes;
    void wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
        const std::shared_ptr<HTFWallpaperConfigurationManager>&, int locations) override
    {
        changes.push_back(locations);
    }
};

bool logged(const std::string& text)
{
    auto messages = FNLogQueryAllMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const FNLogMessage& m) { return m.message.find(text) != std::string::npos; });
}

class HTFWallpaperConfigurationManagerTest : public ::testing::Test {
protected:
    FNTemporaryDevice device_;
    std::shared_ptr<HTFWallpaperConfigurationManager> manager_ = std::make_shared<HTFWallpaperConfigurationManager>();
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    void SetUp() override { manager_->setDelegate(delegate_); }
};

} // namespace

// Without pictures both variants show the procedural default, and so share it.
TEST_F(HTFWallpaperConfigurationManagerTest, DefaultsToProceduralAndShares)
{
    auto lock = manager_->wallpaperConfigurationForVariant(0);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->wallpaperType(), HTFWallpaperTypeProcedural);
    EXPECT_TRUE(manager_->variantsShareWallpaperConfiguration());
    EXPECT_FALSE(manager_->wallpaperConfigurationForVariant(2));
}

// The same picture in both files is one image (shared); different pictures are not.
TEST_F(HTFWallpaperConfigurationManagerTest, SamePictureSharesDifferentDoesNot)
{
    device_.write("/home/Library/Hearth/LockBackground.png", picture({1, 0, 0, 1}));
    device_.write("/home/Library/Hearth/HomeBackground.png", picture({1, 0, 0, 1}));
    EXPECT_TRUE(manager_->variantsShareWallpaperConfiguration());
    EXPECT_EQ(manager_->wallpaperConfigurationForVariant(0)->wallpaperImage()->pixelAt(0, 0).red, 1);

    device_.write("/home/Library/Hearth/HomeBackground.png", picture({0, 0, 1, 1}));
    manager_->reloadFromDisk();
    EXPECT_FALSE(manager_->variantsShareWallpaperConfiguration());
    EXPECT_EQ(delegate_->changes, std::vector<int>{HTFWallpaperLocationHomeScreen});
}

// A damaged picture keeps the last good wallpaper, is set aside with a log line, and nothing is
// written in its place.
TEST_F(HTFWallpaperConfigurationManagerTest, DamagedPictureKeepsLastGoodAndIsSetAside)
{
    device_.write("/home/Library/Hearth/LockBackground.png", picture({0, 1, 0, 1}));
    auto good = manager_->wallpaperConfigurationForVariant(0);
    std::string damaged = picture({1, 1, 1, 1});
    damaged.resize(damaged.size() / 2);
    device_.write("/home/Library/Hearth/LockBackground.png", damaged);

    manager_->reloadFromDisk();
    EXPECT_EQ(manager_->wallpaperConfigurationForVariant(0), good);
    EXPECT_TRUE(delegate_->changes.empty());
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/LockBackground.png"));
    EXPECT_EQ(device_.read("/home/Library/Hearth/LockBackground.png.unreadable"), damaged);
    EXPECT_TRUE(logged("keeping the last good wallpaper"));
}

// A damaged picture at the first load falls back to the default in memory only.
TEST_F(HTFWallpaperConfigurationManagerTest, DamagedPictureAtFirstLoadUsesDefaultWithoutWriting)
{
    device_.write("/home/Library/Hearth/HomeBackground.jpg", "\xff\xd8\xff garbage");
    EXPECT_EQ(manager_->wallpaperConfigurationForVariant(1)->wallpaperType(), HTFWallpaperTypeProcedural);
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/HomeBackground.jpg"));
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/HomeBackground.png"));
    EXPECT_TRUE(device_.exists("/home/Library/Hearth/HomeBackground.jpg.unreadable"));
}

// Setting a picture stores it for the variants of the mask and tells the delegate once.
TEST_F(HTFWallpaperConfigurationManagerTest, SettingPictureStoresAndNotifies)
{
    std::filesystem::create_directories(device_.host("/home/Library/Hearth"));
    GXContext context({4, 4}, 1, true);
    context.fill({0.5, 0.5, 0, 1});
    manager_->setWallpaperImageWallpaperOptionsForVariants(context.image(), nullptr, HTFWallpaperLocationBoth);
    EXPECT_EQ(delegate_->changes, std::vector<int>{HTFWallpaperLocationBoth});
    EXPECT_TRUE(manager_->variantsShareWallpaperConfiguration());

    auto reread = std::make_shared<HTFWallpaperConfigurationManager>();
    EXPECT_NEAR(reread->wallpaperConfigurationForVariant(1)->wallpaperImage()->pixelAt(1, 1).red, 0.5, 0.01);

    manager_->restoreDefaultWallpaperForAllVariantsAndNotify(true);
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/LockBackground.png"));
    EXPECT_EQ(manager_->wallpaperConfigurationForVariant(0)->wallpaperType(), HTFWallpaperTypeProcedural);
}

// What a picture or a video was set with is read back by a manager made anew on the same
// directory (a restart): the name and parallax of a picture, the crop choice of a live wallpaper.
// Going back to the still or the default leaves no options behind.
TEST_F(HTFWallpaperConfigurationManagerTest, OptionsAreStoredWithTheirPictureAndVideo)
{
    device_.write("/home/Library/Hearth/LockBackground.png", picture({0.2, 0.4, 0.6, 1}));
    device_.write("/home/Media/clip.mov", "clip");
    const auto reread = [](int variant) {
        return std::make_shared<HTFWallpaperConfigurationManager>()->wallpaperConfigurationForVariant(variant);
    };

    GXContext context({4, 4}, 1, true);
    context.fill({0.5, 0.5, 0, 1});
    const auto named = HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        "Dusk", 0.5, 1.25, false, FNRect{}, false, false, 0);
    ASSERT_TRUE(manager_->setWallpaperImageWallpaperOptionsForVariants(context.image(), named, HTFWallpaperLocationHomeScreen));
    EXPECT_TRUE(reread(1)->wallpaperOptions()->isEqual(named.get())) << reread(1)->wallpaperOptions()->description();

    const struct {
        const char* name;
        bool crop;
        FNRect rect;
    } cases[] = {{"without cropping", false, FNRect{}}, {"cropped", true, FNRect::make(0.1, 0.2, 0.5, 0.6)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(manager_->setVideoURLForVariantShoudCropRelativeCropRect("file:///home/Media/clip.mov", 0, c.crop, c.rect));
        auto live = reread(0);
        ASSERT_EQ(live->wallpaperType(), HTFWallpaperTypeVideo);
        EXPECT_EQ(live->wallpaperOptions()->supportsCropping(), c.crop);
        EXPECT_EQ(live->wallpaperOptions()->cropRect(), c.rect);
        EXPECT_TRUE(live->wallpaperOptions()->hasVideo());
        EXPECT_TRUE(live->wallpaperOptions()->isEqual(manager_->wallpaperConfigurationForVariant(0)->wallpaperOptions().get()));
    }

    manager_->removeVideoForVariants(HTFWallpaperLocationLockScreen);
    EXPECT_EQ(reread(0)->wallpaperType(), HTFWallpaperTypeStill);
    EXPECT_FALSE(reread(0)->wallpaperOptions()->hasVideo());
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/LockBackgroundOptions.plist"));
    manager_->restoreDefaultWallpaperForAllVariantsAndNotify(false);
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/HomeBackgroundOptions.plist"));
}

// An options file the shell would not have written is set aside whole with a log line; the picture
// still shows, with no options, and a video beside it plays as one stored without options does.
TEST_F(HTFWallpaperConfigurationManagerTest, DamagedOptionsAreSetAsideAndThePictureStays)
{
    const FNValue good = FNValue::dictionary({{"name", "Dusk"}, {"parallaxFactor", 1.0}, {"zoomScale", 1.0},
                                              {"supportsCropping", false}, {"cropRect", FNValue::array({0.0, 0.0, 0.0, 0.0})},
                                              {"portrait", true}, {"hasVideo", true}, {"stillTimeInVideo", 0.0}});
    const auto with = [&](std::initializer_list<std::pair<const char*, FNValue>> changes) {
        FNValue changed = good;
        for (const auto& [key, value] : changes)
            changed.set(key, value);
        return changed;
    };
    const struct {
        const char* name;
        std::optional<FNValue> stored; // nothing: bytes that are no property list
    } cases[] = {{"no property list", std::nullopt},
                 {"an array", FNValue::array({1})},
                 {"a name of another type", with({{"name", 3}})},
                 {"a crop outside the picture", with({{"supportsCropping", true}, {"cropRect", FNValue::array({0.5, 0.0, 0.75, 1.0})}})},
                 {"a crop of three numbers", with({{"cropRect", FNValue::array({0.0, 0.0, 1.0})}})},
                 {"a huge zoom", with({{"zoomScale", 1e9}})},
                 {"a name of a megabyte", with({{"name", std::string(1 << 20, 'x')}})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FNTemporaryDevice device;
        device.write("/home/Library/Hearth/LockBackground.png", picture({0.2, 0.4, 0.6, 1}));
        device.write("/home/Library/Hearth/LockBackground.mov", "clip");
        const std::string path = "/home/Library/Hearth/LockBackgroundOptions.plist";
        if (c.stored)
            ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(*c.stored, path, FNPropertyListFormat::Binary));
        else
            device.write(path, "not a property list");
        const std::optional<FNData> bytes = FNDataWithContentsOfFile(path);
        FNLogCapture log;
        auto live = std::make_shared<HTFWallpaperConfigurationManager>()->wallpaperConfigurationForVariant(0);
        ASSERT_EQ(live->wallpaperType(), HTFWallpaperTypeVideo);
        EXPECT_TRUE(live->wallpaperImage());
        EXPECT_TRUE(live->wallpaperOptions()->supportsCropping());
        EXPECT_TRUE(log.contains("Wallpaper options file"));
        EXPECT_FALSE(device.exists(path));
        EXPECT_EQ(FNDataWithContentsOfFile(path + ".unreadable"), bytes);
    }
}

// A video that cannot be stored changes nothing: the options written for it are put back.
TEST_F(HTFWallpaperConfigurationManagerTest, AVideoThatCannotBeStoredLeavesTheOptionsAsTheyWere)
{
    device_.write("/home/Library/Hearth/LockBackground.png", picture({0.2, 0.4, 0.6, 1}));
    device_.write("/home/Media/clip.mov", "clip");
    // A folder where the video goes: the video cannot be written.
    std::filesystem::create_directories(device_.host("/home/Library/Hearth/LockBackground.mov/held"));
    auto before = manager_->wallpaperConfigurationForVariant(0);
    EXPECT_FALSE(manager_->setVideoURLForVariantShoudCropRelativeCropRect("file:///home/Media/clip.mov", 0, false, FNRect{}));
    EXPECT_EQ(manager_->wallpaperConfigurationForVariant(0), before);
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/LockBackgroundOptions.plist"));
    EXPECT_TRUE(delegate_->changes.empty());
}

// Plays each committed input of a fuzz target (and each minimized fault kept beside them) as the
// file at the device path, on a device of its own; the block is told the input's kind, its name
// and its bytes, and runs while that device is there.
static void forEachCommittedFuzzInput(
    const char* target, const char* devicePath,
    const std::function<void(const std::string& kind, const std::string& name, const FNTemporaryDevice&, const FNData&)>& check)
{
    const std::filesystem::path inputs = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz";
    for (const char* kind : {"corpus", "regressions"}) {
        if (!std::filesystem::exists(inputs / kind / target))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(inputs / kind / target)) {
            SCOPED_TRACE(entry.path().filename().string());
            FNTemporaryDevice device;
            std::ifstream stream(entry.path(), std::fstream::binary);
            const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            device.write(devicePath, bytes);
            check(kind, entry.path().filename().string(), device, FNData(bytes.begin(), bytes.end()));
        }
    }
}

// Every committed fuzz input of the wallpaper's picture reader: each shows within its bound or is
// set aside whole with a log line, the procedural default showing instead. The pictures whose
// headers claim far more than the screen, or nothing, are among the refused.
TEST(HTFWallpaperPictures, CommittedFuzzInputs)
{
    std::set<std::string> shown;
    forEachCommittedFuzzInput("fuzz_wallpaper_picture", kHTFWallpaperPictureCheckPath,
                              [&](const std::string& kind, const std::string& name, const FNTemporaryDevice& device, const FNData& bytes) {
                                  FNLogCapture log;
                                  EXPECT_EQ(HTFWallpaperPictureFailure(bytes), "");
                                  if (!device.exists(kHTFWallpaperPictureCheckPath))
                                      EXPECT_TRUE(log.contains("cannot be used"));
                                  else if (kind == "corpus")
                                      shown.insert(name);
                              });
    EXPECT_EQ(shown,
              (std::set<std::string>{"baseline.jpg", "cmyk.jpg", "interlaced.png", "picture.png", "progressive.jpg"}));
}

// Every committed fuzz input of the reader of stored wallpaper options: each is used within its
// bounds or set aside whole, the picture showing either way.
TEST(HTFWallpaperOptionsFiles, CommittedFuzzInputs)
{
    std::set<std::string> used;
    forEachCommittedFuzzInput("fuzz_wallpaper_options", kHTFWallpaperOptionsCheckPath,
                              [&](const std::string&, const std::string& name, const FNTemporaryDevice& device, const FNData& bytes) {
                                  EXPECT_EQ(HTFWallpaperOptionsFailure(bytes), "");
                                  if (device.exists(kHTFWallpaperOptionsCheckPath))
                                      used.insert(name);
                              });
    EXPECT_EQ(used, (std::set<std::string>{"cropped-video.plist", "uncropped-video.plist"}));
}
