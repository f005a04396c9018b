#include "applications/HTApplicationPlaceholder.h"
#include "applications/HTModelessSyncController.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "stagehand/SHAppLibraryLogger.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "toolkit/PWImage.h"
#include "support/HTPlaceholderSupport.h"
#include "syncservice/SYSyncService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Request = SHApplicationPlaceholder::Request;

class HTApplicationPlaceholderTest : public testing::Test {
protected:
    // Answers every request by recording it.
    std::shared_ptr<HTApplicationPlaceholder> recorded(std::uint32_t installType)
    {
        auto placeholder = placeholderFor("com.example.game", "Game", installType);
        placeholder->placeholderProxy()->setRequestHandler(
            [this](const auto&, Request request) { requests.push_back(request); });
        return placeholder;
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    std::vector<Request> requests;
};

} // namespace

// The label follows the installer's placeholder, first rule first: the name for alert texts and
// failures, then paused, installing (once seen, for good), downloading (with an install type, or
// in an application sync) and waiting.
TEST_F(HTApplicationPlaceholderTest, LabelFollowsTheInstaller)
{
    struct Case {
        const char* what;
        std::uint32_t installType;
        double progress;
        bool appSync;
        std::vector<int> phases;
        int state;
        int location;
        const char* label;
    };
    const Case cases[] = {
        {"half way, type 0", 0, 0.5, false, {}, 1, HTIconLocationHomeScreen, "Waiting\u2026"},
        {"half way, type 0, in an application sync", 0, 0.5, true, {}, 1, HTIconLocationHomeScreen, "Loading\u2026"},
        {"half way from the store", 1, 0.5, false, {}, 1, HTIconLocationHomeScreen, "Loading\u2026"},
        {"not begun", 1, 0, false, {}, 0, HTIconLocationHomeScreen, "Waiting\u2026"},
        {"installing", 1, 1.0, false, {1}, 1, HTIconLocationHomeScreen, "Installing\u2026"},
        {"installing, then phase 0 again", 1, 1.0, false, {1, 0}, 1, HTIconLocationHomeScreen, "Installing\u2026"},
        {"paused", 1, 0.5, false, {}, 2, HTIconLocationHomeScreen, "Paused"},
        {"failed", 1, 0.5, false, {}, 4, HTIconLocationHomeScreen, "Game"},
        {"in an alert text", 1, 0.5, false, {}, 2, HTIconLocationAlert, "Game"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto sync = HTModelessSyncController::sharedInstance();
        sync->beginMonitoring();
        SYSyncService::sharedInstance()->setApplicationSyncing(test.appSync);
        auto placeholder = recorded(test.installType);
        const auto& proxy = placeholder->placeholderProxy();
        proxy->setPercentComplete(test.progress);
        // The shell sees each phase the installer reports.
        for (int phase : test.phases) {
            proxy->setInstallPhase(phase);
            FNRunLoopTesting::runUntilIdleForTesting();
        }
        proxy->setInstallState(test.state);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(sync->isAppSyncing(), test.appSync);
        EXPECT_EQ(placeholder->iconDisplayNameForLocation(nullptr, test.location), test.label);
        EXPECT_EQ(placeholder->iconCanEllipsizeLabel(nullptr), test.state == 4);
        EXPECT_EQ(placeholder->iconProgressState(nullptr),
                  test.state != 4 && test.progress > 0 ? HTIconProgressStateProgressing : HTIconProgressStatePending);
    }
}

// A tap asks the installer: a downloading, pausable placeholder whose label reads the downloading
// label pauses; a paused or failed one not restricted is prioritized; a paused restricted one asks
// nothing; anything else is prioritized. The application never launches from it.
TEST_F(HTApplicationPlaceholderTest, TapPausesOrPrioritizes)
{
    struct Case {
        const char* what;
        std::uint32_t installType;
        double progress;
        int state;
        bool pausable;
        bool restricted;
        std::vector<Request> asked;
    };
    const Case cases[] = {
        {"downloading", 1, 0.5, 1, true, false, {Request::Pause}},
        {"downloading, not pausable", 1, 0.5, 1, false, false, {Request::Prioritize}},
        {"downloading under a waiting label", 0, 0.5, 1, true, false, {Request::Prioritize}},
        {"paused", 1, 0.5, 2, true, false, {Request::Prioritize}},
        {"paused and restricted", 1, 0.5, 2, true, true, {}},
        {"failed", 1, 0.5, 4, true, false, {Request::Prioritize}},
        {"waiting", 1, 0.0, 0, true, false, {Request::Prioritize}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        requests.clear();
        auto placeholder = recorded(test.installType);
        const auto& proxy = placeholder->placeholderProxy();
        proxy->setPercentComplete(test.progress);
        proxy->setInstallState(test.state);
        proxy->setPausable(test.pausable);
        proxy->setRestricted(test.restricted);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_TRUE(placeholder->iconLaunchFromLocationContext(nullptr, HTIconLocationHomeScreen, FNValue()));
        EXPECT_EQ(requests, test.asked);
    }
}

// The same installer placeholder again changes nothing; an equal one with the same identifier
// refreshes the progress without an image notification; invalidation tells the icons once and
// drops images that arrive later.
TEST_F(HTApplicationPlaceholderTest, ProxyReplacementAndInvalidation)
{
    auto placeholder = recorded(1);
    int images = 0, invalidations = 0;
    auto center = FNNotificationCenter::defaultCenter();
    auto imageObservation = center->addObserverForName(HTLeafIconDataSourceDidGenerateImageNotification, placeholder,
                                                       nullptr, [&](const auto&) { ++images; });
    auto invalidObservation = center->addObserverForName(HTLeafIconDataSourceDidInvalidateNotification, placeholder,
                                                         nullptr, [&](const auto&) { ++invalidations; });
    placeholder->setPlaceholderProxy(placeholder->placeholderProxy());
    auto equal = std::make_shared<SHApplicationPlaceholder>("com.example.game", "Game", 1);
    equal->setPercentComplete(0.75);
    placeholder->setPlaceholderProxy(equal);
    EXPECT_EQ(images, 0);
    EXPECT_DOUBLE_EQ(placeholder->fractionProgress(), 0.75);
    placeholder->setPlaceholderProxy(std::make_shared<SHApplicationPlaceholder>("com.example.other", "Other", 1));
    EXPECT_EQ(images, 1);

    EXPECT_EQ(placeholder->fetchIconImageWithFormat(2), nullptr);
    placeholder->invalidate();
    placeholder->invalidate();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(invalidations, 1);
    EXPECT_EQ(images, 1) << "nothing generated after the end";
    EXPECT_TRUE(placeholder->iconDefaultImageWithFormat(nullptr, 2));
}

// The placeholder's icon is the installer's picture of the application once it has one: nothing
// before (a new application has no bundle on the device yet), the picture after, and a new
// picture is drawn again (and logged as a reload in the installation log).
TEST_F(HTApplicationPlaceholderTest, TheInstallersPictureIsTheIcon)
{
    auto placeholder = recorded(SHApplicationPlaceholderInstallTypeStoreNew);
    const auto pictureOf = [](std::uint32_t rgba) {
        GXContext context({120, 120}, 1);
        context.fillRect(FNRect::make(0, 0, 120, 120),
                         GXColor{((rgba >> 24) & 0xff) / 255.0, ((rgba >> 16) & 0xff) / 255.0, ((rgba >> 8) & 0xff) / 255.0, 1});
        return context.image()->pngData();
    };
    const auto middleOf = [&]() -> std::optional<GXColor> {
        FNRunLoopTesting::runUntilIdleForTesting();
        HTApplicationPlaceholder::backgroundQueue()->sync([] {});
        FNRunLoopTesting::runUntilIdleForTesting();
        auto image = placeholder->fetchIconImageWithFormat(2);
        if (!image || !image->bitmap())
            return std::nullopt;
        return image->bitmap()->pixelAt(image->bitmap()->pixelWidth() / 2, image->bitmap()->pixelHeight() / 2);
    };
    EXPECT_FALSE(middleOf()) << "no picture yet";

    placeholder->placeholderProxy()->setIconArtwork(pictureOf(0xff0000ff));
    auto red = middleOf();
    ASSERT_TRUE(red);
    EXPECT_GT(red->red, 0.9);
    EXPECT_LT(red->blue, 0.1);

    placeholder->placeholderProxy()->setIconArtwork(pictureOf(0x0000ffff));
    auto blue = middleOf();
    ASSERT_TRUE(blue);
    EXPECT_GT(blue->blue, 0.9);
    EXPECT_LT(blue->red, 0.1);
    const auto steps = SHAppLibraryLogger::sharedInstance()->stepsForBundleID("com.example.game");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().description, "Reloading icon image.");
    EXPECT_EQ(steps.back().log, 1);
}
