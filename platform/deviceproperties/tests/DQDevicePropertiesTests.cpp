#include "deviceproperties/DQDeviceProperties.h"
#include "deviceproperties/DQQuestionUpdates.h"

#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace {

const std::string kDevices = std::string(HEARTH_SOURCE_DIR) + "/devices/";

// A device of its own with the service reading it afresh.
class DQDevicePropertiesTest : public testing::Test {
protected:
    void use(const std::string& demo)
    {
        device_.reset();
        device_.emplace(kDevices + demo);
        DQReloadAnswersForTesting();
    }
    void writeDevicePlist(const std::string& contents)
    {
        device_->write("/device.plist", contents);
        DQReloadAnswersForTesting();
    }
    static std::string plist(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
    }

    std::optional<FNTemporaryDevice> device_{std::in_place};
    FNLogCapture log_;
};

} // namespace

// Every key the shell relies on is answered by both demo devices, with the device's own value.
TEST_F(DQDevicePropertiesTest, DemoDevicesAnswerEveryKeyTheShellAsks)
{
    struct Case {
        const char* key;
        FNValue phone;
        FNValue tablet;
    };
    const Case cases[] = {
        {"ringer-switch", true, false},
        {"bluetooth", true, true},
        {"displayport", true, true},
        {"still-camera", true, true},
        {"voice-control", true, true},
        {"device-name-localized", "Demo Phone", "Demo Tablet"},
        {"gas-gauge-battery", true, true},
        {"opengles-2", true, true},
        {"CarrierInstallCapability", true, false},
        {"DeviceSupportsCarIntegration", true, false},
        {"BuildVersion", "13A297", "13A297"},
        {"HWModelStr", "HD100", "HT200"},
        {"ProductType", "DemoPhone1,1", "DemoTablet1,1"},
        {"DeviceClass", "phone", "tablet"},
        {"UniqueDeviceID", "000064656d6f2d70686f6e650000000000000000", "000064656d6f2d7461626c657400000000000000"},
        {"wapi", false, false},
        {"green-tea", false, false},
        {"InverseDeviceID", "56e6f68607d2f6d656460000", "4756c6261647d2f6d6564600"},
        {"main-screen-pitch", 326, 264},
        {"InternalBuild", false, false},
        {"DeveloperStatus", "production", "production"},
        {"ProcessorCount", 6, 8},
        {"q9-chip", false, false},
        {"split-screen-multitasking", false, true},
        {"split-screen-pinning", false, true},
    };
    for (const char* demo : {"demo-phone", "demo-tablet"}) {
        use(demo);
        for (const Case& c : cases) {
            const FNValue& expected = std::string(demo) == "demo-phone" ? c.phone : c.tablet;
            EXPECT_EQ(DQCopyAnswer(c.key), expected) << demo << " " << c.key;
            if (expected.isBoolean()) {
                EXPECT_EQ(DQGetBoolAnswer(c.key), *expected.asBoolean()) << demo << " " << c.key;
            }
        }
    }
    EXPECT_TRUE(log_.lines().empty());
}

// A question the device has no answer for is answered null and false, not refused.
TEST_F(DQDevicePropertiesTest, UnknownKeysHaveNoAnswer)
{
    use("demo-phone");
    for (const char* key : {"no-such-key", "", "Answers", "ringer-switch "}) {
        EXPECT_TRUE(DQCopyAnswer(key).isNull()) << key;
        EXPECT_FALSE(DQGetBoolAnswer(key)) << key;
    }
}

// Only true booleans and non-zero numbers read as yes; a string that looks like yes does not.
TEST_F(DQDevicePropertiesTest, BoolAnswersByType)
{
    writeDevicePlist(plist("<dict><key>Answers</key><dict>"
                           "<key>one</key><integer>1</integer><key>zero</key><integer>0</integer>"
                           "<key>half</key><real>0.5</real><key>yes</key><string>YES</string>"
                           "<key>true</key><true/><key>false</key><false/></dict></dict>"));
    const std::pair<const char*, bool> cases[] = {{"one", true},  {"zero", false}, {"half", true},
                                                  {"yes", false}, {"true", true},  {"false", false}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(DQGetBoolAnswer(key), expected) << key;
}

// A device file that cannot be used says so in one log line and leaves every question unanswered.
TEST_F(DQDevicePropertiesTest, BadDeviceFilesLogOnceAndAnswerNothing)
{
    use("demo-phone");
    const std::string good = device_->read("/device.plist");
    struct Case {
        const char* name;
        std::optional<std::string> contents; // nothing: no file at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "no \"/device.plist\""},
        {"truncated", good.substr(0, good.size() / 2), "\"/device.plist\" could not be read"},
        {"empty", std::string(), "\"/device.plist\" could not be read"},
        {"not a property list", std::string("\x01\x02garbage", 9), "\"/device.plist\" could not be read"},
        {"an array", plist("<array><string>phone</string></array>"), "holds an array, not a dictionary"},
        {"no answers", plist("<dict><key>DeviceClass</key><string>phone</string></dict>"), "has no \"Answers\""},
        {"answers an array", plist("<dict><key>Answers</key><array><string>ringer-switch</string></array></dict>"),
         "\"Answers\" of \"/device.plist\" is an array, not a dictionary"},
        {"answers a string", plist("<dict><key>Answers</key><string>all</string></dict>"),
         "\"Answers\" of \"/device.plist\" is a string, not a dictionary"},
    };
    for (const Case& c : cases) {
        if (c.contents)
            device_->write("/device.plist", *c.contents);
        else
            std::filesystem::remove(device_->host("/device.plist"));
        DQReloadAnswersForTesting();
        log_.clear();
        EXPECT_TRUE(DQCopyAnswer("DeviceClass").isNull()) << c.name;
        EXPECT_FALSE(DQGetBoolAnswer("ringer-switch")) << c.name;
        EXPECT_TRUE(DQCopyAnswer("BuildVersion").isNull()) << c.name;
        ASSERT_EQ(log_.lines().size(), 1u) << c.name;
        EXPECT_TRUE(log_.contains(c.logged)) << c.name << ": " << log_.lines()[0];
        EXPECT_TRUE(DQCopyDeviceDescription().isDictionary()) << c.name;
    }
}

// An answer that is a container is left out with a line; the other answers still stand.
TEST_F(DQDevicePropertiesTest, ContainerAnswersAreLeftOut)
{
    writeDevicePlist(plist("<dict><key>Answers</key><dict><key>DeviceClass</key><array/>"
                           "<key>ProductType</key><string>X1,1</string></dict></dict>"));
    EXPECT_TRUE(DQCopyAnswer("DeviceClass").isNull());
    EXPECT_EQ(DQCopyAnswer("ProductType"), FNValue("X1,1"));
    EXPECT_EQ(log_.countContaining("the answer to \"DeviceClass\" is an array; it is left out"), 1u);
}

// The file is read once; a reload reads it again and drops the answers set for testing.
TEST_F(DQDevicePropertiesTest, AnswersAreKeptUntilReloaded)
{
    use("demo-phone");
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("phone"));
    device_->write("/device.plist", plist("<dict><key>Answers</key><dict><key>DeviceClass</key>"
                                          "<string>tablet</string></dict></dict>"));
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("phone"));

    DQSetAnswerForTesting("DeviceClass", "watch");
    DQSetAnswerForTesting("ringer-switch", FNValue());
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("watch"));
    EXPECT_FALSE(DQGetBoolAnswer("ringer-switch"));

    DQReloadAnswersForTesting();
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("tablet"));
}

// A question asked while no device is set (a background queue between two shells) answers
// nothing, and that answer does not stand for the device set after it.
TEST_F(DQDevicePropertiesTest, AnAnswerWithoutADeviceDoesNotStandForTheNextDevice)
{
    device_.reset();
    FNDevice::setRootPath("");
    DQReloadAnswersForTesting();
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue());
    device_.emplace(kDevices + "demo-phone");
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("phone"));
}

// What was worked out from the answers may be kept while the generation stays: it moves on every
// change of what a question could answer (set, reload, another device) and on nothing else.
TEST_F(DQDevicePropertiesTest, GenerationMovesWhenAnAnswerMayHaveChanged)
{
    use("demo-phone");
    std::uint64_t before = DQAnswersGeneration();
    DQCopyAnswer("DeviceClass");
    DQGetBoolAnswer("ringer-switch");
    EXPECT_EQ(DQAnswersGeneration(), before);

    const std::vector<std::function<void()>> changes = {
        [] { DQSetAnswerForTesting("DeviceClass", "tablet"); },
        [] { DQSetAnswerForTesting("DeviceClass", FNValue()); },
        [] { DQReloadAnswersForTesting(); },
        [this] {
            device_.reset();
            device_.emplace(kDevices + "demo-tablet");
        },
        [this] {
            device_.reset();
            FNDevice::setRootPath("");
        },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        changes[index]();
        const std::uint64_t after = DQAnswersGeneration();
        EXPECT_GT(after, before) << "change " << index;
        EXPECT_EQ(DQAnswersGeneration(), after) << "change " << index;
        before = after;
    }
}

// Naming the same device again is no new device: its answers stand, unread, and so does the
// generation; another device named after it, and then the first again, is read afresh each time.
TEST_F(DQDevicePropertiesTest, TheSameDeviceNamedAgainKeepsItsAnswers)
{
    use("demo-phone");
    const std::string phoneRoot = FNDevice::rootPath();
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("phone"));
    const std::uint64_t before = DQAnswersGeneration();
    device_->write("/device.plist", plist("<dict><key>Answers</key><dict><key>DeviceClass</key>"
                                          "<string>tablet</string></dict></dict>"));

    FNDevice::setRootPath(phoneRoot);
    EXPECT_EQ(DQAnswersGeneration(), before);
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("phone"));

    FNTemporaryDevice tablet(kDevices + "demo-tablet");
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("tablet"));
    const std::uint64_t onTablet = DQAnswersGeneration();
    EXPECT_GT(onTablet, before);

    FNDevice::setRootPath(phoneRoot);
    EXPECT_GT(DQAnswersGeneration(), onTablet);
    EXPECT_EQ(DQCopyAnswer("DeviceClass"), FNValue("tablet")) << "the phone's file, read again, now says tablet";
}

// The record of questions keeps each key once, in the order first asked.
TEST_F(DQDevicePropertiesTest, RecordsWhatWasAsked)
{
    use("demo-phone");
    DQGetBoolAnswer("ringer-switch");
    DQCopyAnswer("DeviceClass");
    DQGetBoolAnswer("ringer-switch");
    DQCopyAnswer("no-such-key");
    EXPECT_EQ(DQAskedKeysForTesting(), (std::vector<std::string>{"ringer-switch", "DeviceClass", "no-such-key"}));
    DQReloadAnswersForTesting();
    EXPECT_TRUE(DQAskedKeysForTesting().empty());
}
