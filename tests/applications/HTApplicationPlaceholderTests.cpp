#include "applications/HTApplicationPlaceholder.h"
#include "applications/HTModelessSyncController.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "support/HTPlaceholderSupport.h"
#include "syncservice/SYSyncService.h"

#include <gtest/gtest.h>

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
