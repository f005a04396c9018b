#include "iconmodel/HTDownloadingIcon.h"

#include "HTIconTestSupport.h"

#include "applications/HTApplicationPlaceholder.h"
#include "support/HTPlaceholderSupport.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

#include <gtest/gtest.h>

namespace {

class HTDownloadingIconTest : public HTIconTestCase {
protected:
    std::shared_ptr<HTApplicationPlaceholder> placeholder = placeholderFor("a.b", "Alpha");
    std::shared_ptr<HTDownloadingIcon> icon = HTDownloadingIcon::withApplicationPlaceholder(placeholder);
};

} // namespace

// Its identifier is derived from the bundle identifier, so it never equals the application's icon.
TEST_F(HTDownloadingIconTest, IdentityAndSource)
{
    EXPECT_EQ(HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID("a.b"), "com.varnel.downloadingicon-a.b");
    EXPECT_EQ(icon->leafIdentifier(), "com.varnel.downloadingicon-a.b");
    EXPECT_EQ(icon->applicationBundleID(), "a.b");
    EXPECT_FALSE(icon->isEqual(HTLeafIcon::withLeafIdentifierApplicationBundleID("a.b", "a.b").get()));
    EXPECT_EQ(icon->activeDataSource(), placeholder);
    EXPECT_TRUE(icon->isDownloadingIcon());
    EXPECT_EQ(icon->displayNameForLocation(HTIconLocationAlert), "Alpha");
    EXPECT_EQ(icon->realDisplayName(), "Alpha");
    EXPECT_EQ(icon->uninstallAlertTitle(), "Delete \u201cAlpha\u201d?");
    EXPECT_EQ(icon->uninstallAlertBody(), "Deleting this application will also delete its data.");
    EXPECT_NE(icon->description().find("Associated bundle ID: a.b "), std::string::npos);
    EXPECT_TRUE(icon->getCachedIconImage(2)) << "the home-screen image is made at once";
}

// The same placeholder again changes nothing; another one replaces it as the active source.
TEST_F(HTDownloadingIconTest, SwappingPlaceholders)
{
    auto observer = std::make_shared<HTRecordingIconObserver>();
    icon->addObserver(observer);
    icon->setApplicationPlaceholder(placeholder);
    EXPECT_TRUE(observer->events.empty());
    auto next = placeholderFor("a.b", "Alpha");
    icon->setApplicationPlaceholder(next);
    EXPECT_EQ(icon->activeDataSource(), next);
    EXPECT_EQ(icon->dataSources().size(), 1u);
    EXPECT_EQ(icon->appPlaceholder(), next);
}

// The progress follows the installer's placeholder; a tap while it downloads asks the installer
// to pause, a tap while paused to resume; cancelling asks the installer, and only the end of the
// placeholder detaches it.
TEST_F(HTDownloadingIconTest, ProgressTapAndCancel)
{
    std::vector<SHApplicationPlaceholder::Request> requests;
    const auto& proxy = placeholder->placeholderProxy();
    proxy->setRequestHandler([&](const auto& target, SHApplicationPlaceholder::Request request) {
        requests.push_back(request);
        if (request == SHApplicationPlaceholder::Request::Pause)
            target->setInstallState(SHApplicationPlaceholderInstallStatePaused);
        if (request == SHApplicationPlaceholder::Request::Prioritize)
            target->setInstallState(SHApplicationPlaceholderInstallStateDownloading);
    });
    EXPECT_EQ(icon->progressState(), HTIconProgressStatePending);
    setProgress(placeholder, 0.25);
    EXPECT_EQ(icon->progressState(), HTIconProgressStateProgressing);
    EXPECT_FLOAT_EQ(icon->progressPercent(), 0.25f);
    EXPECT_EQ(icon->displayName(), "Loading\u2026");
    icon->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(icon->progressIsPaused());
    EXPECT_EQ(icon->displayName(), "Paused");
    icon->launchFromLocationContext(HTIconLocationHomeScreen, FNValue());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(icon->progressIsPaused());
    icon->cancelDownload();
    EXPECT_EQ(requests, (std::vector{SHApplicationPlaceholder::Request::Pause, SHApplicationPlaceholder::Request::Prioritize,
                                     SHApplicationPlaceholder::Request::Cancel}));
    EXPECT_EQ(icon->activeDataSource(), placeholder);
    placeholder->invalidate();
    EXPECT_FALSE(icon->activeDataSource());
}

// A copy of a user-deleted downloading icon is user-deleted and shares the placeholder; completing
// the uninstall of one the user did not delete does nothing.
TEST_F(HTDownloadingIconTest, CopiesAndUninstall)
{
    icon->setUninstalledByUser(true);
    auto copy = std::dynamic_pointer_cast<HTDownloadingIcon>(icon->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->uninstalledByUser());
    EXPECT_EQ(copy->appPlaceholder(), placeholder);

    auto other = HTDownloadingIcon::withApplicationPlaceholder(placeholderFor("c.d", "C"));
    other->setUninstalled();
    other->completeUninstall();
    EXPECT_TRUE(other->dataSourceAtUninstallation()) << "nothing ran for an icon the user did not delete";
}

// The darkened grid cell keeps transparent corners transparent and halves opaque pixels.
TEST_F(HTDownloadingIconTest, DarkenedGridCell)
{
    auto plain = std::dynamic_pointer_cast<PWBitmapImage>(HTLeafIcon::withLeafIdentifierApplicationBundleID("x", std::nullopt)->gridCellImage());
    auto dark = std::dynamic_pointer_cast<PWBitmapImage>(icon->gridCellImage());
    ASSERT_TRUE(plain && dark);
    EXPECT_EQ(dark->bitmap()->pixelAt(0, 0), 0u);
    const std::uint32_t before = plain->bitmap()->pixelAt(60, 60);
    const std::uint32_t after = dark->bitmap()->pixelAt(60, 60);
    EXPECT_EQ(after & 0xFF, before & 0xFF);
    EXPECT_EQ(after >> 24, (before >> 24) / 2);
}
