#include "compositing/GXContext.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperConfigurationManager.h"

#include "HTFWallpaperPictureCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// Every committed fuzz input of the wallpaper's picture reader (and every minimized fault kept
// beside them): each shows within its bound or is set aside whole with a log line, the procedural
// default showing instead. The pictures whose headers claim far more than the screen, or nothing,
// are among the refused.
TEST(HTFWallpaperPictures, CommittedFuzzInputs)
{
    const std::filesystem::path inputs = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz";
    std::set<std::string> shown;
    for (const char* kind : {"corpus", "regressions"}) {
        for (const auto& entry : std::filesystem::directory_iterator(inputs / kind / "fuzz_wallpaper_picture")) {
            SCOPED_TRACE(entry.path().filename().string());
            FNTemporaryDevice device;
            std::ifstream stream(entry.path(), std::fstream::binary);
            const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            device.write(kHTFWallpaperPictureCheckPath, bytes);
            FNLogCapture log;
            EXPECT_EQ(HTFWallpaperPictureFailure(FNData(bytes.begin(), bytes.end())), "");
            if (!device.exists(kHTFWallpaperPictureCheckPath))
                EXPECT_TRUE(log.contains("cannot be used")) << entry.path();
            else if (std::string(kind) == "corpus")
                shown.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(shown,
              (std::set<std::string>{"baseline.jpg", "cmyk.jpg", "interlaced.png", "picture.png", "progressive.jpg"}));
}
