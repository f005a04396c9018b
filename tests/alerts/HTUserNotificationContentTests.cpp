/*
 * Posts user-notification requests to the alert centre's port as an outside process would, then
 * checks what the shell makes of them. A request dictionary goes out through
 * htPostUserNotification, the run loop and simulated time carry it to the screen, and
 * htVisibleUserNotification fetches the resulting alert for inspection. Tapping a button dismisses
 * the alert, and tests that kept the pending send then read the reply from it. One fixture works
 * on an unlocked phone and looks inside the alert sheet; the other works on a locked tablet and
 * looks at the lock-screen list. The controllers are shared instances, so a test clears one alert
 * before it posts the next.
 */
#include "workspace/HTUnlockedShellTestCase.h"
#include "lockscreen-notifications/HTLockScreenListTestCase.h"

#include "alerts/HTAlertExtensionContentViewController.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTUserNotificationAlert.h"
#include "alerts/HTUserNotificationCenter.h"
#include "alerts/_HTRemoteAlertContentHostViewController.h"
#include "applicationregistry/ARPluginHubProxy.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNExtension.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNDevice.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "keelson/KLSProcessAssertion.h"
#include "lockscreen-notifications/HTAwaySystemAlertItem.h"
#include "ports/MPClient.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHProcessManager.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "support/HTUserNotificationRequest.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/_PWLYPackageView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// This name and the class name below appear both in the offer to the view service and in the
// request; the two sides must match for the view to be found.
constexpr const char* kViewService = "com.varnel.test.ticketservice";
constexpr const char* kViewClass = "TicketViewController";
// Written into the extension's Info.plist by SetUp and named again in the request, which is how
// the alert finds the extension.
constexpr const char* kExtension = "com.varnel.notes.alert-card";

// The send result is checked with EXPECT because gtest's ASSERT macros need a function that
// returns void. The returned pending send is the only way to the reply, which comes once the alert
// is answered; callers that don't check the answer drop it.
MPClient::Pending htPostUserNotification(const std::shared_ptr<GWAuditToken>& sender, const FNValue& request, std::uint32_t flags = 0)
{
    auto pending = MPClient(sender).send(kFCUserNotificationPortName,
                                         MPMessage{HTUserNotificationRequestBytes(flags, request), {}, {}, nullptr, nullptr});
    EXPECT_EQ(pending.sendResult, kMPSuccess);
    // Lets the receiving side handle the message before the caller looks. Work that waits on
    // simulated time, such as a delayed service answer, still needs advance().
    FNRunLoopTesting::runUntilIdleForTesting();
    return pending;
}

// Gives null both when nothing is visible and when the visible alert is of another type, so tests
// assert the result before using it.
std::shared_ptr<HTUserNotificationAlert> htVisibleUserNotification()
{
    return std::dynamic_pointer_cast<HTUserNotificationAlert>(HTAlertItemsController::sharedInstance()->visibleAlertItem());
}

// The card a served view or an extension draws: a dark band with a line of text.
FNValue htContentCard(const std::string& text, double height)
{
    // The text sits 12 points in from each side of the band: 12 + 214 + 12 = 238. It ends 34
    // points down, so it fits both heights in use, 64 and 90.
    return FNValue::dictionary({{"frame", FNValue::array({0, 0, 238, height})},
                                {"background", FNValue::array({0.12, 0.2, 0.36, 1})},
                                {"cornerRadius", 8},
                                {"sublayers", FNValue::array({FNValue::dictionary({{"frame", FNValue::array({12, 12, 214, 22})},
                                                                                   {"text", text},
                                                                                   {"fontSize", 15},
                                                                                   {"textColor", FNValue::array({1, 1, 1, 1})}})})}});
}

// The demo phone at rest and unlocked; Notes carries an alert-content extension whose process
// draws a card and asks for a height, and a view service offers a ticket view.
class HTUserNotificationContentTest : public HTUnlockedShellTestCase {
protected:
    // The extension's files are written before the base SetUp, so they are already on disk for
    // whatever that step reads. The sending daemon is started after it.
    void SetUp() override
    {
        // The preferred height of 64 equals the height of the card drawn below and is the height
        // the extension test expects first. SHLayerArchive names the file written next to this
        // plist.
        writePlist("/Applications/Notes.app/PlugIns/AlertCard.appex/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", kExtension},
                                        {"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", "com.varnel.alert-content"}})},
                                        {kARSimulatedExtensionKey, FNValue::dictionary({{"SHPreferredHeight", 64}, {"SHLayerArchive", "Card.plist"}})}}));
        writeData("/Applications/Notes.app/PlugIns/AlertCard.appex/Card.plist",
                  *_PWLYPackageView::archiveDataWithLayerTree(htContentCard("Shopping: 3 items", 64)));
        HTUnlockedShellTestCase::SetUp();
        // This sender holds only the user-notification entitlement, which the process-hold test
        // relies on for its sender that takes no hold.
        sender_ = HTStartEntitledDaemon("com.varnel.test.notifier", {HTUserNotificationEntitlement})->auditToken();
    }
    void writeData(const std::string& devicePath, const FNData& data)
    {
        // The parent folder is made first, so a write doesn't depend on an earlier one having made
        // it.
        FNFileManager::defaultManager()->createDirectoryAtPath(FNPathByDeletingLastComponent(devicePath), true);
        ASSERT_TRUE(FNDataWriteToFile(data, devicePath));
    }
    // The sheet's pop-up runs to its end.
    void settle()
    {
        // Used before a picture is rendered, so that the image shows the sheet at rest. The size
        // checks run without it.
        advance(0.5);
        runUntilIdle();
    }
    // The content the sheet holds under its message, if any.
    static std::shared_ptr<PWView> sheetContent(const std::shared_ptr<HTUserNotificationAlert>& alert)
    {
        // Null stands for no alert, no sheet or no accessory view alike, so callers assert the
        // alert itself before reading anything into a null here.
        return alert && alert->alertSheet() ? alert->alertSheet()->accessoryView() : nullptr;
    }

    std::shared_ptr<GWAuditToken> sender_;
};

} // namespace

// A view controller the sender's view service serves shows inside the sheet at the size the
// service asks, once it answered; a button then answers as always.
TEST_F(HTUserNotificationContentTest, AServedViewShowsInTheSheet)
{
    auto service = HTSUIRemoteViewService::sharedInstance();
    // Opens a gap between the request and the service's answer, in which the test can see that no
    // sheet is up yet.
    service->setReplyDelay(0.3);
    service->offerViewControllerClassServing(kViewService, kViewClass, [](const std::shared_ptr<HTSUIRemoteViewController>& served) {
        // The completion holds served by reference, so it has to run before the enclosing lambda
        // returns.
        _PWLYPackageView::loadPackageViewWithDataPublishedObjectViewClassMapCompletion(
            *_PWLYPackageView::archiveDataWithLayerTree(htContentCard("Gate B12 · Seat 14A", 90)), FNValue(),
            [&](const std::shared_ptr<_PWLYPackageView>& view, const std::optional<FNError>&) { served->setContentView(view); });
        // Same size as the card's frame; the 90 is the height the sheet's content is checked
        // against below.
        served->setPreferredContentSize({238, 90});
    });
    // Both view-service keys are given, as one without the other is refused. The pending send is
    // kept to read the answer at the end.
    auto pending = htPostUserNotification(sender_, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Boarding Pass"},
                                                                       {kFCUserNotificationAlertMessageKey, "Your flight boards at 9:40."},
                                                                       {kFCUserNotificationDefaultButtonTitleKey, "Done"},
                                                                       {HTUserNotificationRemoteServiceBundleIdentifierKey, kViewService},
                                                                       {HTUserNotificationRemoteViewControllerClassNameKey, kViewClass}}));
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert()) << "the sheet waits for the service's answer";
    // Moves time by exactly the reply delay, so the service answers now; only then is there a
    // sheet whose transition can run.
    advance(0.3);
    runTransitions();
    auto alert = htVisibleUserNotification();
    ASSERT_TRUE(alert);
    auto host = std::dynamic_pointer_cast<_HTRemoteAlertContentHostViewController>(alert->contentViewControllerForAlertController());
    ASSERT_TRUE(host);
    EXPECT_EQ(host->serviceClassName(), kViewClass);
    auto content = sheetContent(alert);
    ASSERT_TRUE(content);
    // Compares pointers, so the sheet must hold the very view the service set, not an equal one.
    EXPECT_EQ(content, host->servedViewController()->contentView());
    EXPECT_EQ(content->bounds().size.height, 90);
    // A lower bound of 134 points, not an exact height: the sheet must have room for more than the
    // content alone.
    EXPECT_GT(alert->alertSheet()->bounds().size.height, 90 + 44) << "the panel grew by the content";
    settle();
    auto picture = HTRenderScreenToTestImage("UserNotificationServedView", 2);
    ASSERT_TRUE(picture);
    HTTapAlertButtonTitled(alert->alertSheet(), "Done");
    runUntilIdle();
    // The reply exists only after the tap has been handled, hence the idle run before it is taken.
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    // The response word lies at byte 20 of the reply. "Done" was sent under the default button's
    // key, so tapping it gives the default response.
    EXPECT_EQ(MPReadWord(reply->bytes, 20), kFCUserNotificationDefaultResponse);
}

// An extension named by the request is started with the request's items; its picture shows in the
// sheet as tall as it asks, and a later height request resizes it. A missing extension, a service
// that offers no such class, and half a view-service request each show the alert plainly.
TEST_F(HTUserNotificationContentTest, AnExtensionDrawsInTheSheet)
{
    // The items travel as the bytes of a binary property list, not as a nested array. One
    // dictionary goes in, so the connection must show one input item with the same "list" value.
    const FNData items = *FNPropertyListSerialization::dataWithPropertyList(
        FNValue::array({FNValue::dictionary({{"list", "Shopping"}})}), FNPropertyListFormat::Binary);
    htPostUserNotification(sender_, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Shared List"},
                                                        {kFCUserNotificationDefaultButtonTitleKey, "OK"},
                                                        {HTUserNotificationExtensionIdentifierKey, kExtension},
                                                        {HTUserNotificationExtensionItemsKey, items}}));
    runTransitions();
    auto alert = htVisibleUserNotification();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->alertExtension());
    auto connection = alert->alertExtension()->currentConnection();
    ASSERT_TRUE(connection);
    ASSERT_EQ(connection->inputItems().size(), 1u);
    EXPECT_EQ(connection->inputItems()[0]["list"], FNValue("Shopping"));
    auto content = sheetContent(alert);
    // The cast checks the kind of view and also proves content non-null for the lines that follow.
    ASSERT_TRUE(std::dynamic_pointer_cast<_PWLYPackageView>(content));
    EXPECT_EQ(content->bounds().size.height, 64);
    settle();
    HTRenderScreenToTestImage("UserNotificationExtension", 2);
    // The same content pointer is read before and after, so this shows the view growing in place
    // from 64 to 100 rather than being replaced.
    connection->requestHeight(100);
    runUntilIdle();
    EXPECT_EQ(content->bounds().size.height, 100) << "the extension's later request resizes the content";
    // The sheet must be gone before the loop below, which takes whichever alert is visible to be
    // its own.
    HTTapAlertButtonTitled(alert->alertSheet(), "OK");
    runUntilIdle();

    // Each row holds only the keys that fail to yield content; the loop adds the header. A null
    // logged means that no log line is checked for that row.
    const struct {
        const char* name;
        FNValue request;
        const char* logged;
    } plain[] = {
        {"NoSuchExtension", FNValue::dictionary({{HTUserNotificationExtensionIdentifierKey, "com.varnel.nothing"}}),
         "Unable to find extension for identifier: \"com.varnel.nothing\""},
        {"NoSuchClass",
         FNValue::dictionary({{HTUserNotificationRemoteServiceBundleIdentifierKey, kViewService},
                              {HTUserNotificationRemoteViewControllerClassNameKey, "Missing"}}),
         nullptr},
        {"HalfARequest", FNValue::dictionary({{HTUserNotificationRemoteViewControllerClassNameKey, kViewClass}}),
         "Must specify both HTUserNotificationRemoteServiceBundleIdentifier and HTUserNotificationRemoteViewControllerClassName or neither"},
    };
    for (const auto& row : plain) {
        SCOPED_TRACE(row.name);
        // The rows are const, so the header is added to a copy.
        FNValue request = row.request;
        request.set(kFCUserNotificationAlertHeaderKey, "Plain");
        htPostUserNotification(sender_, request);
        runTransitions();
        auto shown = htVisibleUserNotification();
        // ASSERT_TRUE leaves the whole test on failure, so later rows do not run; the trace names
        // the row that failed.
        ASSERT_TRUE(shown) << "the alert shows without content";
        EXPECT_FALSE(sheetContent(shown));
        if (row.logged) {
            EXPECT_TRUE(log_.contains(row.logged));
        }
        // The request names no button, yet the sheet offers one titled "OK". Tapping it clears the
        // screen for the next row.
        HTTapAlertButtonTitled(shown->alertSheet(), "OK");
        runUntilIdle();
    }
}

// A sender that serves views of its own keeps its process running while its alert lives; the
// hold goes with the alert. A sender without the entitlement takes none.
TEST_F(HTUserNotificationContentTest, AViewServingSenderIsKeptRunning)
{
    // Set before the launch, so the process has both from its start. The second entitlement is
    // what earns the hold: sender_ has only the first and takes none.
    SHProcessManager::sharedInstance()->setEntitlementsForBundleIdentifier(
        "com.varnel.notes", FNValue::dictionary({{HTUserNotificationEntitlement, true}, {"com.varnel.Paneworks.vends-view-services", true}}));
    launch("com.varnel.notes");
    // The request is sent with the token of Notes itself, as the hold is taken on the sending
    // process.
    auto pending = htPostUserNotification(process("com.varnel.notes")->auditToken(),
                                          FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Share Note?"}}));
    runTransitions();
    auto alert = htVisibleUserNotification();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->processAssertion());
    EXPECT_TRUE(alert->processAssertion()->valid());
    EXPECT_EQ(KLSProcessAssertion::heldAssertions("com.varnel.notes").size(), 1u);
    HTTapAlertButtonTitled(alert->alertSheet(), "OK");
    // The test's own reference would keep the alert alive, and the hold with it, so it is dropped
    // before the run loop settles and the holds are counted.
    alert.reset();
    runUntilIdle();
    EXPECT_TRUE(pending.take());
    EXPECT_TRUE(KLSProcessAssertion::heldAssertions("com.varnel.notes").empty()) << "the hold went with the alert";

    // The contrast case: the same kind of plain alert, but from the daemon that lacks the
    // view-serving entitlement.
    htPostUserNotification(sender_, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Plain"}}));
    ASSERT_TRUE(htVisibleUserNotification());
    EXPECT_FALSE(htVisibleUserNotification()->processAssertion());
}

// The sheet's look asked by the request: grouped fields adjoin, one button per line stacks two
// short buttons, and the undo style marks no button.
TEST_F(HTUserNotificationContentTest, TheSheetTakesTheRequestedLook)
{
    // Two field titles make two fields, and the two button titles are short, so only the
    // one-button-per-line key accounts for their being stacked.
    htPostUserNotification(sender_, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Sign In"},
                                                        {kFCUserNotificationTextFieldTitlesKey, FNValue::array({"Name", "Password"})},
                                                        {kFCUserNotificationDefaultButtonTitleKey, "Go"},
                                                        {kFCUserNotificationAlternateButtonTitleKey, "No"},
                                                        {HTUserNotificationGroupsTextFields, true},
                                                        {HTUserNotificationOneButtonPerLine, true},
                                                        {HTUserNotificationUsesUndoStyle, true}}));
    runTransitions();
    auto alert = htVisibleUserNotification();
    ASSERT_TRUE(alert);
    auto sheet = alert->alertSheet();
    EXPECT_TRUE(sheet->groupsTextFields());
    EXPECT_TRUE(sheet->usesUndoStyle());
    const auto& fields = sheet->textFields();
    ASSERT_EQ(fields.size(), 2u);
    // Neighbouring fields overlap by one point: if the first ended at 100, the second would start
    // at 99.
    EXPECT_EQ(fields[1]->frame().origin.y, fields[0]->frame().maxY() - 1) << "grouped fields share an edge";
    // Stacked buttons share their x and differ in y; side by side it would be the other way round.
    // The next check puts button 0 above button 1.
    EXPECT_EQ(sheet->rectForButtonAtIndex(0).origin.x, sheet->rectForButtonAtIndex(1).origin.x) << "one button a line";
    EXPECT_LT(sheet->rectForButtonAtIndex(0).origin.y, sheet->rectForButtonAtIndex(1).origin.y);
    settle();
    HTRenderScreenToTestImage("UserNotificationGroupedUndo", 2);
}

namespace {

// The demo tablet locked; alerts that show on the lock screen take a row of its list.
class HTUserNotificationRowTest : public HTLockScreenListTestCase {
protected:
    // This fixture has another base class than the phone's, so it has no sender_ or settle(); its
    // test starts a daemon and advances time itself.
    HTUserNotificationRowTest() : HTLockScreenListTestCase("demo-tablet") {}
};

} // namespace

// The icon a request names is the picture of its alert's row on the lock screen; a file that is
// not a picture leaves the shared system icon, with a log line.
TEST_F(HTUserNotificationRowTest, TheRequestsIconShowsOnItsRow)
{
    // The device is locked before anything is posted, so that the alert takes a row in the list
    // instead of showing as a sheet.
    lock();
    // At scale 1 the 40 by 40 points are also 40 by 40 pixels, which the size check below counts
    // on.
    GXContext context({40, 40}, 1);
    context.fill({0.9, 0.3, 0.1, 1});
    ASSERT_TRUE(context.image()->writePNGToFile("/home/Library/Caches/notifier-icon.png"));
    auto sender = HTStartEntitledDaemon("com.varnel.test.notifier", {HTUserNotificationEntitlement})->auditToken();
    // Posts one alert with the given icon path and brings the list to rest: transitions first,
    // then layout, then time for the animation to end. The two calls differ in nothing but the
    // icon.
    const auto post = [&](const std::string& iconPath) {
        htPostUserNotification(sender, FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, "Parcel"},
                                                           {kFCUserNotificationAlertMessageKey, "Delivered to the front door."},
                                                           {kFCUserNotificationAlertTopMostKey, true},
                                                           {HTUserNotificationIconImagePath, iconPath}}));
        runTransitions();
        layOut();
        advance(0.5);
        runUntilIdle();
    };
    post("/home/Library/Caches/notifier-icon.png");
    ASSERT_EQ(list()->count(), 1u);
    auto row = std::dynamic_pointer_cast<HTAwaySystemAlertItem>(list()->listItems()[0]);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->iconImage());
    // The 40 pixels are divided by the screen's scale, so on a screen of scale 2 the icon would be
    // 20 points wide.
    EXPECT_EQ(row->iconImage()->size().width, 40 / PWScreen::mainScreen()->scale()) << "the picture's pixels at the screen's scale";
    auto bitmap = row->iconImage()->bitmap();
    ASSERT_TRUE(bitmap);
    // Samples the middle of the icon. The fill's red is 0.9, so a bound of 0.8 leaves room for
    // small rounding differences.
    EXPECT_GT(bitmap->pixelAt(20, 20).red, 0.8) << "the sender's own picture";
    HTRenderScreenToTestImage("UserNotificationLockScreenRowIcon", 1);

    // The first alert is withdrawn so that the second is the only active one; the count of 1 and
    // the front() below depend on that.
    HTUserNotificationCenter::activeAlerts().front()->cancel();
    runUntilIdle();
    // The file exists and has a picture's extension but holds just three bytes of text, so it is
    // the content that fails to load, not the path.
    ASSERT_TRUE(FNDataWriteToFile(FNData{'n', 'o', 't'}, "/home/Library/Caches/not-a-picture.png"));
    post("/home/Library/Caches/not-a-picture.png");
    EXPECT_TRUE(log_.contains("The alert's icon /home/Library/Caches/not-a-picture.png cannot be read"));
    ASSERT_EQ(HTUserNotificationCenter::activeAlerts().size(), 1u);
    // When the file can't be read the alert keeps no icon of its own, and the alert is still
    // active, as the count above shows.
    EXPECT_FALSE(HTUserNotificationCenter::activeAlerts().front()->iconImage());
}
