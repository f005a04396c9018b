/*
 * Checks the ready-made alert items through the shared alert queue: the texts and buttons of their
 * sheets, the flags they answer, the arguments they refuse and what their buttons set off. Most
 * tests build an item, activate it without animation, tap by dismissing its sheet with a button
 * index, let pending work run, and then read the queue, the workspace or a simulation. Sheet
 * contents are compared row by row from a table in a parameterized suite. The simulations' records
 * grow across loop passes, so looping tests take a count first and look only at what was added.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "alerts/HTDocumentAccessAlertItem.h"
#include "alerts/HTInsecureDrawingAlertItem.h"
#include "alerts/HTLaunchAlertItem.h"
#include "alerts/HTManyApplicationsAlertItem.h"
#include "alerts/HTNoLocalApplicationAlertItem.h"
#include "alerts/HTPictoriumLaunchDeniedAlertItem.h"
#include "alerts/HTRelatedDataDeletionAlertItem.h"
#include "alerts/HTStewardLockScreenDismissOnlyAlertItem.h"
#include "alerts/HTTelephonyAirplaneModeAlertItem.h"
#include "alerts/HTUnsupportedURLAlertItem.h"
#include "telephony/HTTelephonyManager.h"
#include "core/HTNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFileCoordinator.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProgress.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "toolkit/PWActivityIndicatorView.h"
#include "toolkit/PWModalView.h"
#include "skyvault/CDExternalDocuments.h"
#include "vitalis/VLHealthStore.h"
#include "workspace/HTWorkspaceHome.h"
#include "playhall/PHGame.h"

#include <gtest/gtest.h>

namespace {

// The game's name and identifier, on an icon of no model.
class HTStockPuzzlerIcon : public HTIcon {
public:
    // The location is ignored, so the related-data titles expected below contain this name
    // wherever it is to be displayed.
    std::optional<std::string> displayNameForLocation(int) const override { return "Puzzler"; }
    std::optional<std::string> applicationBundleID() const override { return "com.example.puzzler"; }
};

using Strings = std::vector<std::string>;

// The helpers are public because the case table, which lies outside the class, calls
// applications() from one of its lambdas.
class HTStockAlertItemsTest : public HTUnlockedShellTestCase {
public:
    static std::shared_ptr<HTAlertItemsController> queue() { return HTAlertItemsController::sharedInstance(); }
    // The applications of the demo device, in the registry's order, first the given count.
    static std::vector<std::shared_ptr<HTApplication>> applications(std::size_t count)
    {
        // This is a vector of its own, so shortening it leaves the controller's list as it was.
        auto all = HTApplicationController::sharedInstance()->allApplications();
        // Without the minimum, asking for more than are installed would pad the list with null
        // pointers: a count of 7 with 4 installed has to give 4, not 4 and three nulls.
        all.resize(std::min(count, all.size()));
        return all;
    }
    // Titles come back in index order, so a title's position here is also the index that taps it
    // through dismissWithClickedButtonIndexAnimated.
    static Strings buttons(const std::shared_ptr<PWAlertView>& sheet)
    {
        Strings titles;
        for (long index = 0; index < sheet->numberOfButtons(); ++index)
            titles.push_back(*sheet->buttonTitleAtIndex(index));
        return titles;
    }
};

// One row of the sheet table. It holds a factory rather than an item because the table is built
// during static initialization, before a fixture has set up the shell the items belong to.
struct SheetCase {
    const char* name;
    std::function<std::shared_ptr<HTAlertItem>()> make;
    std::string title;
    std::string message;
    // Left empty in the many-applications row, whose titles depend on the installed applications
    // and are worked out in the test body.
    Strings buttons;
    // What cancelButtonIndex() must return; -1 is no button's position and stands in the rows
    // where the sheet marks none as cancel.
    long cancelIndex;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SheetCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const SheetCase& test, std::ostream* out)
{
    *out << test.name;
}

// In the launch rows a first argument of 2 gives the call text and 1 the airplane texts. With 1, a
// false second argument gives the general airplane sheet; with it true, the third argument chooses
// between "Settings, OK" and "OK, Turn Off Airplane Mode", so the turn-off button is not at the
// same index on every sheet. The bundle identifier changes the title only: the messages
// application reads of sending a message, the notes one of accessing data.
const SheetCase kSheetCases[] = {
    {"DismissOnly", [] { return std::make_shared<HTDismissOnlyAlertItem>("Backup Failed", "Not enough space."); },
     "Backup Failed", "Not enough space.", {"OK"}, -1},
    {"InsecureDrawingNamed",
     [] {
         auto item = std::make_shared<HTInsecureDrawingAlertItem>();
         // The name is put in front of the title, "Puzzler" giving "Puzzler View Security Bug".
         // The next row leaves it unset and expects the title without a prefix.
         item->setProcessName("Puzzler");
         return item;
     },
     "Puzzler View Security Bug", "Please file a bug with the crash log to the relevant component", {"OK"}, -1},
    {"InsecureDrawingUnnamed", [] { return std::make_shared<HTInsecureDrawingAlertItem>(); }, "View Security Bug",
     "Please file a bug with the crash log to the relevant component", {"OK"}, -1},
    {"LaunchInCall", [] { return std::make_shared<HTLaunchAlertItem>(2, true, false, kNotes); },
     "This application cannot be used during a call.", "", {"OK"}, 0},
    // The demo phone's device properties answer no Wi-Fi.
    {"LaunchAirplaneData", [] { return std::make_shared<HTLaunchAlertItem>(1, true, false, kNotes); },
     "Turn Off Airplane Mode to Access Data", "", {"Settings", "OK"}, 0},
    {"LaunchAirplaneMessages", [] { return std::make_shared<HTLaunchAlertItem>(1, true, false, "com.varnel.Messages"); },
     "Turn Off Airplane Mode to Send a Message", "", {"Settings", "OK"}, 0},
    {"LaunchAirplaneCellular", [] { return std::make_shared<HTLaunchAlertItem>(1, true, true, kNotes); },
     "Turn Off Airplane Mode or Use Wi-Fi to Access Data", "Cellular data is off while the device is in airplane mode.",
     {"OK", "Turn Off Airplane Mode"}, 0},
    {"LaunchAirplaneCellularMessages",
     [] { return std::make_shared<HTLaunchAlertItem>(1, true, true, "com.varnel.Messages"); },
     "Turn Off Airplane Mode to Send a Message", "Cellular data is off while the device is in airplane mode.",
     {"OK", "Turn Off Airplane Mode"}, 0},
    {"LaunchAirplaneNotData", [] { return std::make_shared<HTLaunchAlertItem>(1, false, false, kNotes); },
     "Airplane Mode Is On", "Calls and messages need airplane mode to be off.", {"OK", "Turn Off Airplane Mode"}, 0},
    {"TelephonyAirplane", [] { return std::make_shared<HTTelephonyAirplaneModeAlertItem>(); }, "Airplane Mode Is On",
     "Calls and messages need airplane mode to be off.", {"OK", "Turn Off Airplane Mode"}, 0},
    {"DocumentAccess",
     [] {
         return std::make_shared<HTDocumentAccessAlertItem>("file:///Documents/plan.txt",
                                                            std::make_shared<FNFileCoordinator>());
     },
     "Opening Document", "Waiting for the document to be ready.", {"Cancel"}, 0},
    {"NoLocalApplication",
     [] { return std::make_shared<HTNoLocalApplicationAlertItem>("file:///Documents/plan.vsd", nullptr); },
     "Cannot Open Document", "No application on this device opens documents of this kind.", {"Find in Catalogue", "Cancel"}, 1},
    {"ManyApplicationsOfSeven",
     [] {
         // Seven applications are offered but the sheet lists five: those take indexes 0 to 4 and
         // Cancel follows at 5, which is the cancel index of this row.
         return std::make_shared<HTManyApplicationsAlertItem>("file:///Documents/plan.txt", HTStockAlertItemsTest::applications(7),
                                                              nullptr);
     },
     "Open With", "Several applications open this document.", {}, 5},
    {"PictoriumBeforeMigration",
     [] {
         auto item = std::make_shared<HTPictoriumLaunchDeniedAlertItem>();
         // Offering the migration turns the single OK into three buttons and changes the message;
         // the row after this one shows the item with the flag left alone.
         item->setOffersMigration(true);
         return item;
     },
     "Pictorium Is Retired", "Move your library to Photos to keep using it.", {"Move to Photos", "Learn More", "Cancel"}, -1},
    {"PictoriumAfterMigration", [] { return std::make_shared<HTPictoriumLaunchDeniedAlertItem>(); }, "Pictorium Is Retired",
     "Your library is in Photos now.", {"OK"}, -1},
};

// Shares the helpers and set-up of the plain fixture while running once per table row; the TEST_F
// tests stay on the base class, so they are not repeated for the rows.
class HTStockAlertSheetsTest : public HTStockAlertItemsTest, public testing::WithParamInterface<SheetCase> {};

// Each stock item, shown over the home screen, fills its sheet with its texts and buttons.
TEST_P(HTStockAlertSheetsTest, SheetHoldsItsTextsAndButtons)
{
    const SheetCase& test = GetParam();
    // Made only now that the shell is up, since a factory may ask the application controller for
    // its list.
    auto item = test.make();
    // Activated without animation, so the item is expected to be visible on the very next line,
    // with no waiting in between.
    queue()->activateAlertItemAnimated(item, false);
    ASSERT_EQ(queue()->visibleAlertItem(), item);
    auto sheet = item->alertSheet();
    ASSERT_TRUE(sheet);
    // The queue and the toolkit must agree: the sheet on screen is the very object the item holds,
    // not one with equal texts.
    EXPECT_EQ(PWModalView::visibleAlert(), sheet);
    EXPECT_EQ(sheet->title(), test.title);
    EXPECT_EQ(sheet->message(), test.message);
    // A copy, because the row is const and the many-applications case still has titles to add.
    Strings expected = test.buttons;
    // Wrapped in a std::string to compare the characters; two plain char pointers would compare by
    // address.
    if (std::string(test.name) == "ManyApplicationsOfSeven") {
        // Both applications(5) and the row's applications(7) are cut from the front of the same
        // list, so these are the first five of the seven offered.
        for (const auto& application : applications(5))
            expected.push_back(application->displayName());
        expected.push_back("Cancel");
    }
    EXPECT_EQ(buttons(sheet), expected);
    EXPECT_EQ(sheet->cancelButtonIndex(), test.cancelIndex);
}

// The row names become part of the test names, so each must be unique and made of letters, digits
// and underscores, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Items, HTStockAlertSheetsTest, testing::ValuesIn(kSheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How each stock item asks the queue to treat it.
TEST_F(HTStockAlertItemsTest, FlagsOfTheStockItems)
{
    // The rows below fill these bools by position. A value put in the wrong column still compiles,
    // so new flags belong at the same place in the struct and in each row.
    struct Row {
        std::shared_ptr<HTAlertItem> item;
        bool showInLockScreen, dismissOnLock, menuDismissal, ignoreIfShown, allowInSetup, forcesModal;
    };
    // Kept in a variable because the car questions after the loop are put to this same item.
    auto launch = std::make_shared<HTLaunchAlertItem>(2, false, false, kNotes);
    // Here the items are only asked, not activated. The two dismiss-only kinds differ in the last
    // two columns alone: the steward's may show during setup and forces the modal look. The four
    // kinds kept off the lock screen are also the ones that pair this with going away on lock, so
    // they do not wait there unseen.
    const Row rows[] = {
        {std::make_shared<HTDismissOnlyAlertItem>("t", "b"), true, false, true, false, false, false},
        {std::make_shared<HTStewardLockScreenDismissOnlyAlertItem>("t", "b"), true, false, true, false, true, true},
        {launch, true, true, true, false, false, false},
        {std::make_shared<HTInsecureDrawingAlertItem>(), true, true, true, true, false, false},
        {std::make_shared<HTNoLocalApplicationAlertItem>("file:///a.b", nullptr), false, true, true, false, false, false},
        {std::make_shared<HTManyApplicationsAlertItem>("file:///a.b", applications(2), nullptr), false, true, true, false,
         false, false},
        {std::make_shared<HTPictoriumLaunchDeniedAlertItem>(), true, true, true, true, false, false},
        {std::make_shared<HTRelatedDataDeletionAlertItem>(nullptr), false, true, true, false, false, false},
        {std::make_shared<HTTelephonyAirplaneModeAlertItem>(), true, true, true, false, false, false},
        {std::make_shared<HTDocumentAccessAlertItem>("file:///a.b", std::make_shared<FNFileCoordinator>()), false, true,
         true, false, false, false},
    };
    for (const Row& row : rows) {
        // Adds the item's class to a failure message, which would otherwise give the same source
        // line for each row.
        SCOPED_TRACE(row.item->className());
        EXPECT_EQ(row.item->shouldShowInLockScreen(), row.showInLockScreen);
        EXPECT_EQ(row.item->dismissOnLock(), row.dismissOnLock);
        EXPECT_EQ(row.item->allowMenuButtonDismissal(), row.menuDismissal);
        EXPECT_EQ(row.item->ignoreIfAlreadyDisplaying(), row.ignoreIfShown);
        EXPECT_EQ(row.item->allowInSetup(), row.allowInSetup);
        EXPECT_EQ(row.item->forcesModalAlertAppearance(), row.forcesModal);
    }
    // The in-call kind may show in a car and the airplane data prompt may not; even where the
    // alert is allowed, its message is withheld there.
    EXPECT_TRUE(launch->allowInCar());
    EXPECT_FALSE(std::make_shared<HTLaunchAlertItem>(1, true, false, kNotes)->allowInCar());
    EXPECT_FALSE(launch->allowMessageInCar());
}

// Required arguments missing are programming errors with the parameter's name.
TEST_F(HTStockAlertItemsTest, MissingArgumentsAreRefused)
{
    // The missing address or empty application list is what gets refused. A null completion is
    // acceptable, as other tests here build the same items with one and show them.
    EXPECT_THROW(HTNoLocalApplicationAlertItem("", nullptr), FNInternalInconsistencyException);
    EXPECT_THROW(HTManyApplicationsAlertItem("file:///a.b", {}, nullptr), FNInternalInconsistencyException);
    try {
        // The application list is valid this time, so the address is the only argument that can be
        // named in the error.
        HTManyApplicationsAlertItem("", applications(1), nullptr);
        // Reached only when the constructor did not throw; without it a missing check would let
        // the test pass.
        FAIL();
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid parameter not satisfying: url");
    }
}

// Choosing an application hands the document to its container, then opens it; a container that
// refuses keeps the application closed and the caller hears the document was not handed over.
TEST_F(HTStockAlertItemsTest, ChosenApplicationTakesTheDocument)
{
    const std::string document = "file:///Documents/plan.txt";
    // Refused first, so nothing is open yet when it is.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        // The two passes use different applications, so the error set for the first does not touch
        // the second. Application buttons come first on the sheet and in list order, which makes
        // the position used here the button index tapped below. With fewer than three applications
        // at() throws rather than reading past the end.
        auto chosen = applications(3).at(refused ? 1 : 2);
        if (refused)
            CDExternalDocumentsSimulation::setError(chosen->bundleIdentifier(), "No room");
        // The record still holds what earlier hand-overs added, so the checks compare against this
        // count and not against zero.
        const std::size_t before = CDExternalDocumentsSimulation::additions().size();
        // Starts unset so that a completion that was not called is told apart from one called with
        // false; comparing an unset optional with false fails.
        std::optional<bool> handedOver;
        auto item = std::make_shared<HTManyApplicationsAlertItem>(document, applications(3),
                                                                  [&handedOver](bool done) { handedOver = done; });
        queue()->activateAlertItemAnimated(item, false);
        item->alertSheet()->dismissWithClickedButtonIndexAnimated(refused ? 1 : 2, false);
        // The hand-over and the opening have to finish within this pass, because the completion
        // writes to a local of the loop body.
        runUntilIdle();
        const auto additions = CDExternalDocumentsSimulation::additions();
        const auto foreground = HTWorkspaceForegroundApplications();
        // Looks through the whole foreground list, so the refused case proves the application is
        // not open anywhere in front, not merely that it is not first.
        const bool opened = std::find(foreground.begin(), foreground.end(), chosen) != foreground.end();
        if (refused) {
            EXPECT_EQ(additions.size(), before);
            EXPECT_FALSE(opened);
            EXPECT_EQ(handedOver, false);
        } else {
            // Stops the test on a wrong count, since back() on an empty list would be undefined.
            ASSERT_EQ(additions.size(), before + 1);
            EXPECT_EQ(additions.back(), (CDExternalDocumentsSimulation::Addition{document, chosen->bundleIdentifier()}));
            EXPECT_TRUE(opened);
            EXPECT_EQ(handedOver, true);
        }
        EXPECT_FALSE(queue()->hasAlerts());
    }
}

// A dismiss-only notice on the lock screen has no button and the unlock gesture ends it; over the
// unlocked interface a new title shows on its sheet at once.
TEST_F(HTStockAlertItemsTest, DismissOnlyOnTheLockScreenAndRetitled)
{
    auto notice = std::make_shared<HTDismissOnlyAlertItem>("Backup Failed", "Not enough space.");
    queue()->activateAlertItemAnimated(notice, false);
    // Set after activation on purpose: the sheet already exists and has to take the new title
    // without being shown again.
    notice->setTitle("Backup Finished");
    EXPECT_EQ(notice->alertSheet()->title(), "Backup Finished");
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    // The notice moves to the locked list instead of ending, in line with its flags in the table
    // above: shown on the lock screen, not dismissed on lock.
    ASSERT_EQ(queue()->lockedAlertItems(), std::vector<std::shared_ptr<HTAlertItem>>{notice});
    // The same item has an OK button over the home screen, so its sheet must be configured anew
    // for the lock screen.
    EXPECT_EQ(notice->alertSheet()->numberOfButtons(), 0);
    // Called directly in place of the gesture. The queue is expected to be empty as soon as it
    // returns, without running pending work.
    notice->performUnlockAction();
    EXPECT_FALSE(queue()->hasAlerts());
    EXPECT_EQ(PWModalView::topMostAlert(), nullptr);
}

// Choosing an application of a many-applications sheet brings it to the front and tells the
// completion the document went there; Cancel tells it nothing was opened.
TEST_F(HTStockAlertItemsTest, ChoosingAnApplicationOpensIt)
{
    auto chosen = app(kNotes);
    std::vector<std::string> opened;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationURLWillOpenNotification, nullptr, nullptr, [&opened](const std::shared_ptr<FNNotification>& note) {
            // Identifier and address are joined into one string, so a single comparison at the end
            // checks both, along with how many times the notification was posted.
            opened.push_back(std::string(note->userInfo()[kHTNotificationKeyDisplayIdentifier].stringValue()) + " " +
                             std::string(note->userInfo()[kHTNotificationKeyApplicationURL].stringValue()));
        });
    std::vector<bool> answers;
    // Cancel goes first, while the application has not yet been opened by this test. The single
    // entry expected in the list of opened addresses then also shows that Cancel posted nothing.
    for (const bool choose : {false, true}) {
        // The completion's parameter hides the vector of the same name; what is collected here is
        // the answer, false for Cancel and true for a chosen application.
        auto item = std::make_shared<HTManyApplicationsAlertItem>("file:///Documents/plan.txt",
                                                                  std::vector<std::shared_ptr<HTApplication>>{chosen},
                                                                  [&answers](bool opened) { answers.push_back(opened); });
        queue()->activateAlertItemAnimated(item, false);
        // With one application its button is index 0. The cancel index is read from the sheet, as
        // it depends on how many applications are listed.
        item->alertSheet()->dismissWithClickedButtonIndexAnimated(choose ? 0 : item->alertSheet()->cancelButtonIndex(), false);
        // Opening an application goes through a workspace transition, which must end before the
        // front application is compared.
        runTransitions();
        EXPECT_FALSE(queue()->hasVisibleAlert());
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), chosen);
    // The document is the URL the chosen application is opened with.
    EXPECT_EQ(opened, std::vector<std::string>{std::string(kNotes) + " file:///Documents/plan.txt"});
}

// The no-application sheet's store button asks the shell to open the catalogue's lookup for the
// document's type, as any URL is opened: where no application takes it, the user hears so.
TEST_F(HTStockAlertItemsTest, TheStoreButtonOpensTheLookupAsTheShellOpensURLs)
{
    auto item = std::make_shared<HTNoLocalApplicationAlertItem>("file:///Documents/plan.vsd", nullptr);
    queue()->activateAlertItemAnimated(item, false);
    // Index 0 is the catalogue button and 1 is Cancel, as in this item's row of the sheet table.
    item->alertSheet()->dismissWithClickedButtonIndexAnimated(0, false);
    runTransitions();
    // The cast gives null both when nothing is visible and when another kind of alert is, so one
    // check covers the two.
    EXPECT_TRUE(std::dynamic_pointer_cast<HTUnsupportedURLAlertItem>(queue()->visibleAlertItem()));
}

// The airplane-mode sheets' buttons: the telephony sheet's second button turns airplane mode off,
// the data prompt's first opens the airplane-mode settings; every button ends the item.
TEST_F(HTStockAlertItemsTest, AirplaneModeButtons)
{
    struct Case {
        const char* name;
        // The telephony item is returned through the same pointer type, which works because it
        // derives from the launch item.
        std::function<std::shared_ptr<HTLaunchAlertItem>()> make;
        long button;
        bool airplaneModeAfter;
        bool settingsInFront;
    };
    // The same index means different things: button 1 turns airplane mode off on the cellular and
    // telephony sheets, but is the plain OK on the data prompt. The settings row stays last
    // because it leaves the settings application in front, and a row after it that expects
    // otherwise would fail.
    const Case cases[] = {
        {"cellular, turn off", [] { return std::make_shared<HTLaunchAlertItem>(1, true, true, kNotes); }, 1, false, false},
        {"cellular, cancel", [] { return std::make_shared<HTLaunchAlertItem>(1, true, true, kNotes); }, 0, true, false},
        {"telephony, turn off", [] { return std::make_shared<HTTelephonyAirplaneModeAlertItem>(); }, 1, false, false},
        {"telephony, cancel", [] { return std::make_shared<HTTelephonyAirplaneModeAlertItem>(); }, 0, true, false},
        {"data, OK", [] { return std::make_shared<HTLaunchAlertItem>(1, true, false, kNotes); }, 1, true, false},
        {"data, settings", [] { return std::make_shared<HTLaunchAlertItem>(1, true, false, kNotes); }, 0, true, true},
    };
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each pass, before the item is made, because a turn-off row leaves the mode
        // off for the next one.
        telephony->setIsInAirplaneMode(true);
        auto item = c.make();
        queue()->activateAlertItemAnimated(item, false);
        ASSERT_EQ(queue()->visibleAlertItem(), item);
        item->alertSheet()->dismissWithClickedButtonIndexAnimated(c.button, false);
        runTransitions();
        EXPECT_FALSE(queue()->hasAlerts());
        EXPECT_EQ(telephony->isInAirplaneMode(), c.airplaneModeAfter);
        auto front = HTWorkspaceFrontmostApplication();
        // At the home screen there may be no front application, so the pointer is tested first and
        // a null counts as settings not in front.
        EXPECT_EQ(front && front->bundleIdentifier() == "com.varnel.Preferences", c.settingsInFront);
    }
}

// A launch alert of an unknown kind has no sheet and shows nothing.
TEST_F(HTStockAlertItemsTest, UnknownLaunchAlertHasNoSheet)
{
    // Kinds 1 and 2 have sheets in the table above; 3 has none. Activation must get through this
    // without a sheet to show.
    auto item = std::make_shared<HTLaunchAlertItem>(3, true, false, kNotes);
    queue()->activateAlertItemAnimated(item, false);
    EXPECT_EQ(item->alertSheet(), nullptr);
    EXPECT_EQ(PWModalView::visibleAlert(), nullptr);
}

// A telephony airplane item asked for while passcode-locked outlasts a lock and is shown on the
// lock screen; one asked for unlocked goes with the lock.
TEST_F(HTStockAlertItemsTest, TelephonyAirplaneItemAndTheLock)
{
    for (const bool wasLocked : {true, false}) {
        SCOPED_TRACE(wasLocked);
        auto item = std::make_shared<HTTelephonyAirplaneModeAlertItem>();
        // Set before the item is activated, as the answers about locking follow from it: true
        // gives dismissOnLock false and reappearsAfterLock true, and false gives the reverse.
        item->setWasDeviceLocked(wasLocked);
        EXPECT_EQ(item->dismissOnLock(), !wasLocked);
        EXPECT_EQ(item->reappearsAfterLock(), wasLocked);
        // These three answers hold in both passes; whether the device was locked changes only how
        // the item treats a lock.
        EXPECT_EQ(item->type(), 1);
        EXPECT_FALSE(item->isDataAlert());
        EXPECT_TRUE(item->usesCellNetwork());
        queue()->activateAlertItemAnimated(item, false);
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runUntilIdle();
        // Compares whether the list is exactly this item with the expected answer. In the pass
        // with false that alone would also accept some other item, which the next line rules out
        // by requiring an empty queue.
        EXPECT_EQ(queue()->lockedAlertItems() == std::vector<std::shared_ptr<HTAlertItem>>{item}, wasLocked);
        EXPECT_EQ(queue()->hasAlerts(), wasLocked);
        // Clears up for the next pass, which has to begin unlocked and with nothing queued. In the
        // second pass the lock has already ended the item, and this call must do no harm then.
        queue()->deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonProgrammatic, false);
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
}

// Deleting an application with health data and game statistics asks about the health data first,
// then about the statistics; after the second answer the chosen data is purged and the application
// uninstalled, also when both answers kept the data.
TEST_F(HTStockAlertItemsTest, RelatedDataIsAskedAboutOneStoreAtATime)
{
    // One run of questions. The titles list what is asked, in order; told holds the identifiers
    // whose game histories are removed, and healthDeleted those whose health data is.
    struct Case {
        const char* name;
        bool vitalis, playhall;
        std::vector<long> taps; // by question: 0 keeps, 1 deletes
        Strings titles;
        Strings told;
        Strings healthDeleted;
    };
    const std::string forget = kPuzzler;
    const std::string vitalisTitle = "Delete the Vitalis Data of Puzzler?";
    const std::string playhallTitle = "Delete the Playhall Statistics of Puzzler?";
    // Answers are matched to questions by position: taps of 1 then 0 delete the health data and
    // keep the statistics, so only healthDeleted has an entry. The last row has no health data, so
    // its one tap answers the statistics question.
    const Case cases[] = {
        {"both kept", true, true, {0, 0}, {vitalisTitle, playhallTitle}, {}, {}},
        {"both deleted", true, true, {1, 1}, {vitalisTitle, playhallTitle}, {forget}, {kPuzzler}},
        {"health deleted", true, true, {1, 0}, {vitalisTitle, playhallTitle}, {}, {kPuzzler}},
        {"statistics only, deleted", false, true, {1}, {playhallTitle}, {forget}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An icon of the game's name outside the home screen, so each case uninstalls afresh.
        auto icon = std::make_shared<HTStockPuzzlerIcon>();
        // Both records grow from row to row. Taken before the item is shown, these counts mark
        // where this row's additions begin.
        const std::size_t deletedBefore = VLHealthStoreSimulation::deletedSources().size();
        const std::size_t forgottenBefore = PHGameSimulation::removedHistories().size();
        auto item = std::make_shared<HTRelatedDataDeletionAlertItem>(icon);
        item->setHasVitalisData(c.vitalis);
        item->setHasPlayhallData(c.playhall);
        queue()->activateAlertItemAnimated(item, false);
        Strings titles;
        for (const long tap : c.taps) {
            // The same item carries both questions, so after the first answer it must still be the
            // visible one. Stopping here avoids tapping a sheet that is not there.
            ASSERT_EQ(queue()->visibleAlertItem(), item);
            // Fetched in each round so that the title and buttons read are those of the current
            // question.
            auto sheet = item->alertSheet();
            titles.push_back(sheet->title());
            EXPECT_EQ(buttons(sheet), (Strings{"Keep", "Delete"}));
            EXPECT_EQ(sheet->cancelButtonIndex(), 0);
            sheet->dismissWithClickedButtonIndexAnimated(tap, false);
            // Lets the answer be handled, so that the second question is up before the next round,
            // or the deletions are done before the checks after the loop.
            runUntilIdle();
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_FALSE(queue()->hasAlerts());
        const auto forgotten = PHGameSimulation::removedHistories();
        // Compares only the tail added by this row: with 1 entry before and 2 now, the slice holds
        // the second. Both iterators must come from the same vector, hence the local copy.
        EXPECT_EQ(Strings(forgotten.begin() + long(forgottenBefore), forgotten.end()), c.told);
        EXPECT_TRUE(icon->isUninstalled()) << "the application is uninstalled after the last answer";
        const auto deleted = VLHealthStoreSimulation::deletedSources();
        EXPECT_EQ(Strings(deleted.begin() + long(deletedBefore), deleted.end()), c.healthDeleted);
    }
}

// An item with nothing to ask about shows an empty sheet, logs the caller's mistake and leaves the
// queue sound.
TEST_F(HTStockAlertItemsTest, RelatedDataWithNothingToAskAbout)
{
    // Neither data flag is set, so there is no question to build. The null icon does not matter
    // here, as no title needs its name.
    auto item = std::make_shared<HTRelatedDataDeletionAlertItem>(nullptr);
    queue()->activateAlertItemAnimated(item, false);
    EXPECT_TRUE(log_.contains("We should not have posted a HTRelatedDataDeletionAlertItem alert when there's no related "
                              "data to ask about!"));
    // Guards the next line, which would otherwise go through a null sheet.
    ASSERT_TRUE(item->alertSheet());
    EXPECT_EQ(item->alertSheet()->numberOfButtons(), 0);
    // With no button to tap, the item can only be ended from code here; the queue must let it go
    // like any other.
    queue()->deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonProgrammatic, false);
    EXPECT_FALSE(queue()->hasAlerts());
}

// A document-access item needs its address and its coordinator.
TEST_F(HTStockAlertItemsTest, DocumentAccessNeedsItsArguments)
{
    // Each row leaves out one argument and gives a valid other, so the name in the error can only
    // be the one the row starts with.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"url", [] { HTDocumentAccessAlertItem("", std::make_shared<FNFileCoordinator>()); }},
        {"fileCoordinator", [] { HTDocumentAccessAlertItem("file:///a.b", nullptr); }},
    };
    for (const auto& [parameter, make] : cases) {
        try {
            make();
            // Records the failure and goes on, so a missing check for one argument does not keep
            // the other from being tried.
            ADD_FAILURE() << parameter;
        } catch (const FNInternalInconsistencyException& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Invalid parameter not satisfying: ") + parameter);
        }
    }
}

// Scheduled twice, the item comes up once, when the first interval ends; its spinner turns till
// the file's progress is unpublished (another file's does not stop it), and Cancel gives up the
// wait.
TEST_F(HTStockAlertItemsTest, DocumentAccessWaitsThenSpinsTillTheDownloadEnds)
{
    const std::string url = "file:///Documents/plan.txt";
    auto coordinator = std::make_shared<FNFileCoordinator>();
    auto item = std::make_shared<HTDocumentAccessAlertItem>(url, coordinator);
    // Counting from here, the item is due at 2 seconds. The second call comes at 1 and asks for 5
    // more; had it replaced the first, the item would come at 6, and had it added to it, twice.
    item->scheduleToShowWithTimeInterval(2);
    advance(1);
    item->scheduleToShowWithTimeInterval(5);
    advance(0.9);
    runUntilIdle();
    // At 1.9 seconds the first interval has not ended. The next step goes to 2.1, just past it.
    EXPECT_FALSE(queue()->hasAlerts());
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(queue()->unlockedAlertItems(), std::vector<std::shared_ptr<HTAlertItem>>{item});
    // Once the item is up the timer has to be gone, as nothing is left to wait for.
    EXPECT_FALSE(item->timer());
    auto spinner = item->activityIndicator();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(item->alertSheet()->accessoryView(), spinner);
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), 2);
    EXPECT_TRUE(spinner->isAnimating());
    // Progress is matched by the file's address, so this one must leave the spinner alone,
    // although it is published first and ends first.
    auto other = std::make_shared<FNProgress>("file:///Documents/other.txt");
    auto download = std::make_shared<FNProgress>(url);
    other->publish();
    download->publish();
    other->unpublish();
    EXPECT_TRUE(spinner->isAnimating());
    download->unpublish();
    EXPECT_FALSE(spinner->isAnimating());
    // A second download of the same file after the spinner has stopped must pass without trouble,
    // and must not cancel the coordinator either.
    download->publish();
    download->unpublish();
    // The end of a download is no reason to give up the access; the coordinator is cancelled by
    // the Cancel button below.
    EXPECT_FALSE(coordinator->isCancelled());
    item->alertSheet()->dismissWithClickedButtonIndexAnimated(item->alertSheet()->cancelButtonIndex(), false);
    runUntilIdle();
    EXPECT_TRUE(coordinator->isCancelled());
    EXPECT_FALSE(queue()->hasAlerts());
    // Runs past 6 seconds, when the second interval would have ended, to show that the ignored
    // request does not bring the item back.
    advance(5);
    runUntilIdle();
    EXPECT_FALSE(queue()->hasAlerts());
}

// Two sheets over the home screen, drawn for a person to look at: a many-applications question
// and an airplane-mode data prompt.
TEST_F(HTStockAlertItemsTest, TwoSheetsOverTheHomeScreen)
{
    auto many = std::make_shared<HTManyApplicationsAlertItem>("file:///Documents/plan.txt", applications(7), nullptr);
    queue()->activateAlertItemAnimated(many, false);
    runUntilIdle();
    // Checks only that a picture was made; what it looks like is left to the person viewing it.
    ASSERT_TRUE(HTRenderScreenToTestImage("alert-sheet-many-applications", 2));
    // Taken down before the next sheet is shown, so that the second picture and the final list of
    // sheets hold the airplane prompt alone.
    queue()->deactivateAlertItemReasonAnimated(many, HTAlertItemDeactivationReasonProgrammatic, false);
    auto airplane = std::make_shared<HTLaunchAlertItem>(1, true, false, kNotes);
    queue()->activateAlertItemAnimated(airplane, false);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("alert-sheet-airplane-data", 2));
    EXPECT_EQ(PWModalView::allAlerts(), std::vector<std::shared_ptr<PWModalView>>{airplane->alertSheet()});
}

// The telephony airplane sheet, a related-data question and the document wait over the home
// screen, drawn for a person to look at.
TEST_F(HTStockAlertItemsTest, AirplaneAndRelatedDataSheetsOverTheHomeScreen)
{
    auto airplane = std::make_shared<HTTelephonyAirplaneModeAlertItem>();
    queue()->activateAlertItemAnimated(airplane, false);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("alert-sheet-telephony-airplane", 2));
    queue()->deactivateAlertItemReasonAnimated(airplane, HTAlertItemDeactivationReasonProgrammatic, false);
    // Uses the icon from the home screen's own model, which is fine here because the question is
    // shown but not answered, so nothing is uninstalled.
    auto related = std::make_shared<HTRelatedDataDeletionAlertItem>(
        HTIconController::sharedInstance()->model()->applicationIconForBundleIdentifier(kPuzzler));
    // One flag is enough for a question; with the health data set, that is the question drawn.
    related->setHasVitalisData(true);
    queue()->activateAlertItemAnimated(related, false);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("alert-sheet-related-data", 2));
    EXPECT_EQ(PWModalView::allAlerts(), std::vector<std::shared_ptr<PWModalView>>{related->alertSheet()});
    // Ends the question from code, without choosing Keep or Delete.
    queue()->deactivateAlertItemReasonAnimated(related, HTAlertItemDeactivationReasonProgrammatic, false);
    auto document = std::make_shared<HTDocumentAccessAlertItem>("file:///Documents/plan.txt",
                                                                std::make_shared<FNFileCoordinator>());
    // Activated directly instead of scheduled, so the sheet and its spinner are there without a
    // wait.
    queue()->activateAlertItemAnimated(document, false);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("alert-sheet-document-access", 2));
}

} // namespace
