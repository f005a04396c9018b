#include "workspace/HTUnlockedShellTestCase.h"

#include "foundation/FNAssert.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTScreenManager.h"

#include <string>
#include <vector>

namespace {

// Takes the screens of displays of one type and writes down what it hears.
class RecordingScreenHandler : public FNObject, public HTScreenConnectionHandler {
public:
    explicit RecordingScreenHandler(SHSDisplayType takes) : takes_(takes) {}
    bool screenManagerShouldBindConnectionHandlerToScreen(const std::shared_ptr<HTScreenManager>&,
                                                          const std::shared_ptr<PWScreen>& screen) override
    {
        ++offers;
        auto display = SHDisplayManager::displayForScreen(screen);
        return display && display->type() == takes_;
    }
    void screenManagerDidTriggerConnectionHandlerEventForScreen(const std::shared_ptr<HTScreenManager>&,
                                                                HTScreenConnectionHandlerEvent event,
                                                                const std::shared_ptr<PWScreen>& screen) override
    {
        events.push_back({event, screen});
    }
    struct Event {
        HTScreenConnectionHandlerEvent event;
        std::shared_ptr<PWScreen> screen;
    };
    std::vector<Event> events;
    int offers = 0;

private:
    const SHSDisplayType takes_;
};

// The screen manager of the booted demo phone, with handlers of the test's own.
class HTScreenManagerTest : public HTUnlockedShellTestCase {
protected:
    std::shared_ptr<SHSDisplay> connect(SHSDisplayType type) { return connectDisplay(type, FNRect::make(0, 0, 1280, 720)); }
    void disconnect(const std::shared_ptr<SHSDisplay>& display)
    {
        SHDisplayManager::sharedInstance()->disconnectDisplay(display);
        runUntilIdle();
    }
    std::shared_ptr<HTScreenManager> manager = HTScreenManager::sharedInstance();
};

// A connecting screen goes to the first handler that takes it, which later hears its
// disconnection; the handler after it is never bound to it.
TEST_F(HTScreenManagerTest, FirstTakerIsBoundUntilTheScreenGoes)
{
    auto first = std::make_shared<RecordingScreenHandler>(SHSDisplayTypeExternal);
    auto second = std::make_shared<RecordingScreenHandler>(SHSDisplayTypeExternal);
    manager->addConnectionHandler(first);
    manager->addConnectionHandler(second);
    auto display = connect(SHSDisplayTypeExternal);
    auto screen = PWScreen::_screenWithIntegerDisplayID(display->displayID());
    ASSERT_TRUE(screen);
    ASSERT_EQ(first->events.size(), 1u);
    EXPECT_EQ(first->events[0].event, HTScreenConnectionHandlerEventConnect);
    EXPECT_EQ(first->events[0].screen, screen);
    EXPECT_TRUE(second->events.empty());

    disconnect(display);
    ASSERT_EQ(first->events.size(), 2u);
    EXPECT_EQ(first->events[1].event, HTScreenConnectionHandlerEventDisconnect);
    EXPECT_EQ(first->events[1].screen, screen);
    EXPECT_TRUE(second->events.empty());
    // The screen's display is still known after it went.
    EXPECT_EQ(manager->lastDisplayForScreen(screen), display);
    EXPECT_EQ(manager->lastDisplayForScreenWithID(display->displayID()), display);
}

// A handler registered after a screen connected hears of it at registration; a screen nobody
// took stays free for it.
TEST_F(HTScreenManagerTest, LateHandlerHearsScreensAlreadyConnected)
{
    auto display = connect(SHSDisplayTypeApplication);
    auto other = std::make_shared<RecordingScreenHandler>(SHSDisplayTypeExternal);
    manager->addConnectionHandler(other);
    EXPECT_TRUE(other->events.empty());
    EXPECT_GT(other->offers, 0);
    auto late = std::make_shared<RecordingScreenHandler>(SHSDisplayTypeApplication);
    manager->addConnectionHandler(late);
    ASSERT_EQ(late->events.size(), 1u);
    EXPECT_EQ(late->events[0].screen, PWScreen::_screenWithIntegerDisplayID(display->displayID()));
    // Bound once: registering another handler offers it nothing already taken.
    manager->addConnectionHandler(std::make_shared<RecordingScreenHandler>(SHSDisplayTypeApplication));
    EXPECT_EQ(late->events.size(), 1u);
}

// The main screen's display is known from the start; a screen never seen has none.
TEST_F(HTScreenManagerTest, DisplaysOfScreens)
{
    EXPECT_EQ(manager->lastDisplayForScreen(PWScreen::mainScreen()), SHDisplayManager::mainDisplay());
    EXPECT_EQ(manager->lastDisplayForScreenWithID(4242), nullptr);
}

// A missing handler or screen is a programming error.
TEST_F(HTScreenManagerTest, MissingArgumentsAreRefused)
{
    EXPECT_THROW(manager->addConnectionHandler(nullptr), FNInternalInconsistencyException);
    EXPECT_THROW(manager->lastDisplayForScreen(nullptr), FNInternalInconsistencyException);
}

} // namespace
