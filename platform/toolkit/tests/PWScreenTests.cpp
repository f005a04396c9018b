/*
 * Builds small device descriptions, reloads the process-wide screen list from them and checks
 * which screens PWScreen makes, refuses or stands in for. A test picks a device or writes a
 * Screens list through the fixture, which reloads, then reads the screens and the captured log.
 * The later tests go on from a loaded device to connect a screen at run time and change its mode,
 * counting the notifications. Since the screen list is static, a reload has to come before a test
 * looks at it, or it would see the previous test's screens.
 */
#include "toolkit/PWScreen.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Ends in a slash because use() appends a bare folder name such as demo-phone.
const std::string kDevices = std::string(HEARTH_SOURCE_DIR) + "/devices/";

// Gives each test its own temporary device and log capture; the screens themselves live in
// PWScreen's static state and are replaced through reload().
class PWScreenTest : public testing::Test {
protected:
    void use(const std::string& demo)
    {
        // The old device is destroyed before the next is built, so two temporary devices never
        // exist side by side.
        device_.reset();
        device_.emplace(kDevices + demo);
        reload();
    }
    // The text lands unescaped in the top-level dictionary after Answers, so it must be whole key
    // and value pairs.
    void writeScreens(const std::string& screens)
    {
        device_->write("/device.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                        "<dict><key>Answers</key><dict/>" +
                                            screens + "</dict></plist>\n");
        reload();
    }
    static void reload()
    {
        // Answers go first, so that screens built afterwards do not meet answers kept from the
        // previous device.
        DQReloadAnswersForTesting();
        PWScreen::_reloadScreensForTesting();
    }

    // Constructed in place, so writeScreens() can dereference it in a test that never calls use().
    std::optional<FNTemporaryDevice> device_{std::in_place};
    FNLogCapture log_;
};

// A usable main-screen entry, with further keys when given.
std::string mainEntry(const std::string& more = {})
{
    // The extra text goes inside the same dictionary, so a NativeScale passed here belongs to the
    // main screen.
    return "<dict><key>Identifier</key><string>main</string><key>Width</key><integer>375</integer>"
           "<key>Height</key><integer>667</integer><key>Scale</key><real>3</real>" +
           more + "</dict>";
}

} // namespace

// Each demo device has one main screen of its own size and scale, portrait, at the origin.
TEST_F(PWScreenTest, DemoDevicesHaveTheirMainScreen)
{
    struct Case {
        const char* demo;
        FNRect bounds;
    };
    const Case cases[] = {{"demo-phone", FNRect::make(0, 0, 375, 667)},
                          {"demo-tablet", FNRect::make(0, 0, 1024, 1366)}};
    for (const Case& c : cases) {
        use(c.demo);
        auto main = PWScreen::mainScreen();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->identifier(), "main") << c.demo;
        EXPECT_EQ(main->_referenceBounds(), c.bounds) << c.demo;
        EXPECT_EQ(main->bounds(), c.bounds) << c.demo;
        EXPECT_EQ(main->scale(), 2.0) << c.demo;
        EXPECT_EQ(main->nativeScale(), 2.0) << c.demo;
        EXPECT_TRUE(main->_isRotatable()) << c.demo;
        // Compares pointers: the list holds the very object mainScreen() returned, and nothing
        // besides it.
        EXPECT_EQ(PWScreen::screens(), std::vector<std::shared_ptr<PWScreen>>{main}) << c.demo;
        EXPECT_EQ(PWScreen::_carScreen(), nullptr) << c.demo;
        // Asking again gives the same object, so screens are not rebuilt on each call.
        EXPECT_EQ(PWScreen::mainScreen(), main) << c.demo;
    }
    EXPECT_TRUE(log_.lines().empty());
}

// The "main" entry is the main screen and the "car" entry the car display's, which keeps its
// orientation; a native scale is read when given, and a screen without a size is refused.
TEST_F(PWScreenTest, MainAndCarScreens)
{
    // The main entry is deliberately last here, after a refused one and the car, so it must be
    // found by its identifier and not by its place.
    writeScreens("<key>Screens</key><array>"
                 "<dict><key>Identifier</key><string>broken</string><key>Width</key><integer>0</integer>"
                 "<key>Height</key><integer>10</integer></dict>"
                 "<dict><key>Identifier</key><string>car</string><key>Width</key><integer>800</integer>"
                 "<key>Height</key><integer>480</integer></dict>" +
                 mainEntry("<key>NativeScale</key><real>2.6</real>") + "</array>");
    auto main = PWScreen::mainScreen();
    auto car = PWScreen::_carScreen();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(main->identifier(), "main");
    EXPECT_EQ(main->scale(), 3.0);
    EXPECT_EQ(main->nativeScale(), 2.6);
    EXPECT_TRUE(main->_isRotatable());
    EXPECT_EQ(main->_userInterfaceIdiom(), 0);
    EXPECT_EQ(car->_userInterfaceIdiom(), 3);
    EXPECT_EQ(car->identifier(), "car");
    EXPECT_EQ(car->scale(), 1.0); // no Scale is 1
    EXPECT_FALSE(car->_isRotatable());
    EXPECT_EQ(car->_referenceBounds(), FNRect::make(0, 0, 800, 480));
    // The main screen leads the list although the description names the car before it.
    EXPECT_EQ(PWScreen::screens(), (std::vector<std::shared_ptr<PWScreen>>{main, car}));
    // The car entry gives no Scale either and is accepted, so it is the zero Width that refuses
    // this one.
    EXPECT_TRUE(log_.contains(
        "PWScreen: ignoring the screen broken of device.plist: it needs a positive Width, Height and Scale"));
}

// Unusable screen entries are logged and left out; with no main screen left a 320 x 568 one at
// scale 2 stands in, so the shell still has a screen.
TEST_F(PWScreenTest, BadScreensFallBackToAStandInMainScreen)
{
    struct Case {
        const char* name;
        std::string screens;
        // Pieces of the expected lines; their number must also match the number of lines logged.
        std::vector<const char*> logged;
        bool fallsBack;
    };
    const char* const standIn = "device.plist describes no main screen; a 320 x 568 screen at scale 2 stands in";
    // A refused entry is named by its Identifier, or by its index when it has none: the zero width
    // case logs "at 0", the string height case "main". A bad NativeScale refuses the whole entry,
    // not just that key. A lone car is usable, so it logs nothing itself, but it does not serve as
    // the main screen.
    const Case cases[] = {
        {"no screens", "", {standIn}, true},
        {"not a list", "<key>Screens</key><string>main</string>",
         {"the Screens of device.plist are not a list", standIn}, true},
        {"empty list", "<key>Screens</key><array/>", {standIn}, true},
        {"entry not a dictionary", "<key>Screens</key><array><string>main</string></array>",
         {"ignoring the screen at 0 of device.plist: it is not a dictionary", standIn}, true},
        {"zero width",
         "<key>Screens</key><array><dict><key>Width</key><integer>0</integer><key>Height</key><integer>5</integer>"
         "<key>Scale</key><integer>2</integer></dict></array>",
         {"ignoring the screen at 0 of device.plist: it needs a positive Width, Height and Scale", standIn}, true},
        {"string height",
         "<key>Screens</key><array><dict><key>Identifier</key><string>main</string><key>Width</key><integer>5</integer>"
         "<key>Height</key><string>5</string></dict></array>",
         {"ignoring the screen main of device.plist: it needs a positive Width, Height and Scale", standIn}, true},
        {"only other screens",
         "<key>Screens</key><array><dict><key>Identifier</key><string>car</string>"
         "<key>Width</key><integer>800</integer><key>Height</key><integer>480</integer></dict></array>",
         {standIn}, true},
        {"bad native scale",
         "<key>Screens</key><array>" + mainEntry("<key>NativeScale</key><integer>-1</integer>") + "</array>",
         {"ignoring the screen main of device.plist: its NativeScale is not a positive number", standIn}, true},
        {"one bad, one good", "<key>Screens</key><array><integer>7</integer>" + mainEntry() + "</array>",
         {"ignoring the screen at 0 of device.plist: it is not a dictionary"}, false},
    };
    for (const Case& c : cases) {
        writeScreens(c.screens);
        // Clearing after the reload still leaves the expected lines to come, because the
        // description is read at the first request for a screen, in the next line.
        log_.clear();
        auto main = PWScreen::mainScreen();
        ASSERT_NE(main, nullptr) << c.name;
        EXPECT_EQ(main->identifier(), "main") << c.name;
        if (c.fallsBack) {
            EXPECT_EQ(main->_referenceBounds(), FNRect::make(0, 0, 320, 568)) << c.name;
            EXPECT_EQ(main->scale(), 2.0) << c.name;
        } else {
            EXPECT_EQ(main->_referenceBounds(), FNRect::make(0, 0, 375, 667)) << c.name;
        }
        // Together with the search below, the equal count shows that no further warning was
        // logged.
        ASSERT_EQ(log_.lines().size(), c.logged.size()) << c.name;
        for (const char* line : c.logged)
            EXPECT_TRUE(log_.contains(line)) << c.name << ": " << line;
    }
}

// A device without a readable description still gets the stand-in screen, and no car screen.
TEST_F(PWScreenTest, MissingDeviceFileStillGivesAScreen)
{
    // The device is used as constructed, with nothing written to it; the reload drops screens left
    // by an earlier test.
    reload();
    EXPECT_EQ(PWScreen::mainScreen()->_referenceBounds(), FNRect::make(0, 0, 320, 568));
    EXPECT_EQ(PWScreen::_carScreen(), nullptr);
    EXPECT_TRUE(log_.contains("describes no main screen"));
}

// The display server's screens join the list after the device's, each posted as it comes and
// goes; a screen whose display id is taken, or the same screen twice, is refused, and the
// device's own screens never leave.
TEST_F(PWScreenTest, ConnectedScreensComeAndGo)
{
    use("demo-phone");
    std::vector<std::string> posted;
    auto center = FNNotificationCenter::defaultCenter();
    auto record = [&](const std::shared_ptr<FNNotification>& notification) {
        auto screen = std::dynamic_pointer_cast<PWScreen>(notification->object());
        // A notification whose object is not a screen would be recorded with "-" and fail the
        // final comparison.
        posted.push_back(notification->name() + " " + (screen ? screen->identifier() : "-"));
    };
    auto connected = center->addObserverForName(PWScreenDidConnectNotification, nullptr, nullptr, record);
    auto gone = center->addObserverForName(PWScreenDidDisconnectNotification, nullptr, nullptr, record);
    EXPECT_EQ(PWScreen::mainScreen()->_integerDisplayID(), PWScreen::kMainScreenIntegerDisplayID);
    // The last argument is the display id, 7, by which the screen is looked up below.
    auto tv = std::make_shared<PWScreen>("tv", FNRect::make(0, 0, 1920, 1080), 1.0, 0.0, 7);
    EXPECT_TRUE(PWScreen::_connectScreen(tv));
    EXPECT_FALSE(PWScreen::_connectScreen(tv));
    // A different object with the same id, so the refusal rests on the id and not on the pointer.
    EXPECT_FALSE(PWScreen::_connectScreen(std::make_shared<PWScreen>("twin", FNRect::make(0, 0, 10, 10), 1.0, 0.0, 7)));
    EXPECT_EQ(PWScreen::screens().back(), tv);
    EXPECT_EQ(PWScreen::_screenWithIntegerDisplayID(7), tv);
    EXPECT_EQ(PWScreen::_screenWithIntegerDisplayID(0), nullptr);
    EXPECT_FALSE(PWScreen::_disconnectScreen(PWScreen::mainScreen()));
    EXPECT_TRUE(PWScreen::_disconnectScreen(tv));
    EXPECT_FALSE(PWScreen::_disconnectScreen(tv));
    EXPECT_EQ(PWScreen::_screenWithIntegerDisplayID(7), nullptr);
    // Two entries for all the calls above: the refused connects and disconnects post nothing. No
    // run loop turns in between, so posting is synchronous.
    EXPECT_EQ(posted, (std::vector<std::string>{"PWScreenDidConnectNotification tv", "PWScreenDidDisconnectNotification tv"}));
}

// A screen's mode is its bounds at its scale until changed; a change is posted, the same mode
// again is not.
TEST_F(PWScreenTest, ModeChangesArePosted)
{
    use("demo-phone");
    auto screen = std::make_shared<PWScreen>("tv", FNRect::make(0, 0, 960, 540), 2.0, 0.0, 7);
    // Derived from bounds and scale: 960 x 2 = 1920 and 540 x 2 = 1080.
    EXPECT_EQ(screen->currentModeSize(), (FNSize{1920, 1080}));
    int changes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWScreenModeDidChangeNotification, screen, nullptr, [&](const auto&) { ++changes; });
    // Equal to the derived mode, so it counts as no change even though no mode was set before.
    screen->_setCurrentModeSize({1920, 1080});
    EXPECT_EQ(changes, 0);
    screen->_setCurrentModeSize({1280, 720});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(screen->currentModeSize(), (FNSize{1280, 720}));
}

// The device's further screens have display ids of their own, apart from the main screen's.
TEST_F(PWScreenTest, ListedScreensHaveIdsOfTheirOwn)
{
    writeScreens("<key>Screens</key><array>"
                 "<dict><key>Identifier</key><string>car</string><key>Width</key><integer>800</integer>"
                 "<key>Height</key><integer>480</integer></dict>"
                 "<dict><key>Identifier</key><string>side</string><key>Width</key><integer>100</integer>"
                 "<key>Height</key><integer>100</integer></dict>" +
                 mainEntry() + "</array>");
    ASSERT_EQ(PWScreen::screens().size(), 3u);
    std::set<std::uint32_t> ids;
    // A set drops duplicates, so three screens sharing an id would leave fewer than three entries.
    for (const auto& screen : PWScreen::screens())
        ids.insert(screen->_integerDisplayID());
    EXPECT_EQ(ids.size(), PWScreen::screens().size());
    // Zero stays unused as an id, in keeping with the lookup of 0 that finds no screen in the
    // connection test.
    EXPECT_FALSE(ids.contains(0));
}
