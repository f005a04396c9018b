#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

using Records = std::vector<SHDisplayLayoutTransitionRecord>;

// Display types name themselves; anything unknown is "Unknown". The main display always exists.
TEST(SHDisplayTest, NamesAndTheMainDisplay)
{
    const std::vector<std::pair<int, std::string>> names = {
        {SHSDisplayTypeMain, "Main"}, {SHSDisplayTypeExternal, "External"}, {SHSDisplayTypeCar, "Car"}, {7, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [type, name] : names)
        EXPECT_EQ(SHSDisplay::_nameForDisplayType(type), name) << type;
    auto main = SHDisplayManager::mainDisplay();
    EXPECT_TRUE(main->isMainDisplay());
    EXPECT_EQ(main->name(), "Main");
    EXPECT_EQ(SHDisplayManager::sharedInstance()->connectedDisplays().front(), main);
    EXPECT_TRUE(main->isEqualToDisplay(std::make_shared<SHSDisplay>(SHSDisplayTypeMain, main->displayID())));
    EXPECT_FALSE(main->isEqualToDisplay(std::make_shared<SHSDisplay>(SHSDisplayTypeCar, main->displayID() + 1)));
}

// Begins and ends are recorded with the reason current at the time; a second begin, an end
// without a begin and the end of a transition that dies while begun are handled once.
TEST(SHDisplayTest, LayoutTransitionsAreRecordedPerType)
{
    auto manager = std::make_shared<SHDisplayManager>();
    auto transition = std::make_shared<SHDisplayLayoutTransition>(SHSDisplayTypeMain, "HTWorkspace", manager);
    transition->endTransition();
    transition->setTransitionReason("HomeScreen");
    transition->beginTransition();
    transition->beginTransition();
    EXPECT_TRUE(manager->isLayoutTransitioningForDisplayType(SHSDisplayTypeMain));
    EXPECT_FALSE(manager->isLayoutTransitioningForDisplayType(SHSDisplayTypeCar));
    transition->endTransition();
    transition->setTransitionReason(std::nullopt);
    transition->beginTransition();
    transition.reset();
    EXPECT_FALSE(manager->isLayoutTransitioningForDisplayType(SHSDisplayTypeMain));
    EXPECT_EQ(manager->layoutTransitionRecordsForDisplayType(SHSDisplayTypeMain),
              (Records{{"HTWorkspace", "HomeScreen", true},
                       {"HTWorkspace", "HomeScreen", false},
                       {"HTWorkspace", std::nullopt, true},
                       {"HTWorkspace", std::nullopt, false}}));
    EXPECT_TRUE(manager->layoutTransitionRecordsForDisplayType(SHSDisplayTypeCar).empty());
}

namespace {

class DisplayRecorder : public SHDisplayManagerObserver {
public:
    void displayManagerWillConnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                          const std::shared_ptr<SHSDisplay>& display) override
    {
        log.push_back(FNFormat("connect %@ %d", display->name(), manager->isDisplayConnected(display)));
    }
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                            const std::shared_ptr<SHSDisplay>& display) override
    {
        log.push_back(FNFormat("disconnect %@ %d", display->name(), manager->isDisplayConnected(display)));
    }
    std::vector<std::string> log;
};

} // namespace

// Displays connect and disconnect on the next main-queue turn, observers hearing of it around the
// change of connectedDisplays; the main display cannot be disconnected, and ids are not reused.
TEST(SHDisplayTest, DisplaysConnectAndDisconnect)
{
    auto manager = std::make_shared<SHDisplayManager>();
    auto recorder = std::make_shared<DisplayRecorder>();
    manager->addObserver(recorder);
    auto car = manager->connectDisplayWithType(SHSDisplayTypeCar, FNRect::make(0, 0, 800, 480));
    EXPECT_FALSE(manager->isDisplayConnected(car));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(manager->isDisplayConnected(car));
    manager->disconnectDisplay(manager->mainDisplayOfManager());
    manager->disconnectDisplay(car);
    manager->disconnectDisplay(car);
    FNRunLoopTesting::runUntilIdleForTesting();
    auto external = manager->connectDisplayWithType(SHSDisplayTypeExternal);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"connect Car 0", "disconnect Car 0", "connect External 0"}));
    EXPECT_EQ(manager->connectedDisplays(), (std::vector<std::shared_ptr<SHSDisplay>>{manager->mainDisplayOfManager(), external}));
    EXPECT_NE(external->displayID(), car->displayID());
    EXPECT_EQ(car->referenceBounds().width(), 800);
}

// A connected display comes with a toolkit screen of its bounds and id, known before the
// display's observers hear of it, and the screen goes with the display.
TEST(SHDisplayTest, DisplaysBringTheirScreens)
{
    auto manager = std::make_shared<SHDisplayManager>();
    auto recorder = std::make_shared<DisplayRecorder>();
    manager->addObserver(recorder);
    std::vector<std::string> seen;
    auto center = FNNotificationCenter::defaultCenter();
    auto connected = center->addObserverForName(PWScreenDidConnectNotification, nullptr, nullptr, [&](const auto& notification) {
        auto screen = std::dynamic_pointer_cast<PWScreen>(notification->object());
        auto display = manager->displayWithIntegerDisplayID(screen->_integerDisplayID());
        seen.push_back(FNFormat("screen %@ of display %u, %zu heard", screen->identifier(),
                                display ? display->displayID() : 0u, recorder->log.size()));
    });
    auto gone = center->addObserverForName(PWScreenDidDisconnectNotification, nullptr, nullptr,
                                           [&](const auto&) { seen.push_back("screen gone"); });
    auto external = manager->connectDisplayWithType(SHSDisplayTypeExternal, FNRect::make(0, 0, 1280, 720));
    FNRunLoopTesting::runUntilIdleForTesting();
    auto screen = PWScreen::_screenWithIntegerDisplayID(external->displayID());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->bounds(), FNRect::make(0, 0, 1280, 720));
    EXPECT_EQ(seen, (std::vector<std::string>{FNFormat("screen display-%u of display %u, 0 heard", external->displayID(),
                                                       external->displayID())}));
    manager->disconnectDisplay(external);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(seen.back(), "screen gone");
    EXPECT_EQ(PWScreen::_screenWithIntegerDisplayID(external->displayID()), nullptr);
    EXPECT_EQ(manager->displayWithIntegerDisplayID(external->displayID()), nullptr);
}
