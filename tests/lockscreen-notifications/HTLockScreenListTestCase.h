/*
 * Brings a simulated phone to its lock screen and gives tests the means to feed the notification
 * list there. A test calls lock() first, since that boots the shell and checks that the list
 * exists. Bulletins made by bulletin() or sounding() then go through publish() to the bulletin
 * server, and the run loop is drained so that a test can look at the list straight afterwards.
 */
#pragma once

#include "bulletins/HTBulletinSoundController.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "postwall/POSound.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include <gtest/gtest.h>

// A demo device locked with the screen on, its lock screen's notification list fed by the
// bulletin server on the lock-screen feed.
class HTLockScreenListTestCase : public HTShellTestCase {
protected:
    explicit HTLockScreenListTestCase(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    // The passcode file is written before boot() so that the shell starts with it. If the boot
    // already ends locked, the manual lock is skipped and screenOff has no effect. The ASSERTs
    // leave only this method, so a test carries on after a failure here.
    void lock(bool withPasscode = false, bool screenOff = false)
    {
        if (withPasscode)
            writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        if (!manager()->isUILocked()) {
            manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, screenOff}}));
            runTransitions();
        }
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_NE(list(), nullptr);
        layOut();
    }
    void layOut()
    {
        if (const auto view = HTTestLockScreen(manager())->lockScreenView())
            view->layoutIfNeeded();
        runUntilIdle();
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    // Null when there is no lock screen. listView() uses the result unchecked, so call that one
    // only while the phone is locked.
    static std::shared_ptr<HTLockScreenNotificationListController> list()
    {
        const auto lockScreen = HTTestLockScreen(manager());
        return lockScreen ? lockScreen->notificationListController() : nullptr;
    }
    static std::shared_ptr<HTLockScreenNotificationListView> listView() { return list()->notificationView(); }

    // A bulletin of the section from the sender, arriving now, whose default action counts its runs.
    std::shared_ptr<POBulletin> bulletin(const std::string& identifier, const std::string& contact = "ada@example.com",
                                         const std::string& section = "com.varnel.MobileSMS")
    {
        auto made = std::make_shared<POBulletin>();
        made->setBulletinID(identifier);
        made->setSectionID(section);
        made->setTitle("Ada");
        made->setMessage("Message " + identifier);
        made->setCoalescesWhenLocked(true);
        made->setContext(FNValue::dictionary({{kPOBulletinContextContactInfoKey, FNValue(contact)}}));
        // Each bulletin is dated one second further ahead than the last, the third at now plus 3,
        // so bulletins made in the same instant still have a definite order.
        const double now = FNDate::now().timeIntervalSinceReferenceDate + static_cast<double>(++arrivals_);
        made->setDate(now);
        made->setLastInterruptDate(now);
        // The callback holds a bare pointer to the fixture, so the action must not run after the
        // test has ended.
        auto open = POAction::actionWithLaunchBundleIDCallblock(section, [this](const std::shared_ptr<FNObject>&) {
            ++actionRuns_;
            return true;
        });
        made->setDefaultAction(open);
        return made;
    }
    static void publish(const std::shared_ptr<POBulletin>& bulletin, bool lightsAndSirens = true)
    {
        ASSERT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x8, lightsAndSirens));
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    // A bulletin that plays tone alert 5 under a tone of its own.
    std::shared_ptr<POBulletin> sounding(const std::string& identifier, const std::string& contact = "ada@example.com")
    {
        auto made = bulletin(identifier, contact);
        auto sound = POSound::withToneAlert(5);
        // A tone name of its own for each identifier keeps the sounds of two bulletins distinct.
        sound->setToneIdentifier("tone-" + identifier);
        made->setSound(sound);
        return made;
    }
    static bool playing(const std::shared_ptr<POBulletin>& bulletin)
    {
        return HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(bulletin);
    }

    int actionRuns_ = 0;
    int arrivals_ = 0;
};
