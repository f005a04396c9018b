// The real shell driven from outside: build/hearth on a copy of the demo phone, touched, asked and
// pictured only through build/hearthctl, ended with SIGTERM; its pictures set against what the
// in-process renderer draws of the same screens.
#include "compositing/GXImage.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "support/HTShellProcess.h"
#include "support/HTShellScreenshots.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The whole-program run: its own copy of the demo phone in the build tree, the shell on it.
class HTHearthctlProgramTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        root_ = TSBinaryDirectory() + "/hearthctl-test/device-" + std::to_string(::getpid());
        fs::remove_all(root_);
        fs::create_directories(fs::path(root_).parent_path());
        fs::copy(TSDemoDevicePath("demo-phone"), root_, fs::copy_options::recursive);
        shell_ = HTStartShellProcess(root_);
        ASSERT_NE(shell_->output().find(kHearthIsRunning), std::string::npos) << shell_->output();
    }
    void TearDown() override
    {
        if (shell_) {
            shell_->sendSignal(SIGTERM);
            shell_->waitForExit();
        }
        fs::remove_all(root_);
    }

    HTCtlRun ctl(const std::string& arguments) const { return HTRunHearthctl(root_, arguments); }
    bool ctlUntil(const std::string& arguments, const std::string& text, bool holds = true, int tries = 100) const
    {
        return HTHearthctlUntil(root_, arguments, text, holds, tries);
    }
    // Back home: no application in front, and the zoom back to the icons run out.
    bool returnHome() const
    {
        const bool home = ctl("home").status == 0 && ctlUntil(kFrontmost, "text: com.", false);
        ctl("wait 1.5");
        return home;
    }
    static constexpr const char* kFrontmost = "send com.varnel.hearth.services 2000002";
    std::shared_ptr<GXImage> screenshot(const std::string& name) const { return HTHearthctlScreenshot(root_, name); }

    std::string root_;
    std::unique_ptr<TSChildProcess> shell_;
};

// The share of pixels below the status bar whose colour differs by more than a little: what the
// clock and the dates that move with the day account for.
double differingShare(const GXImage& one, const GXImage& other)
{
    return HTDifferingShare(one, other, int(20 * 2 * 1.5), one.pixelHeight(), 0.1);
}

} // namespace

// A person at the running phone through hearthctl: it boots locked, a swipe unlocks it, a tap on
// an icon launches that application, the home button returns, a notification posted by an
// application opens it when its banner is tapped, a swipe up from the bottom edge opens the
// control centre; the pictures are what the in-process renderer draws of the same
// screens, and SIGTERM ends the shell in order.
TEST_F(HTHearthctlProgramTest, APersonDrivesTheRunningShellFromOutside)
{
    EXPECT_EQ(ctl("lock-state").output, "locked\n");
    auto locked = screenshot("hearthctl-lock");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->pixelWidth(), 750);
    EXPECT_EQ(locked->pixelHeight(), 1334);

    EXPECT_EQ(ctl("swipe 94 333 281 333 0.33").status, 0);
    ASSERT_TRUE(ctlUntil("lock-state", "unlocked")) << shell_->output();
    ctl("wait 1");
    auto home = screenshot("hearthctl-home");
    ASSERT_TRUE(home);

    // The Notes icon: fourth column, second row.
    EXPECT_EQ(ctl("tap 317 145").status, 0);
    EXPECT_TRUE(ctlUntil(kFrontmost, "text: com.varnel.notes")) << shell_->output();
    EXPECT_TRUE(returnHome());

    // Messages posts through the data-provider connection; a tap on its banner opens it.
    EXPECT_EQ(ctl("--as com.varnel.Messages bulletin post lunch Anna 'Lunch at noon?'").status, 0);
    ctl("wait 1");
    auto banner = screenshot("hearthctl-banner");
    ASSERT_TRUE(banner);
    EXPECT_EQ(ctl("tap 187 40").status, 0);
    EXPECT_TRUE(ctlUntil(kFrontmost, "text: com.varnel.Messages")) << shell_->output();
    EXPECT_EQ(ctl("--as com.varnel.Messages bulletin withdraw lunch").status, 0);
    const HTCtlRun stranger = ctl("--as com.varnel.nobody bulletin post x Title");
    EXPECT_EQ(stranger.status, 1);
    EXPECT_NE(stranger.output.find("no application or daemon com.varnel.nobody"), std::string::npos) << stranger.output;
    EXPECT_TRUE(returnHome());
    EXPECT_EQ(ctl("swipe 187 666 187 300 0.3").status, 0);
    EXPECT_TRUE(ctlUntil("send com.varnel.hearth.services 2000066", "word 0: 1 ")) << shell_->output();

    // Refusals come back with their reason and a status of their own.
    const HTCtlRun refused = ctl("orientation 9");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("an orientation is 1"), std::string::npos) << refused.output;
    EXPECT_EQ(ctl("no-such-command").status, 2);

    shell_->sendSignal(SIGTERM);
    const auto status = shell_->waitForExit();
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << shell_->output();
    shell_.reset();
    EXPECT_EQ(ctl("lock-state").status, 3);

    // The same screens drawn in this process, from a boot that locks as the shipped phone does.
    allowAutoLock();
    boot();
    runTransitions();
    auto inProcessLocked = PWScreenRenderImageOfScreen(PWScreen::mainScreen());
    ASSERT_TRUE(inProcessLocked);
    HTWriteTestImage(inProcessLocked, "hearthctl-lock-in-process");
    EXPECT_LT(differingShare(*locked, *inProcessLocked), 0.05);
    PWTouchInjector fingers;
    HTDragFingerSideways(fingers, {94, 333}, 187);
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    // The icons and dock come in after the unlock: the picture is of the settled screen.
    advance(2);
    runTransitions();
    auto inProcessHome = PWScreenRenderImageOfScreen(PWScreen::mainScreen());
    ASSERT_TRUE(inProcessHome);
    HTWriteTestImage(inProcessHome, "hearthctl-home-in-process");
    EXPECT_LT(differingShare(*home, *inProcessHome), 0.05);
}
