// The real shell restarted under its user: build/hearth on the test's copy of the demo phone,
// touched only through build/hearthctl, its settings changed as a person changes them, ended with
// SIGTERM and started again on the same device directory.
#include "support/HTShellScreenshots.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLoginApplication.h"

#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

constexpr const char* kRestartServices = "send com.varnel.hearth.services ";
// The control centre's settings row and brightness slider on the phone, in points.
constexpr double kRestartSettingsRowY = 289;
constexpr double kRestartAirplaneX = 51;
constexpr double kRestartWiFiX = 119;
constexpr double kRestartDoNotDisturbX = 256;
constexpr double kRestartOrientationLockX = 324;
constexpr double kRestartBrightnessY = 350;
// The shared tablet's lock screen: its "Log Out" button, in points; what the simulated system says
// as the switch ends the session, and what the shell booting in the login session says.
constexpr double kRestartLogoutX = 953;
constexpr double kRestartLogoutY = 1333;
constexpr const char* kRestartSessionEnded = "the user session switched";
constexpr const char* kRestartLoginBoot = "Boot destination: lock screen for the login user";

class HTShellRestartTest : public HTShellTestCase {
protected:
    explicit HTShellRestartTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void TearDown() override { stop(); }

    void start()
    {
        shell_ = HTStartShellProcess(device_.root());
        ASSERT_NE(shell_->output().find(kHearthIsRunning), std::string::npos) << shell_->output();
    }
    // SIGTERM, as the system ends the shell: it ends in order.
    void stop()
    {
        if (!shell_)
            return;
        shell_->sendSignal(SIGTERM);
        const auto status = shell_->waitForExit();
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << shell_->output();
        shell_.reset();
    }
    HTCtlRun ctl(const std::string& arguments) const { return HTRunHearthctl(device_.root(), arguments); }
    bool ctlUntil(const std::string& arguments, const std::string& text, bool holds = true) const
    {
        return HTHearthctlUntil(device_.root(), arguments, text, holds);
    }
    void tap(double x, double y) const { EXPECT_EQ(ctl(pointed("tap", x, y)).status, 0); }
    static std::string pointed(const char* command, double x, double y)
    {
        return std::string(command) + " " + std::to_string(int(std::lround(x))) + " " + std::to_string(int(std::lround(y)));
    }
    // A finger across the lock screen, then a pull up from the bottom edge: the control centre.
    void unlockAndOpenControlCentre() const
    {
        EXPECT_EQ(ctl("swipe 94 333 281 333 0.33").status, 0);
        ASSERT_TRUE(ctlUntil("lock-state", "unlocked")) << shell_->output();
        ctl("wait 1");
        EXPECT_EQ(ctl("swipe 187 666 187 300 0.3").status, 0);
        ASSERT_TRUE(ctlUntil(std::string(kRestartServices) + "2000066", "word 0: 1 ")) << shell_->output();
        ctl("wait 1");
    }
    std::shared_ptr<GXImage> screenshot(const std::string& name) const { return HTHearthctlScreenshot(device_.root(), name); }
    // Notes in front, the phone turned to landscape: the interface orientation the shell answers.
    std::string orientationOfNotesTurned() const
    {
        EXPECT_EQ(ctl("launch com.varnel.notes").status, 0);
        EXPECT_TRUE(ctlUntil(std::string(kRestartServices) + "2000002", "text: com.varnel.notes"));
        ctl("orientation 3");
        ctl("wait 1.5");
        const std::string answer = ctl(std::string(kRestartServices) + "2000016").output;
        ctl("orientation 1");
        ctl("home");
        ctl("wait 1.5");
        return answer;
    }

    std::unique_ptr<TSChildProcess> shell_;
};

// The share of the settings row and brightness slider's pixels that differ by more than a little.
double settingsDiffer(const GXImage& one, const GXImage& other)
{
    return HTDifferingShare(one, other, int((kRestartSettingsRowY - 25) * 2), int((kRestartBrightnessY + 25) * 2), 0.15);
}

} // namespace

// A person turns airplane mode on, Wi-Fi off, do not disturb and the orientation lock on and the
// brightness up in the control centre; the shell is ended and started again on the same device:
// the control centre shows the same settings, and an application no longer turns with the phone.
TEST_F(HTShellRestartTest, SettingsChangedInTheControlCentreAreKept)
{
    start();
    unlockAndOpenControlCentre();
    auto before = screenshot("restart-control-centre-as-shipped");
    ASSERT_TRUE(before);
    ctl("home");
    ctl("wait 1");
    // As shipped, Notes turns with the phone.
    EXPECT_NE(orientationOfNotesTurned().find("word 0: 3 "), std::string::npos) << shell_->output();

    EXPECT_EQ(ctl("swipe 187 666 187 300 0.3").status, 0);
    ASSERT_TRUE(ctlUntil(std::string(kRestartServices) + "2000066", "word 0: 1 ")) << shell_->output();
    ctl("wait 1");
    for (double x : {kRestartAirplaneX, kRestartWiFiX, kRestartDoNotDisturbX, kRestartOrientationLockX}) {
        tap(x, kRestartSettingsRowY);
        ctl("wait 0.5");
    }
    EXPECT_EQ(ctl(pointed("swipe", 188, kRestartBrightnessY) + " 280 " + std::to_string(int(kRestartBrightnessY)) + " 0.4").status, 0);
    ctl("wait 1");
    auto changed = screenshot("restart-control-centre-changed");
    ASSERT_TRUE(changed);
    ASSERT_GT(settingsDiffer(*before, *changed), 0.01) << "the taps changed nothing the control centre shows";
    ctl("home");
    ctl("wait 1");
    stop();

    start();
    unlockAndOpenControlCentre();
    auto kept = screenshot("restart-control-centre-kept");
    ASSERT_TRUE(kept);
    EXPECT_LT(settingsDiffer(*changed, *kept), 0.01);
    ctl("home");
    ctl("wait 1");
    EXPECT_NE(orientationOfNotesTurned().find("word 0: 1 "), std::string::npos) << shell_->output();
}

namespace {

// The demo tablet shared by Ava and Ben, with its login window.
class HTSharedTabletRestartTest : public HTShellRestartTest {
protected:
    HTSharedTabletRestartTest() : HTShellRestartTest("demo-tablet")
    {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        description->set("UserSessions", FNValue::dictionary({{"MultiUser", true},
                                                              {"User", "ava"},
                                                              {"UserType", 1},
                                                              {"GivenName", "Ava"},
                                                              {"Users", FNValue::array({FNValue::dictionary({{"User", "ben"}})})}}));
        writePlist("/device.plist", *description);
        writePlist("/Applications/LoginUI.app/Info.plist", HTTestLoginApplication::infoPlist());
    }
};

// The lock screen's "Log Out" ends Ava's session: the shell exits for the switch and the system
// starts it again on the same device, in the login session.
TEST_F(HTSharedTabletRestartTest, LoggingOutStartsTheShellAgainInTheLoginSession)
{
    start();
    ASSERT_TRUE(ctlUntil("lock-state", "locked")) << shell_->output();
    ctl("wait 1");
    screenshot("restart-shared-tablet-lock-screen");
    tap(kRestartLogoutX, kRestartLogoutY);
    ASSERT_TRUE(shell_->waitForLine(kRestartSessionEnded)) << shell_->output();
    const std::size_t ended = shell_->output().find(kRestartSessionEnded);
    ASSERT_TRUE(shell_->waitForLine(kRestartLoginBoot)) << shell_->output();
    EXPECT_GT(shell_->output().rfind(kRestartLoginBoot), ended) << "the shell booted again after the switch";
    // The new shell answers on the same device.
    ASSERT_TRUE(ctlUntil("lock-state", "locked")) << shell_->output();
    ctl("wait 1");
    EXPECT_TRUE(screenshot("restart-shared-tablet-login-session"));
}

} // namespace
