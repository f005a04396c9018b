/*
 * Puts a temporary device in place, builds an HTPlatformController on it and checks the facts,
 * flags and icon layouts it reports. Data flows from the device's files, or from answers set by
 * hand, through the device-property service into the controller. Order matters: the device and any
 * overriding answers or bundle must be ready before the controller is built, because part of what
 * it reports is fixed by then and part is asked again on each call. Several tests change the
 * device or an answer afterwards to tell the two kinds apart. The answers, main bundle and shared
 * controller are process-wide, so they outlast a single test.
 */
#include "core/HTPlatformController.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const std::string kDevices = std::string(HEARTH_SOURCE_DIR) + "/devices/";

// A device of its own, read afresh by the device-property service, the screens and the bundle.
class HTPlatformControllerTest : public testing::Test {
protected:
    // Call this before building a controller and before setting any answer, since the reload
    // discards overrides. It may be called repeatedly within one test to start each case clean.
    void use(const std::string& demo)
    {
        // The old device is destroyed before its successor is constructed, so two never exist at
        // once.
        device_.reset();
        device_.emplace(kDevices + demo);
        // The reloads come after the new device is in place; run earlier, they could not pick up
        // its values.
        DQReloadAnswersForTesting();
        PWScreen::_reloadScreensForTesting();
        FNBundle::setMainBundleForTesting(nullptr);
    }
    // The main bundle outlives the fixture, so it is reset here lest the next test inherit one
    // whose device is gone.
    void TearDown() override { FNBundle::setMainBundleForTesting(nullptr); }

    // Empty until a test fills it, which lets a test choose a demo, a bare device, or a swap
    // partway through.
    std::optional<FNTemporaryDevice> device_;
    FNLogCapture log_;
};

} // namespace

// The facts of each demo device, as the shell reads them.
TEST_F(HTPlatformControllerTest, DemoDeviceFacts)
{
    struct Case {
        const char* demo;
        const char* hardwareModel;
        const char* productType;
        const char* deviceClass;
        const char* uniqueDeviceIdentifier;
        const char* name;
        bool carrierInstall;
        bool aurigaDevice;
        bool mosaicDevice;
        bool allMosaicFeatures;
        const char* firstLeaf; // the dock comes first
        const char* lastLeaf;
    };
    const Case cases[] = {
        {"demo-phone", "HD100", "DemoPhone1,1", "phone", "000064656d6f2d70686f6e650000000000000000", "Demo Phone", true,
         true, false, false, "com.varnel.phone", "com.example.trailmap"},
        {"demo-tablet", "HT200", "DemoTablet1,1", "tablet", "000064656d6f2d7461626c657400000000000000", "Demo Tablet",
         false, false, true, true, "com.varnel.Messages", "com.example.trailmap"},
    };
    for (const Case& c : cases) {
        use(c.demo);
        HTPlatformController controller;
        // The string getters yield optionals, and an empty optional equals no string, so these
        // comparisons also prove that the device gave an answer.
        EXPECT_EQ(controller.systemBuildVersion(), "13A297") << c.demo;
        EXPECT_EQ(controller.hardwareModel(), c.hardwareModel) << c.demo;
        EXPECT_EQ(controller.productType(), c.productType) << c.demo;
        EXPECT_EQ(controller.deviceClass(), c.deviceClass) << c.demo;
        EXPECT_EQ(controller.uniqueDeviceIdentifier(), c.uniqueDeviceIdentifier) << c.demo;
        EXPECT_EQ(controller.localizedPlatformName(), c.name) << c.demo;
        EXPECT_TRUE(controller.hasGasGauge()) << c.demo;
        EXPECT_TRUE(controller.supportsOpenGLES2()) << c.demo;
        EXPECT_FALSE(controller.isInternalInstall()) << c.demo;
        EXPECT_EQ(controller.isCarrierInstall(), c.carrierInstall) << c.demo;
        EXPECT_FALSE(controller.isDeveloperInstall()) << c.demo;
        EXPECT_FALSE(controller.isSingleCoreDevice()) << c.demo;
        EXPECT_FALSE(controller.isQ9Device()) << c.demo;
        EXPECT_EQ(controller.isAurigaDevice(), c.aurigaDevice) << c.demo;
        EXPECT_EQ(controller.isMosaicDevice(), c.mosaicDevice) << c.demo;
        EXPECT_EQ(controller.supportsAllMosaicFeatures(), c.allMosaicFeatures) << c.demo;

        const std::vector<std::string>& leaves = controller.defaultIconStateDisplayIdentifiers();
        // This must be an assertion that stops the test, because front() and back() below are
        // undefined on an empty list.
        ASSERT_EQ(leaves.size(), 20u) << c.demo; // every installed application but the hidden setup assistant
        EXPECT_EQ(leaves.front(), c.firstLeaf) << c.demo;
        EXPECT_EQ(leaves.back(), c.lastLeaf) << c.demo;
        EXPECT_TRUE(controller.defaultIconState()["iconLists"].isArray()) << c.demo;
        EXPECT_TRUE(controller.defaultAurigaIconState()["iconLists"].count() == 0) << c.demo; // none shipped
    }
}

// Flags come from their answers when the controller is made; the strings and the developer
// status are asked again on every call.
TEST_F(HTPlatformControllerTest, FlagsFromAnswers)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, FNValue>> answers;
        // Expected results, in the order in which the loop below checks them.
        bool singleCore, q9, mosaic, allMosaic, internal, developer;
    };
    // The plain demo phone gives false for all six flags, so each true here is caused by the row's
    // own answers. Processor counts of 0 and 1 both mean single core, while 2 does not. Either
    // split-screen answer alone makes a mosaic device, but all mosaic features need both. The
    // developer row needs the text "development"; a boolean true is not enough.
    const Case cases[] = {
        {"one processor", {{"ProcessorCount", 1}}, true, false, false, false, false, false},
        {"no processor", {{"ProcessorCount", 0}}, true, false, false, false, false, false},
        {"two processors", {{"ProcessorCount", 2}}, false, false, false, false, false, false},
        {"split screen only", {{"split-screen-multitasking", true}}, false, false, true, false, false, false},
        {"pinning only", {{"split-screen-pinning", true}}, false, false, true, false, false, false},
        {"both split-screen properties",
         {{"split-screen-multitasking", true}, {"split-screen-pinning", true}},
         false, false, true, true, false, false},
        {"q9", {{"q9-chip", true}}, false, true, false, false, false, false},
        {"internal", {{"InternalBuild", true}}, false, false, false, false, true, false},
        {"developer", {{"DeveloperStatus", "development"}}, false, false, false, false, false, true},
        {"developer status of another kind", {{"DeveloperStatus", true}}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Starting afresh drops the previous row's answers. Otherwise "pinning only" would still
        // carry the multitasking answer from the row before it, and allMosaic would come out true
        // instead of false.
        use("demo-phone");
        for (const auto& [key, value] : c.answers)
            DQSetAnswerForTesting(key, value);
        // Built after the answers are set, because the flags are read at construction.
        HTPlatformController controller;
        EXPECT_EQ(controller.isSingleCoreDevice(), c.singleCore) << c.name;
        EXPECT_EQ(controller.isQ9Device(), c.q9) << c.name;
        EXPECT_EQ(controller.isMosaicDevice(), c.mosaic) << c.name;
        EXPECT_EQ(controller.supportsAllMosaicFeatures(), c.allMosaic) << c.name;
        EXPECT_EQ(controller.isInternalInstall(), c.internal) << c.name;
        EXPECT_EQ(controller.isDeveloperInstall(), c.developer) << c.name;
    }

    use("demo-phone");
    // Here the order is reversed: the controller exists before the answers change, so each check
    // shows whether a value was held or is asked anew.
    HTPlatformController controller;
    DQSetAnswerForTesting("gas-gauge-battery", false);
    DQSetAnswerForTesting("device-name-localized", "Renamed");
    DQSetAnswerForTesting("BuildVersion", "14A1");
    DQSetAnswerForTesting("DeveloperStatus", "development");
    DQSetAnswerForTesting("ProductType", 7);
    EXPECT_TRUE(controller.hasGasGauge());
    // The name behaves like the gas-gauge flag and keeps its earlier value, whereas the build
    // version below follows the change.
    EXPECT_EQ(controller.localizedPlatformName(), "Demo Phone");
    EXPECT_EQ(controller.systemBuildVersion(), "14A1");
    EXPECT_TRUE(controller.isDeveloperInstall());
    // An answer of the wrong type, the number 7, counts as no answer and is not turned into text.
    EXPECT_EQ(controller.productType(), std::nullopt);
}

// A device that answers nothing gives no names and no capabilities.
TEST_F(HTPlatformControllerTest, DeviceWithoutAnswers)
{
    // No demo directory is given, so the device has no property files; the reload then clears
    // answers left by an earlier test.
    device_.emplace();
    DQReloadAnswersForTesting();
    HTPlatformController controller;
    EXPECT_EQ(controller.systemBuildVersion(), std::nullopt);
    EXPECT_EQ(controller.deviceClass(), std::nullopt);
    EXPECT_EQ(controller.localizedPlatformName(), std::nullopt);
    EXPECT_FALSE(controller.hasGasGauge());
    EXPECT_FALSE(controller.isAurigaDevice());
    EXPECT_FALSE(controller.isMosaicDevice());
    // The layout can still be indexed when nothing was found: its page list is simply empty.
    EXPECT_EQ(controller.defaultIconState()["iconLists"].count(), 0u);
    EXPECT_TRUE(controller.defaultIconStateDisplayIdentifiers().empty());
}

// The home-screen layout is the first resource found from the most specific name (size and
// device class) to the plain one; the car layout prefers its device-class form.
TEST_F(HTPlatformControllerTest, DefaultIconStateLookupOrder)
{
    struct Case {
        std::vector<const char*> resources;
        const char* chosen; // nullptr: no layout
        const char* chosenCar;
    };
    // The demo phone's names are tried as 375w-667h~phone, 375w~phone, 667h~phone, ~phone, then
    // plain. Row two shows width winning over height. Names for another class or width, such as
    // ~tablet or 320w, are passed over, and so is a size without a class: in row five 375w-667h
    // loses to the plain name. The car layout is looked up separately, so row six finds one while
    // the home screen has none.
    const Case cases[] = {
        {{"DefaultIconState-375w-667h~phone", "DefaultIconState-375w~phone", "DefaultIconState-667h~phone",
          "DefaultIconState~phone", "DefaultIconState"},
         "DefaultIconState-375w-667h~phone", nullptr},
        {{"DefaultIconState-375w~phone", "DefaultIconState-667h~phone", "DefaultIconState"},
         "DefaultIconState-375w~phone", nullptr},
        {{"DefaultIconState-667h~phone", "DefaultIconState~phone", "DefaultIconState-375w-667h"},
         "DefaultIconState-667h~phone", nullptr},
        {{"DefaultIconState~tablet", "DefaultIconState~phone", "DefaultIconState-320w~phone"},
         "DefaultIconState~phone", nullptr},
        {{"DefaultIconState-375w-667h", "DefaultIconState~tablet", "DefaultIconState", "DefaultIconState_CarDisplay"},
         "DefaultIconState", "DefaultIconState_CarDisplay"},
        {{"DefaultIconState_CarDisplay", "DefaultIconState_CarDisplay~phone"}, nullptr,
         "DefaultIconState_CarDisplay~phone"},
        {{}, nullptr, nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        use("demo-phone");
        // The answer is capitalised while the resource names end in "~phone", so the lookup must
        // not depend on the answer's case.
        DQSetAnswerForTesting("DeviceClass", "Phone");
        const std::string bundle = FNFormat("/Fixture%d.app", index++);
        device_->write(bundle + "/Info.plist", "<plist version=\"1.0\"><dict/></plist>");
        // Each resource holds its own name as its single icon, so the loaded layout reveals which
        // file was chosen.
        for (const char* resource : c.resources)
            ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(
                FNValue::dictionary({{"iconLists", FNValue::array({FNValue::array({resource})})}}),
                bundle + "/" + resource + ".plist", FNPropertyListFormat::XML));
        // Set after use(), which resets the main bundle, and before the controller looks for its
        // layouts.
        FNBundle::setMainBundleForTesting(std::make_shared<FNBundle>(bundle));
        // Cleared so that the loading message checked below can only come from this case's
        // controller.
        log_.clear();

        HTPlatformController controller;
        const FNValue layout = controller.defaultIconState();
        const FNValue car = controller.defaultAurigaIconState();
        const std::string expected = c.chosen ? c.chosen : "";
        // With no resource the layout has no pages and an empty dock.
        const FNValue empty = FNValue::dictionary({{"iconLists", FNValue::array()}, {"buttonBar", FNValue::array()}});
        // Comparing two booleans checks both directions: the layout is empty exactly when no
        // resource is expected.
        EXPECT_EQ(layout == empty, c.chosen == nullptr) << expected;
        EXPECT_EQ(controller.defaultIconStateDisplayIdentifiers(),
                  c.chosen ? std::vector<std::string>{c.chosen} : std::vector<std::string>{})
            << expected;
        if (c.chosen) {
            // The file written above has only iconLists; the controller supplies the empty
            // buttonBar itself.
            EXPECT_EQ(layout, FNValue::dictionary({{"iconLists", FNValue::array({FNValue::array({c.chosen})})},
                                                   {"buttonBar", FNValue::array()}}));
            EXPECT_TRUE(log_.contains(FNFormat("Loading default icon state from: %@/%@.plist", bundle, c.chosen)));
        }
        EXPECT_EQ(car == empty, c.chosenCar == nullptr) << expected;
        if (c.chosenCar) {
            EXPECT_EQ(car["iconLists"][0][0], FNValue(c.chosenCar));
        }
    }
}

// The layouts are loaded once: a later change of the resource does not reach the controller.
TEST_F(HTPlatformControllerTest, LayoutsAreLoadedOnce)
{
    use("demo-phone");
    HTPlatformController controller;
    const FNValue first = controller.defaultIconState();
    ASSERT_FALSE(first.isNull());
    // Written only after the layout has been read once, so a controller that went back to the file
    // would now fail to parse it.
    device_->write("/System/Library/Hearth.app/DefaultIconState.plist", "garbage");
    EXPECT_EQ(controller.defaultIconState(), first);
    // The identifiers are first requested after the file was spoiled, yet all 20 are there, so
    // they come from the layout already loaded.
    EXPECT_EQ(controller.defaultIconStateDisplayIdentifiers().size(), 20u);

    // A new controller reads the spoiled file, which shows that the loaded layout belongs to each
    // controller and is not shared. Unreadable content ends in an empty layout and a log line.
    HTPlatformController later;
    EXPECT_EQ(later.defaultIconState()["iconLists"].count(), 0u);
    EXPECT_TRUE(later.defaultIconStateDisplayIdentifiers().empty());
    EXPECT_TRUE(log_.contains("Default icon state could not be read"));
}

// The shared controller is made once.
TEST_F(HTPlatformControllerTest, SharedInstanceIsMadeOnce)
{
    use("demo-tablet");
    EXPECT_EQ(HTPlatformController::sharedInstance(), HTPlatformController::sharedInstance());
    // Another test may have created the shared controller on a different device. This still holds
    // because the device class is asked on each call.
    EXPECT_EQ(HTPlatformController::sharedInstance()->deviceClass(), "tablet");
}

// The device class is the device's answer at the time asked: another device named in its place is
// seen by the next question to the same controller.
TEST_F(HTPlatformControllerTest, DeviceClassFollowsTheDevice)
{
    use("demo-phone");
    const HTPlatformController controller;
    EXPECT_EQ(controller.deviceClass(), "phone");
    EXPECT_EQ(controller.deviceClass(), "phone");
    for (const char* demo : {"demo-tablet", "demo-phone"}) {
        // The device is swapped without use(), so no reload helps: the same controller must notice
        // the new device by itself.
        device_.reset();
        device_.emplace(kDevices + demo);
        // Dropping the five characters of "demo-" leaves the class, so "demo-tablet" gives
        // "tablet".
        EXPECT_EQ(controller.deviceClass(), std::string(demo).substr(5)) << demo;
    }
}
