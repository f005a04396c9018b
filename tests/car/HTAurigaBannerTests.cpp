#include "foundation/FNDate.h"
#include "car/HTAurigaAlertItemBannerItem.h"
#include "car/HTAurigaAlertItemBannerSource.h"
#include "car/HTAurigaBannerTarget.h"
#include "car/HTAurigaBannerView.h"
#include "car/HTAurigaBannerViewButton.h"
#include "car/HTAurigaBulletinBannerItem.h"
#include "car/HTAurigaBulletinBannerSource.h"
#include "car/HTAurigaSessionConfiguration.h"

#include "alerts/HTAlertItemsController.h"
#include "assistant/HTAssistantController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTDefaults.h"
#include "core/HTVolumePressBandits.h"
#include "core/Hearth.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthui/HTAlertItem.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestBannerSource.h"
#include "support/HTTestCarScreen.h"
#include "foundation/FNUserDefaults.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

namespace {

// An alert item of a test, allowed in the car, with a sheet it fills itself.
class HTAurigaBannerTestAlertItem : public HTAlertItem {
public:
    std::string title = "Low Battery";
    std::string message = "10% of battery remaining";
    bool messageInCar = false;
    bool allowMessageInCar() const override { return messageInCar; }

protected:
    void configureRequirePasscodeForActions(bool, bool) override
    {
        alertSheet()->setTitle(title);
        alertSheet()->setMessage(message);
    }
};

// Records what the target told its observer.
class HTAurigaBannerTestObserver : public HTAurigaBannerTargetObserver {
public:
    std::vector<std::int32_t> reasons;
    void aurigaBannerTargetDidChangeContextWithDismissReason(HTAurigaBannerTarget&, std::int32_t reason) override
    {
        reasons.push_back(reason);
    }
};

// The demo phone with the demo car, where Puzzler hands its notifications to the car's voice
// assistant and Maps runs full screen on the car.
class HTAurigaBannerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCar());
        writePlist("/Applications/Puzzler.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Puzzler.app/Info.plist");
        ASSERT_TRUE(info);
        info->set("HTAurigaLaunchModes", FNValue::array({"Vesper"}));
        writePlist("/Applications/Puzzler.app/Info.plist", *info);
        writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
        boot();
        bulletinDate_ = FNDate::now().timeIntervalSinceReferenceDate;
    }
    std::shared_ptr<HTAurigaSessionConfiguration> configuration()
    {
        if (!configuration_)
            configuration_ = std::make_shared<HTAurigaSessionConfiguration>(std::make_shared<VHVehicleInformation>(),
                                                                            AQExternalDevice::connectedCarDevice(),
                                                                            PWScreen::_carScreen());
        return configuration_;
    }
    inline static double bulletinDate_ = 0;
    static std::shared_ptr<POBulletin> bulletin(const std::string& section, const std::string& identifier = "b1")
    {
        auto made = std::make_shared<POBulletin>();
        made->setBulletinID(identifier);
        made->setSectionID(section);
        made->setTitle("Title of " + identifier);
        made->setMessage("Message of " + identifier);
        // One recent moment for all: the booted server expires bulletins a week old.
        made->setDate(bulletinDate_);
        return made;
    }
    std::shared_ptr<HTAurigaBulletinBannerItem> item(const std::shared_ptr<POBulletin>& bulletin)
    {
        return HTAurigaBulletinBannerItem::itemWithBulletinFeedConfiguration(bulletin, 0x80, configuration());
    }
    static std::shared_ptr<HTUIScriptedPluginController> assistantPlugin()
    {
        return std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    }

    std::shared_ptr<HTAurigaSessionConfiguration> configuration_;
};

} // namespace

// Action types by the section's application: a gate-keeper application hands to the assistant
// without sub-actions (a plain dismissal during a call), a full-screen car application opens,
// another application dismisses unless it has supplementary actions, and a critical section
// hands to the assistant with the alert glyph.
TEST_F(HTAurigaBannerTest, BulletinItemActionTypes)
{
    auto gate = item(bulletin("com.example.puzzler"));
    EXPECT_EQ(gate->defaultActionType(), HTAurigaBannerActionTypeAssistant);
    EXPECT_EQ(gate->subActionLabels(), std::nullopt);
    EXPECT_TRUE(gate->subActions().empty());
    EXPECT_FALSE(gate->shouldShowModalSubActions());

    EXPECT_EQ(item(bulletin("com.varnel.Maps"))->defaultActionType(), HTAurigaBannerActionTypeOpen);

    auto plain = bulletin("com.varnel.notes");
    EXPECT_EQ(item(plain)->defaultActionType(), HTAurigaBannerActionTypeDismiss);
    plain->setSupplementaryActions({POAction::actionWithIdentifierTitle("reply", "Reply")});
    auto withActions = item(plain);
    EXPECT_EQ(withActions->defaultActionType(), HTAurigaBannerActionTypeOpen);
    EXPECT_TRUE(withActions->shouldShowModalSubActions());
    ASSERT_TRUE(withActions->subActionLabels());
    EXPECT_EQ(withActions->subActionLabels()->size(), 2u);
    EXPECT_EQ(withActions->subActionLabels()->front(), "Reply");
    EXPECT_EQ(withActions->subActions().size(), 2u);
    EXPECT_EQ(withActions->subTitle(), std::optional<std::string>("Notes"));

    auto critical = std::make_shared<POSectionInfo>("com.varnel.notes", 0);
    critical->setDisplaysCriticalBulletins(true);
    POServer::sharedInstance()->setSectionInfo(critical);
    auto alert = item(bulletin("com.varnel.notes", "b2"));
    EXPECT_EQ(alert->defaultActionType(), HTAurigaBannerActionTypeAssistant);
    ASSERT_TRUE(alert->categoryImage());
    EXPECT_EQ(alert->categoryImage()->size(), PWImage::imageNamedInBundle("CarBannerAlertGlyph", FNBundle::mainBundle())->size());

    TWCallCenter::sharedInstance()->dialCall("555-0100");
    runUntilIdle();
    EXPECT_EQ(gate->effectiveDefaultActionType(), HTAurigaBannerActionTypeDismiss);
    TWCallCenter::sharedInstance()->disconnectAllCalls();
    runUntilIdle();
    EXPECT_EQ(gate->effectiveDefaultActionType(), HTAurigaBannerActionTypeAssistant);
}

// The car banner content wins over the bulletin's texts; an update with another bulletin changes
// nothing, one of the same bulletin takes its texts.
TEST_F(HTAurigaBannerTest, BulletinItemTextsAndUpdates)
{
    auto first = bulletin("com.varnel.notes");
    first->setAurigaBannerContent(POContent{"Car title", std::nullopt, std::nullopt});
    auto banner = item(first);
    EXPECT_EQ(banner->title(), std::optional<std::string>("Car title"));
    EXPECT_EQ(banner->message(), std::optional<std::string>("Message of b1"));
    EXPECT_EQ(banner->sourceDate(), first->date());
    EXPECT_TRUE(banner->isAurigaBannerItem());
    EXPECT_FALSE(std::make_shared<HTTestBannerItem>("main")->isAurigaBannerItem());

    banner->updateBulletinToInstance(bulletin("com.varnel.notes", "other"));
    EXPECT_EQ(banner->title(), std::optional<std::string>("Car title"));
    auto second = bulletin("com.varnel.notes");
    second->setTitle("Second");
    banner->updateBulletinToInstance(second);
    EXPECT_EQ(banner->title(), std::optional<std::string>("Second"));
    EXPECT_TRUE(banner->matchesContext(bulletin("com.varnel.notes")));
    EXPECT_FALSE(banner->matchesContext(bulletin("com.varnel.notes", "b9")));
}

// An alert item's banner is sticky and dismisses; with its message allowed in the car it hands
// a request of the car notifications section to the assistant (event 8) and then dismisses.
TEST_F(HTAurigaBannerTest, AlertItemBannerHandsAllowedMessageToAssistant)
{
    auto alert = std::make_shared<HTAurigaBannerTestAlertItem>();
    alert->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(false, false);
    auto banner = HTAurigaAlertItemBannerItem::itemWithAlertItemConfiguration(alert, configuration());
    EXPECT_TRUE(banner->isSticky());
    EXPECT_EQ(banner->title(), std::optional<std::string>("Low Battery"));
    EXPECT_EQ(banner->message(), std::nullopt);
    EXPECT_EQ(banner->defaultActionType(), HTAurigaBannerActionTypeDismiss);

    alert->messageInCar = true;
    alert->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(banner->keptMessage(), std::optional<std::string>("10% of battery remaining"));
    EXPECT_EQ(banner->defaultActionType(), HTAurigaBannerActionTypeAssistant);

    auto plugin = assistantPlugin();
    ASSERT_TRUE(plugin);
    const std::size_t before = plugin->handledEvents().size();
    HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
    runUntilIdle();
    EXPECT_TRUE(banner->action()(nullptr));
    runUntilIdle();
    ASSERT_EQ(plugin->handledEvents().size(), before + 1);
    const auto& handed = plugin->handledEvents().back();
    EXPECT_EQ(handed.event, 8);
    auto request = handed.context.asObjectOf<POBulletin>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->sectionID(), "com.varnel.hearth.auriga.notifications");
    EXPECT_EQ(request->message(), "10% of battery remaining");
    EXPECT_TRUE(alert->_didEverDeactivate());
}

// The base item is abstract, and every item needs its configuration and model.
TEST_F(HTAurigaBannerTest, ItemsAssertTheirArguments)
{
    EXPECT_THROW(HTAurigaBulletinBannerItem(nullptr, 0x80, configuration()), FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaBulletinBannerItem(bulletin("com.varnel.notes"), 0x80, nullptr), FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaAlertItemBannerItem(nullptr, configuration()), FNInternalInconsistencyException);
}

namespace {

// A car banner target with one test source, on the virtual clock.
class HTAurigaBannerTargetTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        target_ = HTAurigaBannerTarget::target();
        target_->setObserver(observer_);
        target_->registerSource(source_);
    }
    void TearDown() override { target_->invalidate(); }
    std::shared_ptr<HTTestBannerItem> show(const std::string& name)
    {
        auto item = source_->add(name);
        target_->signalSource(source_);
        return item;
    }
    std::string current() const { return target_->currentContext() ? HTTestBannerSource::nameOf(target_->currentContext()) : ""; }

    std::shared_ptr<HTAurigaBannerTarget> target_;
    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
    std::shared_ptr<HTAurigaBannerTestObserver> observer_ = std::make_shared<HTAurigaBannerTestObserver>();
};

} // namespace

// Alone, a banner goes at 10 s with reason 2; a waiting one replaces it at 4 s without pending it.
TEST_F(HTAurigaBannerTargetTest, TimesOutAndIsReplaced)
{
    show("a");
    EXPECT_EQ(current(), "a");
    advance(9.9);
    EXPECT_EQ(current(), "a");
    advance(0.2);
    EXPECT_EQ(current(), "");
    EXPECT_EQ(observer_->reasons, (std::vector<std::int32_t>{0, 2}));

    show("b");
    show("c");
    EXPECT_EQ(current(), "b");
    advance(3.9);
    EXPECT_EQ(current(), "b");
    advance(0.2);
    EXPECT_EQ(current(), "c");
    EXPECT_TRUE(target_->pendedContexts().empty());
    EXPECT_EQ(observer_->reasons.back(), 2);
}

// A sound still playing holds the banner past 10 s until it ends; a sticky banner stays past
// 900 s; a non-sticky banner held by a pause goes at 900 s.
TEST_F(HTAurigaBannerTargetTest, SoundStickyAndKillInterval)
{
    auto loud = source_->add("loud");
    loud->hasSound_ = true;
    target_->signalSource(source_);
    advance(12);
    EXPECT_EQ(current(), "loud");
    EXPECT_TRUE(target_->displayAssertions() & HTAurigaBannerTarget::kAssertionSound);
    loud->endSound();
    EXPECT_EQ(current(), "");

    source_->add("sticky")->sticky_ = true;
    target_->signalSource(source_);
    advance(1000);
    EXPECT_EQ(current(), "sticky");
    target_->noteContextCanceled(target_->currentContext());
    EXPECT_EQ(current(), "");

    show("held");
    target_->setPausedForUserInteraction(true);
    advance(899);
    EXPECT_EQ(current(), "held");
    advance(2);
    EXPECT_EQ(current(), "");
}

// Pausing with nothing on screen takes no pause; a pause holds a banner past its timers and its
// end lets it go at once.
TEST_F(HTAurigaBannerTargetTest, PauseForUserInteraction)
{
    target_->setPausedForUserInteraction(true);
    EXPECT_FALSE(target_->isPausedForUserInteraction());
    show("a");
    target_->setPausedForUserInteraction(true);
    advance(20);
    EXPECT_EQ(current(), "a");
    target_->setPausedForUserInteraction(false);
    EXPECT_EQ(current(), "");
}

// A suspension pushes the banner aside; on resume it comes back before a newer one. A second
// reason, or the end of one while another remains, changes nothing.
TEST_F(HTAurigaBannerTargetTest, SuspensionPendsAndResumeShowsItFirst)
{
    show("a");
    target_->setSuspendedCancellingCurrentForReason(true, false, "first");
    EXPECT_EQ(current(), "");
    ASSERT_EQ(target_->pendedContexts().size(), 1u);
    show("b");
    EXPECT_EQ(current(), "");
    const auto told = observer_->reasons.size();
    target_->setSuspendedCancellingCurrentForReason(true, false, "second");
    target_->setSuspendedCancellingCurrentForReason(false, false, "first");
    EXPECT_EQ(observer_->reasons.size(), told);
    target_->setSuspendedCancellingCurrentForReason(false, false, "second");
    EXPECT_EQ(current(), "a");
    EXPECT_TRUE(target_->pendedContexts().empty());
    advance(4.1);
    EXPECT_EQ(current(), "b");
}

// The assistant keeps a banner it can show beside it and pushes aside one it cannot.
TEST_F(HTAurigaBannerTargetTest, AssistantSuspension)
{
    show("a");
    target_->setSuspendedCancellingCurrentForReason(true, false, HTAurigaNotificationSuspensionReasonAssistant);
    EXPECT_EQ(current(), "");
    target_->setSuspendedCancellingCurrentForReason(false, false, HTAurigaNotificationSuspensionReasonAssistant);
    EXPECT_EQ(current(), "a");
}

// A source's withdrawal takes its banner with reason 3, also from the pended list; an
// unregistered source's banner goes too.
TEST_F(HTAurigaBannerTargetTest, WithdrawalBySource)
{
    show("a");
    target_->dismissCurrentBannerContextForSource(source_);
    EXPECT_EQ(current(), "");
    EXPECT_EQ(observer_->reasons.back(), 3);
    show("b");
    target_->setSuspendedCancellingCurrentForReason(true, false, "x");
    EXPECT_EQ(target_->currentBannerContextForSource(source_), target_->pendedContexts().front());
    target_->unregisterSource(source_);
    EXPECT_TRUE(target_->pendedContexts().empty());
    target_->unregisterSource(source_);
}

namespace {

// The car screen's target with its two sources, attached as on a car screen: the target registers
// a main-queue turn after it is made and the sources attach when the manager reports it.
class HTAurigaBannerSourcesTest : public HTAurigaBannerTest {
protected:
    void SetUp() override
    {
        HTAurigaBannerTest::SetUp();
        target_ = HTAurigaBannerTarget::target();
        target_->setObserver(observer_);
        alerts_ = HTAurigaAlertItemBannerSource::sourceWithConfigurationAllowedTargetIdentifier(configuration(),
                                                                                               target_->bannerTargetIdentifier());
        bulletins_ = HTAurigaBulletinBannerSource::sourceWithConfigurationAllowedTargetIdentifier(configuration(),
                                                                                                 target_->bannerTargetIdentifier());
        runUntilIdle();
    }
    void TearDown() override { target_->invalidate(); }
    void publish(const std::shared_ptr<POBulletin>& bulletin)
    {
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x80, true);
        runUntilIdle();
    }
    std::shared_ptr<HTAurigaBannerItem> shown() const
    {
        return target_->currentContext() ? std::dynamic_pointer_cast<HTAurigaBannerItem>(target_->currentContext()->item()) : nullptr;
    }
    std::string shownTitle() const
    {
        auto item = shown();
        return item ? item->title().value_or("") : "";
    }

    std::shared_ptr<HTAurigaBannerTarget> target_;
    std::shared_ptr<HTAurigaBannerTestObserver> observer_ = std::make_shared<HTAurigaBannerTestObserver>();
    std::shared_ptr<HTAurigaAlertItemBannerSource> alerts_;
    std::shared_ptr<HTAurigaBulletinBannerSource> bulletins_;
};

} // namespace

// A bulletin of the car feed that comes twice shows once, with the later texts.
TEST_F(HTAurigaBannerSourcesTest, BulletinAddedTwiceShowsOnce)
{
    publish(bulletin("com.varnel.notes"));
    EXPECT_EQ(shownTitle(), "Title of b1");
    auto again = bulletin("com.varnel.notes");
    again->setTitle("Later");
    publish(again);
    EXPECT_EQ(shownTitle(), "Later");
    EXPECT_TRUE(bulletins_->enqueuedItems().empty());
    advance(10.1);
    EXPECT_EQ(shown(), nullptr);
}

// Withdrawn on screen it goes with reason 3; withdrawn while queued it never shows.
TEST_F(HTAurigaBannerSourcesTest, WithdrawnBulletins)
{
    publish(bulletin("com.varnel.notes", "b1"));
    publish(bulletin("com.varnel.notes", "b2"));
    ASSERT_EQ(bulletins_->enqueuedItems().size(), 1u);
    POServer::sharedInstance()->withdrawBulletinWithID("b2");
    runUntilIdle();
    EXPECT_TRUE(bulletins_->enqueuedItems().empty());
    POServer::sharedInstance()->withdrawBulletinWithID("b1");
    runUntilIdle();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(observer_->reasons.back(), 3);
}

// In quiet mode only a bulletin that overrides it comes through.
TEST_F(HTAurigaBannerSourcesTest, QuietMode)
{
    POServer::sharedInstance()->setAlertBehaviorOverrides(1);
    runUntilIdle();
    publish(bulletin("com.varnel.notes", "quiet"));
    EXPECT_EQ(shown(), nullptr);
    auto loud = bulletin("com.varnel.notes", "loud");
    loud->setBulletinAlertShouldOverrideQuietMode(true);
    publish(loud);
    EXPECT_EQ(shownTitle(), "Title of loud");
}

// Alert items: one not allowed in the car never shows; an allowed one shows once while queued,
// keeps its banner when pended, goes when dismissed, and cancelling its banner dismisses it.
TEST_F(HTAurigaBannerSourcesTest, AlertItems)
{
    auto controller = HTAlertItemsController::sharedInstance();
    auto barred = std::make_shared<HTAurigaBannerTestAlertItem>();
    controller->activateAlertItem(barred);
    runUntilIdle();
    EXPECT_EQ(shown(), nullptr);
    controller->deactivateAlertItem(barred);
    runUntilIdle();

    auto alert = std::make_shared<HTAurigaBannerTestAlertItem>();
    alert->setAllowInCar(true);
    controller->activateAlertItem(alert);
    runUntilIdle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shownTitle(), "Low Battery");
    EXPECT_EQ(shown()->effectiveDefaultActionType(), HTAurigaBannerActionTypeDismiss);
    alerts_->alertItemsControllerDidDeactivateAlertItemForReason(controller, alert, HTAlertItemDeactivationReasonPend);
    EXPECT_EQ(shownTitle(), "Low Battery");
    advance(1000);
    EXPECT_EQ(shownTitle(), "Low Battery");

    target_->setSuspendedCancellingCurrentForReason(true, true, "aurigaLockOut");
    runUntilIdle();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(alert->_didEverDeactivate());
    target_->setSuspendedCancellingCurrentForReason(false, false, "aurigaLockOut");
    EXPECT_EQ(shown(), nullptr);
}

// An alert item waiting beside an older bulletin shows first: alert banners rank above the
// default, and only banners of one rank go by date.
TEST_F(HTAurigaBannerSourcesTest, AlertItemsGoBeforeOlderBulletins)
{
    target_->setSuspendedCancellingCurrentForReason(true, false, "aurigaLockOut");
    publish(bulletin("com.varnel.notes", "older"));
    advance(1);
    auto alert = std::make_shared<HTAurigaBannerTestAlertItem>();
    alert->setAllowInCar(true);
    HTAlertItemsController::sharedInstance()->activateAlertItem(alert);
    runUntilIdle();
    ASSERT_EQ(shown(), nullptr);

    target_->setSuspendedCancellingCurrentForReason(false, false, "aurigaLockOut");
    runUntilIdle();
    EXPECT_EQ(shownTitle(), "Low Battery");
    HTAlertItemsController::sharedInstance()->deactivateAlertItem(alert);
    runUntilIdle();
    EXPECT_EQ(shownTitle(), "Title of older");
}

// With the prototyping default, volume presses show the numbered test banners.
TEST_F(HTAurigaBannerSourcesTest, VolumeButtonsShowTestBanners)
{
    HTDefaults::localDefaults()->prototypingDefaults()->setShouldVolumeButtonsDisplayBanner(true);
    hearth()->userDefaultsDidChange("HTVolumeButtonsDisplayBanner");
    runUntilIdle();
    auto bandits = HTVolumePressBandits::sharedInstance();
    bandits->_sendBanditsVolumeIncreased();
    bandits->_sendBanditsVolumeDecreased();
    runUntilIdle();
    auto first = std::dynamic_pointer_cast<HTAurigaBulletinBannerItem>(shown());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bulletin()->bulletinID(), "1");
    EXPECT_EQ(first->title(), std::optional<std::string>("Sample Notification - Blah"));
    ASSERT_EQ(bulletins_->enqueuedItems().size(), 1u);
    auto second = std::dynamic_pointer_cast<HTAurigaBulletinBannerItem>(bulletins_->enqueuedItems().front());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->bulletin()->bulletinID(), "2");
    EXPECT_EQ(second->title(), std::optional<std::string>("Sample Notification - Blah Blah"));
    HTDefaults::localDefaults()->prototypingDefaults()->setShouldVolumeButtonsDisplayBanner(false);
    hearth()->userDefaultsDidChange("HTVolumeButtonsDisplayBanner");
}

namespace {

// Car banner views of 756 x 80 points (the demo car's screen beside its status bar), by day or
// night and either way round.
class HTAurigaBannerViewTest : public HTAurigaBannerTest {
protected:
    static constexpr double kWidth = 756;
    static constexpr double kHeight = 80;
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection"); }
    std::shared_ptr<HTAurigaBannerView> view(const std::shared_ptr<POBulletin>& bulletin, bool night = false)
    {
        auto vehicle = std::make_shared<VHVehicleInformation>();
        if (night)
            vehicle->setAmbientBrightnessForSimulation(VHVehicleInformation::kAmbientBrightnessNight);
        auto session = std::make_shared<HTAurigaSessionConfiguration>(vehicle, AQExternalDevice::connectedCarDevice(), PWScreen::_carScreen());
        auto item = HTAurigaBulletinBannerItem::itemWithBulletinFeedConfiguration(bulletin, 0x80, session);
        source_ = std::make_shared<HTTestBannerSource>();
        auto context = std::make_shared<HTUIBannerContext>(item, source_, nullptr);
        auto made = HTAurigaBannerView::viewWithConfigurationContext(session, context);
        made->setFrame(FNRect::make(0, 0, kWidth, kHeight));
        made->layoutIfNeeded();
        return made;
    }
    static void look(const std::shared_ptr<HTAurigaBannerView>& view, const std::string& name, bool night)
    {
        auto image = HTRenderViewToTestImage(view, name + "-raw", 2);
        ASSERT_TRUE(image);
        EXPECT_TRUE(HTWriteTestImage(HTImageOverColor(image, night ? GXColor{0.1, 0.1, 0.1, 1} : GXColor{0.95, 0.95, 0.95, 1}), name));
    }
    std::shared_ptr<HTTestBannerSource> source_;
};

} // namespace

// An acknowledging banner: the OK button ends 12 points from the trailing edge, as wide as its
// label plus 10 and 28 high, centred; the glyph sits at (12, 12); with the application's name as
// subtitle the title is bold on baseline 25 and the subtitle on 40; the date follows the title
// after 6 points, one 12-point line high. The demo car has a knob, so the button starts selected.
TEST_F(HTAurigaBannerViewTest, AcknowledgingBannerWithSubtitle)
{
    auto banner = view(bulletin("com.varnel.notes"));
    const FNRect ok = banner->okButton()->frame();
    EXPECT_FALSE(banner->okButton()->isHidden());
    EXPECT_TRUE(banner->actionButton()->isHidden());
    EXPECT_EQ(ok.maxX(), kWidth - 12);
    EXPECT_EQ(ok.size.height, 28);
    EXPECT_EQ(ok.origin.y, 26);
    EXPECT_EQ(ok.size.width, PWFont::boldSystemFontOfSize(16)->sizeOfString("OK").width + 10);
    EXPECT_EQ(banner->okButton()->textLabel()->text(), std::optional<std::string>("OK"));
    EXPECT_TRUE(banner->okButton()->isSelected());
    EXPECT_EQ(banner->categoryImageView()->frame().origin, (FNPoint{12, 12}));

    EXPECT_EQ(banner->subTitleLabel()->text(), std::optional<std::string>("Notes"));
    EXPECT_EQ(banner->titleLabel()->font()->fontName(), PWFont::boldSystemFontOfSize(16)->fontName());
    EXPECT_EQ(banner->titleLabel()->numberOfLines(), 1);
    EXPECT_EQ(banner->titleLabel()->frame().origin.y, std::floor(25 - PWFont::systemFontOfSize(16)->gxFont().ascender()));
    EXPECT_EQ(banner->subTitleLabel()->frame().origin.y, std::floor(40 - PWFont::systemFontOfSize(12)->gxFont().ascender()));
    const double textX = 12 + banner->categoryImageView()->frame().size.width + 10;
    EXPECT_EQ(banner->titleLabel()->frame().origin.x, textX);
    ASSERT_TRUE(banner->relevanceDateLabel());
    EXPECT_EQ(banner->relevanceDateLabel()->frame().minX(), banner->titleLabel()->frame().maxX() + 6);
    EXPECT_EQ(banner->relevanceDateLabel()->frame().origin.y, banner->titleLabel()->frame().origin.y + 4);
    EXPECT_EQ(banner->relevanceDateLabel()->frame().size.height, 12) << "its line as high as its 12-point type";
    EXPECT_LT(12, PWFont::systemFontOfSize(12)->gxFont().lineHeight()) << "lower than the face's own line";
    look(banner, "CarBannerDay", false);
}

// A banner that opens its application shows the 43 x 28 chevron; without a subtitle the title
// takes up to two lines, regular, centred; at night the texts are white; right to left the
// button leads and the glyph trails.
TEST_F(HTAurigaBannerViewTest, ChevronNightAndRightToLeft)
{
    auto maps = bulletin("com.varnel.Maps");
    maps->setModalAlertContent(POContent{std::nullopt, std::string(), std::nullopt});
    auto banner = view(maps);
    EXPECT_TRUE(banner->okButton()->isHidden());
    EXPECT_FALSE(banner->actionButton()->isHidden());
    EXPECT_EQ(banner->actionButton()->frame(), FNRect::make(kWidth - 12 - 43, 26, 43, 28));
    EXPECT_EQ(banner->titleLabel()->numberOfLines(), 2);
    EXPECT_EQ(banner->titleLabel()->font()->fontName(), PWFont::systemFontOfSize(16)->fontName());
    const FNRect title = banner->titleLabel()->frame();
    EXPECT_EQ(title.origin.y, std::floor((kHeight - title.size.height) / 2));
    look(banner, "CarBannerChevron", false);

    auto night = view(bulletin("com.varnel.notes"), true);
    EXPECT_TRUE(night->titleLabel()->textColor()->isEqual(PWColor::colorWithWhiteAlpha(1, 1).get()));
    EXPECT_TRUE(night->okButton()->highlightColor()->isEqual(PWColor::externalDisplayTealColor().get()));
    look(night, "CarBannerNight", true);

    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    auto mirrored = view(bulletin("com.varnel.notes"));
    EXPECT_EQ(mirrored->okButton()->frame().origin.x, 10);
    EXPECT_EQ(mirrored->categoryImageView()->frame().maxX(), kWidth - 12);
    EXPECT_EQ(mirrored->titleLabel()->frame().maxX(), mirrored->categoryImageView()->frame().minX() - 10);
    EXPECT_EQ(mirrored->relevanceDateLabel()->frame().maxX(), mirrored->titleLabel()->frame().minX() - 6);
    look(mirrored, "CarBannerRightToLeft", false);

    // Right to left the chevron points left.
    auto mirroredChevron = view(maps);
    ASSERT_TRUE(mirroredChevron->actionButton()->imageView());
    EXPECT_EQ(mirroredChevron->actionButton()->imageView()->transform(), FNAffineTransform::scale(-1, 1));
    EXPECT_EQ(mirroredChevron->actionButton()->frame().origin.x, 10);
    look(mirroredChevron, "CarBannerChevronRightToLeft", false);
    EXPECT_TRUE(banner->actionButton()->imageView()->transform().isIdentity());
}

// A banner's time label goes back to the shared factory with the banner, its car line height
// dropped: the next banner takes the same label, in its own place and colours.
TEST_F(HTAurigaBannerViewTest, DateLabelGoesBackToTheFactory)
{
    auto first = view(bulletin("com.varnel.notes"));
    ASSERT_TRUE(first->relevanceDateLabel());
    const PWLabel* label = first->relevanceDateLabel().get();
    first.reset();
    EXPECT_FALSE(label->paragraphStyle()) << "back in the factory without the car's line height";
    auto night = view(bulletin("com.varnel.notes"), true);
    ASSERT_TRUE(night->relevanceDateLabel());
    EXPECT_EQ(night->relevanceDateLabel().get(), label);
    EXPECT_EQ(night->relevanceDateLabel()->superview().get(), night.get());
    EXPECT_EQ(night->relevanceDateLabel()->frame().minX(), night->titleLabel()->frame().maxX() + 6);
    auto second = view(bulletin("com.varnel.notes"));
    ASSERT_TRUE(second->relevanceDateLabel());
    EXPECT_NE(second->relevanceDateLabel().get(), label) << "a label is handed to one banner at a time";
}
