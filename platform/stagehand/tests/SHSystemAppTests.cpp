#include "foundation/FNClassRegistry.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHDeviceLaunch.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHSystemService.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Ends its own run as soon as it has launched, asking to be started again.
class RelaunchingApp : public SHSystemApp, public PWApplicationDelegate {
public:
    static inline int launches = 0;
    void applicationDidFinishLaunching(const std::shared_ptr<PWApplication>& application) override
    {
        ++launches;
        EXPECT_EQ(application, PWApplication::sharedApplication());
        SHSystemService::sharedInstance()->exitAndRelaunch(true);
    }
};

} // namespace

FN_REGISTER_CLASS(RelaunchingApp)

// The entry makes the application by name, tells it it launched, runs until told to end and
// returns the status that was asked for; unknown classes end at once.
TEST(SHSystemAppMain, RunsTheNamedApplicationUntilItEnds)
{
    char name[] = "hearth";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(SHSystemAppMain(1, argv, "RelaunchingApp", "RelaunchingApp"), kSHExitStatusRelaunch);
    EXPECT_EQ(RelaunchingApp::launches, 1);
    EXPECT_EQ(SHSystemAppMain(1, argv, "NoSuchApp", "NoSuchApp"), 1);
    EXPECT_EQ(SHSystemAppMain(1, argv, "RelaunchingApp", "NoSuchDelegate"), 1);
}

// Arguments choose the device; anything unknown or incomplete is refused with a reason.
TEST(SHDeviceLaunchOptions, Parsing)
{
    auto parse = [](std::vector<std::string> arguments, std::string* error = nullptr) {
        arguments.insert(arguments.begin(), "hearth");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        return SHDeviceLaunchOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
    };
    auto options = parse({"--device", "/srv/d", "--verbose", "--log-file", "/tmp/l"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->deviceDirectory, "/srv/d");
    EXPECT_EQ(options->logLevel, FNLogLevel::Debug);
    EXPECT_EQ(options->logFile, "/tmp/l");
    EXPECT_EQ(parse({})->demoDevice, "demo-phone");
    std::string error;
    EXPECT_FALSE(parse({"--device"}, &error));
    EXPECT_EQ(error, "--device needs a value");
    EXPECT_FALSE(parse({"--bogus"}, &error));
    EXPECT_FALSE(parse({"--demo", "../etc"}, &error));
}

// Without a device the demo device is copied into the state directory once and booted from there.
TEST(SHPrepareDevice, CopiesTheDemoDeviceOnFirstRunOnly)
{
    FNTemporaryDevice state;
    SHDeviceLaunchOptions options;
    options.stateDirectory = state.root();
    ASSERT_TRUE(SHPrepareDevice(options));
    EXPECT_EQ(FNDevice::rootPath(), state.root() + "/demo-phone");
    EXPECT_TRUE(std::filesystem::exists(state.root() + "/demo-phone/Applications/Music.app/Info.plist"));
    std::filesystem::remove(state.root() + "/demo-phone/Applications/Music.app/Info.plist");
    ASSERT_TRUE(SHPrepareDevice(options));
    EXPECT_FALSE(std::filesystem::exists(state.root() + "/demo-phone/Applications/Music.app/Info.plist"));

    options.deviceDirectory = state.root() + "/missing";
    EXPECT_FALSE(SHPrepareDevice(options));
    options.deviceDirectory.clear();
    options.demoDevice = "no-such-device";
    EXPECT_FALSE(SHPrepareDevice(options));
}
