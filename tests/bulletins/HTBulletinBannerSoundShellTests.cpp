/*
 * Publishes bulletins to the banner feed through the shared POServer, then asks the shared
 * HTSoundController what is playing while each banner is up. publish() posts a bulletin and steps
 * test time until shownItem() finds a banner item, and the test checks that item. Both bulletins
 * go through the same shared controllers, so the first banner has to be gone before the second is
 * published.
 */
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "device/HTSoundController.h"
#include "foundation/FNDate.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "postwall/POSound.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The unlocked demo phone on its home screen, where bulletins come as banners.
class HTBulletinBannerSoundShellTest : public HTUnlockedShellTestCase {
protected:
    // Returns whichever bulletin banner is showing, without comparing identifiers, so call it with
    // no banner up. The result is null if none appears in time.
    std::shared_ptr<HTBulletinBannerItem> publish(const std::string& identifier, std::shared_ptr<POSound> sound)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setSectionID("com.varnel.Messages");
        bulletin->setTitle("Ada");
        bulletin->setMessage("Are we still on for lunch?");
        bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate);
        bulletin->setSound(std::move(sound));
        EXPECT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinFeedBanners, true));
        // Waits at most 40 steps of 0.1, 4 seconds of test time, and stops at the first banner so
        // that its sound can be checked early.
        for (int step = 0; step < 40 && !shownItem(); ++step) {
            advance(0.1);
            runUntilIdle();
        }
        return shownItem();
    }
    // Null when no banner shows, a link in the chain is missing, or the banner's item is of
    // another type.
    static std::shared_ptr<HTBulletinBannerItem> shownItem()
    {
        auto banners = HTBannerController::sharedInstance();
        auto controller = banners->isShowingBanner() ? banners->bannerViewController() : nullptr;
        auto context = controller ? controller->bannerContext() : nullptr;
        return context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
    }
};

} // namespace

// A banner plays its bulletin's sound as it comes in, and the sound holds the banner until it ends;
// a bulletin without a sound comes silently.
TEST_F(HTBulletinBannerSoundShellTest, ABannerPlaysItsBulletinsSound)
{
    // A tone alert under a tone of its own.
    auto tone = POSound::withToneAlert(5);
    tone->setToneIdentifier("tone-chime");
    auto item = publish("chime", tone);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->sound());
    EXPECT_TRUE(HTSoundController::sharedInstance()->isPlaying(item->sound()));
    HTBannerController::sharedInstance()->dismissBannerWithAnimationReason(false, 1);
    runUntilIdle();
    EXPECT_FALSE(HTSoundController::sharedInstance()->isPlaying(item->sound())) << "taking the banner away stops its sound";
    // Without this wait shownItem() could still find the first banner, and the next publish()
    // would return that item at once.
    advance(3);
    runUntilIdle();

    auto quiet = publish("quiet", nullptr);
    ASSERT_TRUE(quiet);
    EXPECT_FALSE(quiet->sound());
    // The quiet item has no sound to ask about, so the check covers every sound.
    EXPECT_FALSE(HTSoundController::sharedInstance()->isPlayingAnySound());
}
