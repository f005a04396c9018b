#include "toolkit/PWWindow.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Windows on the demo phone, with the window notifications recorded as "name window".
class PWWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {PWWindowDidBecomeVisibleNotification, PWWindowDidBecomeHiddenNotification,
                                 PWWindowDidMoveToScreenNotification})
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& notification) {
                    posted_.push_back(notification->name() + " " + nameOf(notification->object().get()));
                    userInfos_.push_back(notification->userInfo());
                }));
    }

    std::shared_ptr<PWWindow> window(const std::string& name, PWWindowLevel level = PWWindowLevelNormal)
    {
        auto window = std::make_shared<PWWindow>();
        window->setWindowLevel(level);
        names_.emplace_back(window.get(), name);
        return window;
    }
    std::string nameOf(const FNObject* object) const
    {
        for (const auto& [window, name] : names_)
            if (window == object)
                return name;
        return "?";
    }
    std::vector<std::string> order(const std::vector<std::shared_ptr<PWWindow>>& windows) const
    {
        std::vector<std::string> names;
        for (const auto& window : windows)
            names.push_back(nameOf(window.get()));
        return names;
    }

    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    std::vector<std::pair<const PWWindow*, std::string>> names_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::string> posted_;
    std::vector<FNValue> userInfos_;
};

class PWInternalWindow : public PWWindow {
public:
    bool _isInternalWindow() const override { return true; }
};

} // namespace

// A new window covers the main screen, hidden, opaque, at the normal level, and is not key.
TEST_F(PWWindowTest, NewWindowCoversTheMainScreenHidden)
{
    auto plain = window("plain");
    EXPECT_EQ(plain->screen(), PWScreen::mainScreen());
    EXPECT_EQ(plain->frame(), FNRect::make(0, 0, 375, 667));
    EXPECT_EQ(plain->bounds(), FNRect::make(0, 0, 375, 667));
    EXPECT_TRUE(plain->isHidden());
    EXPECT_EQ(plain->alpha(), 1.0);
    EXPECT_EQ(plain->windowLevel(), PWWindowLevelNormal);
    EXPECT_FALSE(plain->isKeyWindow());
    EXPECT_TRUE(posted_.empty());

    auto car = std::make_shared<PWScreen>("car", FNRect::make(0, 0, 800, 480), 1);
    EXPECT_EQ(std::make_shared<PWWindow>(car)->frame(), FNRect::make(0, 0, 800, 480));
}

// The toolkit's levels keep their order: normal < status bar < lock screen < alert < heads-up.
TEST_F(PWWindowTest, LevelsStackInTheirOrder)
{
    EXPECT_LT(PWWindowLevelNormal, PWWindowLevelStatusBar);
    EXPECT_LT(PWWindowLevelStatusBar, PWHearthLockScreenWindowLevel);
    EXPECT_LT(PWHearthLockScreenWindowLevel + 50, PWWindowLevelAlert);
    EXPECT_LT(PWWindowLevelAlert + 10, PWHUDWindowLevel);
}

// Windows list back to front by level; within a level the one shown last is in front, and a
// window made key and visible again comes forward. Windows that die leave the list.
TEST_F(PWWindowTest, AllWindowsAreOrderedByLevelThenByShowing)
{
    auto alert = window("alert", PWWindowLevelAlert);
    auto a = window("a");
    auto b = window("b");
    auto wallpaper = window("wallpaper", PWWindowLevelNormal - 3);
    EXPECT_EQ(order(PWWindow::allWindows()), (std::vector<std::string>{"wallpaper", "a", "b", "alert"}));

    a->setHidden(false);
    EXPECT_EQ(order(PWWindow::allWindows()), (std::vector<std::string>{"wallpaper", "b", "a", "alert"}));
    b->makeKeyAndVisible();
    a->makeKeyAndVisible();
    EXPECT_EQ(order(PWWindow::allWindows()), (std::vector<std::string>{"wallpaper", "b", "a", "alert"}));
    b->makeKeyAndVisible();
    EXPECT_EQ(order(PWWindow::allWindows()), (std::vector<std::string>{"wallpaper", "a", "b", "alert"}));

    a->setWindowLevel(PWHUDWindowLevel);
    EXPECT_EQ(order(PWWindow::allWindows()), (std::vector<std::string>{"wallpaper", "b", "alert", "a"}));

    alert.reset();
    EXPECT_EQ(order(PWWindow::allWindows()), (std::vector<std::string>{"wallpaper", "b", "a"}));
}

// The filtered listing leaves out internal windows unless asked, and hidden ones when asked.
TEST_F(PWWindowTest, FilteredListingOfWindows)
{
    auto shown = window("shown");
    shown->setHidden(false);
    auto hidden = window("hidden", PWWindowLevelStatusBar);
    auto keyboard = std::make_shared<PWInternalWindow>();
    names_.emplace_back(keyboard.get(), "keyboard");
    keyboard->setHidden(false);

    EXPECT_EQ(order(PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true)),
              (std::vector<std::string>{"shown", "keyboard"}));
    EXPECT_EQ(order(PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(false, false)),
              (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_EQ(order(PWWindow::allWindows()), (std::vector<std::string>{"shown", "keyboard", "hidden"}));
}

// Showing and hiding post their notification once per change, never for a repeat.
TEST_F(PWWindowTest, VisibilityChangesPostOnce)
{
    auto w = window("w");
    w->setHidden(false);
    w->setHidden(false);
    w->setHidden(true);
    w->setHidden(true);
    w->makeKeyAndVisible();
    w->makeKeyAndVisible();
    EXPECT_EQ(posted_, (std::vector<std::string>{"PWWindowDidBecomeVisibleNotification w",
                                                 "PWWindowDidBecomeHiddenNotification w",
                                                 "PWWindowDidBecomeVisibleNotification w"}));
}

// A screen change posts the move with the new screen in the user info (none when the window left
// every screen); the frame stays.
TEST_F(PWWindowTest, ScreenChangesPostTheNewScreen)
{
    auto w = window("w");
    auto car = std::make_shared<PWScreen>("car", FNRect::make(0, 0, 800, 480), 1);
    w->setScreen(PWScreen::mainScreen());
    w->setScreen(car);
    w->setScreen(car);
    w->setScreen(nullptr);
    EXPECT_EQ(posted_, (std::vector<std::string>{"PWWindowDidMoveToScreenNotification w",
                                                 "PWWindowDidMoveToScreenNotification w"}));
    ASSERT_EQ(userInfos_.size(), 2u);
    EXPECT_EQ(userInfos_[0][PWWindowNewScreenUserInfoKey].asObjectOf<PWScreen>(), car);
    EXPECT_FALSE(userInfos_[1].contains(PWWindowNewScreenUserInfoKey));
    EXPECT_EQ(w->screen(), nullptr);
    EXPECT_EQ(w->frame(), FNRect::make(0, 0, 375, 667));
}

// One key window at a time; hiding it or letting it die leaves no key window.
TEST_F(PWWindowTest, OneKeyWindowAtATime)
{
    auto a = window("a");
    auto b = window("b");
    a->makeKeyAndVisible();
    EXPECT_TRUE(a->isKeyWindow());
    EXPECT_FALSE(a->isHidden());
    b->makeKeyAndVisible();
    EXPECT_FALSE(a->isKeyWindow());
    EXPECT_EQ(PWWindow::keyWindow(), b);

    b->setHidden(true);
    EXPECT_EQ(PWWindow::keyWindow(), nullptr);
    a->makeKeyWindow();
    a.reset();
    EXPECT_EQ(PWWindow::keyWindow(), nullptr);
}
