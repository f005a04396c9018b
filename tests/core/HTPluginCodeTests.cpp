#include "core/HTPluginManager.h"

#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTLockScreenTestPluginSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHDeviceLaunch.h"
#include "testsupport/TSDirectories.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ifstream::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The demo phone's plug-in bundles, their code the shared objects the build placed in them.
class HTPluginCodeTest : public HTShellTestCase {
protected:
    static std::shared_ptr<HTPluginManager> manager() { return HTPluginManager::sharedInstance(); }
    static std::string hostPath(const std::string& devicePath) { return *FNDevice::hostPath(devicePath); }
    static std::string pluginDirectory() { return manager()->hearthPluginsDirectory(); }
    // The now-playing plug-in's code, as the build made it.
    static std::string realCode()
    {
        return readWholeFile(hostPath(pluginDirectory() + "/NowPlayingArtLockScreen.lockbundle/NowPlayingArtLockScreen"));
    }
    // A lock-screen bundle of that name whose executable holds those bytes.
    static void installBundle(const std::string& name, const std::string& code)
    {
        const std::string bundle = hostPath(pluginDirectory() + "/" + name + ".lockbundle");
        std::filesystem::create_directories(bundle);
        std::ofstream(bundle + "/Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                                  "<key>FCBundleExecutable</key><string>" << name << "</string>\n</dict>\n</plist>\n";
        std::ofstream(bundle + "/" + name, std::ofstream::binary) << code;
    }
    static std::size_t linesStartingWith(const std::string& prefix)
    {
        const auto log = FNLogQueryAllMessages();
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const FNLogMessage& line) { return line.message.starts_with(prefix); }));
    }
    static std::shared_ptr<FNObject> rootViewController(const std::string& name)
    {
        auto principal = manager()->loadPluginNamed(name);
        return principal && principal->rootViewController ? principal->rootViewController() : nullptr;
    }
};

} // namespace

// Each lock-screen plug-in of the demo phone loads from its bundle's shared object and makes a
// plug-in view controller with a view of its own; loaded twice it is the same class.
TEST_F(HTPluginCodeTest, TheDemoPluginsLoadFromTheirCode)
{
    for (const std::string name : {"NowPlayingArtLockScreen.lockbundle", "LockScreenTestPlugin.lockbundle"}) {
        auto principal = manager()->loadPluginNamed(name);
        ASSERT_TRUE(principal) << name;
        EXPECT_EQ(manager()->loadPluginNamed(name), principal) << name;
        auto plugin = std::dynamic_pointer_cast<HTAwayViewPluginController>(principal->rootViewController());
        ASSERT_TRUE(plugin) << name;
        ASSERT_TRUE(plugin->view()) << name;
        EXPECT_FALSE(plugin->view()->subviews().empty()) << name;
    }
}

// The tunable test setting shows the test plug-in's code on the lock screen, and takes it away.
TEST_F(HTPluginCodeTest, TheTestSettingShowsTheTestPlugin)
{
    bootLocked();
    auto lockScreen = HTTestLockScreen();
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenTestPluginSettings();
    settings->setEnablePlugin(true);
    runTransitions();
    ASSERT_EQ(lockScreen->pluginController()->activePluginBundleName(), std::optional<std::string>("LockScreenTestPlugin"));
    auto plugin = lockScreen->pluginController()->displayedPlugin();
    ASSERT_TRUE(plugin);
    std::shared_ptr<PWLabel> label;
    for (const auto& subview : plugin->view()->subviews())
        if (auto found = std::dynamic_pointer_cast<PWLabel>(subview))
            label = found;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), std::optional<std::string>("Lock Screen Test Plugin"));
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-test-plugin", 1));
    settings->setEnablePlugin(false);
    runTransitions();
    EXPECT_FALSE(lockScreen->pluginController()->activePlugin());
}

// A damaged or foreign file in a bundle's place is refused before any class is taken from it, with
// the loader's line naming why; nothing is remembered, so the file is tried again next time.
TEST_F(HTPluginCodeTest, DamagedOrForeignCodeIsRefused)
{
    const std::string real = realCode();
    ASSERT_GT(real.size(), sizeof(Elf64_Ehdr));
    std::string otherMachine = real;
    reinterpret_cast<Elf64_Ehdr*>(otherMachine.data())->e_machine = EM_RISCV;
    // A shared object of this machine that is not a plug-in: the C math library's file.
    void* mathLibrary = ::dlopen("libm.so.6", RTLD_LAZY);
    ASSERT_TRUE(mathLibrary);
    link_map* mathMap = nullptr;
    ASSERT_EQ(::dlinfo(mathLibrary, RTLD_DI_LINKMAP, &mathMap), 0);
    const struct {
        const char* name;
        std::string code;
        const char* why;
    } cases[] = {
        {"Text", "not machine code at all", "is not a shared object"},
        {"Empty", "", "is not a shared object"},
        {"CutShort", real.substr(0, 2048), "is damaged"},
        {"OtherMachine", otherMachine, "is built for another machine"},
        {"Foreign", readWholeFile(mathMap->l_name), "is not a Hearth plug-in"},
    };
    for (const auto& bad : cases) {
        installBundle(bad.name, bad.code);
        const std::size_t before = linesStartingWith("Unable to load plugin bundle ");
        EXPECT_FALSE(manager()->loadPluginNamed(std::string(bad.name) + ".lockbundle")) << bad.name;
        EXPECT_EQ(linesStartingWith("Unable to load plugin bundle "), before + 1) << bad.name;
        const auto log = FNLogQueryAllMessages();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().message.find(bad.why), std::string::npos) << bad.name << ": " << log.back().message;
        EXPECT_FALSE(manager()->loadPluginNamed(std::string(bad.name) + ".lockbundle")) << bad.name;
        EXPECT_EQ(linesStartingWith("Unable to load plugin bundle "), before + 2) << bad.name << " is tried again";
    }
    // Mended in place, the bundle loads on the next request.
    installBundle("CutShort", real);
    EXPECT_TRUE(manager()->loadPluginNamed("CutShort.lockbundle"));
}

// An executable name that would lead out of its bundle is refused without opening anything.
TEST_F(HTPluginCodeTest, TheExecutableStaysInItsBundle)
{
    installBundle("Inside", realCode());
    const std::string plist = hostPath(pluginDirectory() + "/Inside.lockbundle/Info.plist");
    std::ofstream(plist) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                            "<key>FCBundleExecutable</key><string>../NowPlayingArtLockScreen.lockbundle/NowPlayingArtLockScreen</string>\n"
                            "</dict>\n</plist>\n";
    EXPECT_FALSE(manager()->loadPluginNamed("Inside.lockbundle"));
    const auto log = FNLogQueryAllMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().message.find("is not a file of the bundle"), std::string::npos) << log.back().message;
}

// The shell's own copy of the demo phone runs this build's plug-ins: laid in when the copy is
// made, and laid in again over what an earlier build left there.
TEST(HTDemoDeviceCopyTest, RunsThisBuildsPluginCode)
{
    FNTemporaryDevice state;
    SHDeviceLaunchOptions options;
    options.stateDirectory = state.root();
    const std::string built = readWholeFile(TSBinaryDirectory() + "/plugins/Assistant.uibundle/Assistant");
    ASSERT_FALSE(built.empty());
    const std::string copied = state.root() + "/demo-phone/System/Library/HearthPlugins/Assistant.uibundle/Assistant";
    ASSERT_TRUE(SHPrepareDevice(options));
    EXPECT_EQ(readWholeFile(copied), built);
    std::ofstream(copied, std::ofstream::binary | std::ofstream::trunc) << "an earlier build's code";
    ASSERT_TRUE(SHPrepareDevice(options));
    EXPECT_EQ(readWholeFile(copied), built);
    EXPECT_FALSE(std::filesystem::exists(state.root() + "/demo-phone/System/Library/HearthPlugins/Assistant.uibundle/Assistant.partial"));
}
