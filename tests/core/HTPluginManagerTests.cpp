#include "core/HTPluginManager.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestPlugins.h"

#include <memory>
#include <string>

namespace {

// Plug-in bundles in the device's plug-in directory, their compiled-in classes counting how often
// they were woken.
class HTPluginManagerTest : public HTShellTestCase {
protected:
    std::shared_ptr<HTPluginPrincipalClass> install(const std::string& fileName, FNValue::Dictionary info = {})
    {
        auto principal = std::make_shared<HTPluginPrincipalClass>();
        principal->name = "Principal-" + fileName;
        principal->conformsToBundleController = true;
        principal->awakeFromBundle = [this, fileName] { ++awoken_[fileName]; };
        HTInstallCompiledInPlugin(fileName, principal, std::move(info));
        return principal;
    }
    static std::shared_ptr<HTPluginManager> manager() { return HTPluginManager::sharedInstance(); }
    static unsigned loads(const std::string& fileName)
    {
        return HTPluginCode::sharedInstance()->loadCount(manager()->hearthPluginsDirectory() + "/" + fileName);
    }

    std::map<std::string, int> awoken_;
};

} // namespace

// The boot's deferred work loads the launch plug-ins: the service bundles, whatever the case of
// their extension, and nothing else.
TEST_F(HTPluginManagerTest, LaunchLoadsOnlyServiceBundles)
{
    install("A.bundle");
    install("B.serviceBundle");
    install("C.SERVICEBUNDLE");
    boot();
    runUntilIdle();
    EXPECT_EQ(loads("A.bundle"), 0u);
    EXPECT_EQ(loads("B.serviceBundle"), 1u);
    EXPECT_EQ(loads("C.SERVICEBUNDLE"), 1u);
    EXPECT_EQ(awoken_["B.serviceBundle"], 1);
    EXPECT_EQ(awoken_["C.SERVICEBUNDLE"], 1);
    // Loaded once per process.
    manager()->loadAllLaunchPlugins();
    EXPECT_EQ(loads("B.serviceBundle"), 1u);
}

// Names stay inside the plug-in directory: separators are dropped and names of the directory
// itself or its parent load nothing.
TEST_F(HTPluginManagerTest, NamesStayInsideTheDirectory)
{
    auto dotted = install("..x");
    EXPECT_EQ(manager()->loadPluginNamed("../x"), dotted);
    for (const std::string name : {"", ".", "..", "/", "/..", "./"})
        EXPECT_FALSE(manager()->loadPluginNamed(name)) << name;
    EXPECT_FALSE(manager()->loadPluginNamed("Missing.bundle"));
}

// A bundle whose required capability the device refuses is refused without loading its code and
// asked again next time; a badly formed list reads as empty.
TEST_F(HTPluginManagerTest, CapabilityRefusalsAreNotCached)
{
    install("Needs.bundle", {{"PWRequiredDeviceCapabilities", FNValue::array({"test-capability"})}});
    install("Odd.bundle", {{"PWRequiredDeviceCapabilities", FNValue("test-capability")}});
    install("Mixed.bundle", {{"PWRequiredDeviceCapabilities", FNValue::array({"test-capability", 7})}});
    DQSetAnswerForTesting("test-capability", false);
    EXPECT_FALSE(manager()->loadPluginNamed("Needs.bundle"));
    EXPECT_EQ(loads("Needs.bundle"), 0u);
    DQSetAnswerForTesting("test-capability", "yes");
    EXPECT_FALSE(manager()->loadPluginNamed("Needs.bundle"));
    DQSetAnswerForTesting("test-capability", true);
    EXPECT_TRUE(manager()->loadPluginNamed("Needs.bundle"));
    EXPECT_EQ(loads("Needs.bundle"), 1u);
    DQSetAnswerForTesting("test-capability", false);
    EXPECT_TRUE(manager()->loadPluginNamed("Odd.bundle"));
    EXPECT_TRUE(manager()->loadPluginNamed("Mixed.bundle"));
}

// Code that does not load is logged and tried again; a bundle whose code has no principal class
// fails for good.
TEST_F(HTPluginManagerTest, UnloadableCodeIsRetriedAndMissingClassIsNot)
{
    const std::string directory = manager()->hearthPluginsDirectory();
    writePlist(directory + "/Later.bundle/Info.plist", FNValue::dictionary({{kFCBundleExecutableKey, "Later"}}));
    EXPECT_FALSE(manager()->loadPluginNamed("Later.bundle"));
    EXPECT_TRUE(log_.contains("Unable to load plugin bundle "));
    auto later = std::make_shared<HTPluginPrincipalClass>();
    later->name = "Later";
    HTPluginCode::sharedInstance()->registerExecutableForTesting("Later", {later});
    EXPECT_EQ(manager()->loadPluginNamed("Later.bundle"), later);
    EXPECT_TRUE(log_.contains("No conforming principal class found in "));

    HTInstallCompiledInPlugin("Empty.bundle", nullptr);
    EXPECT_FALSE(manager()->loadPluginNamed("Empty.bundle"));
    HTPluginCode::sharedInstance()->registerExecutableForTesting("Empty.bundle", {later});
    EXPECT_FALSE(manager()->loadPluginNamed("Empty.bundle"));
    EXPECT_EQ(loads("Empty.bundle"), 1u);
}

// Bundles without identifiers are told apart by their paths; bundles with one by it.
TEST_F(HTPluginManagerTest, CacheKeys)
{
    auto first = install("First.bundle");
    auto second = install("Second.bundle");
    EXPECT_EQ(manager()->loadPluginNamed("First.bundle"), first);
    EXPECT_EQ(manager()->loadPluginNamed("Second.bundle"), second);
    install("Same1.bundle", {{kFCBundleIdentifierKey, "com.varnel.same"}});
    auto one = manager()->loadPluginNamed("Same1.bundle");
    install("Same2.bundle", {{kFCBundleIdentifierKey, "com.varnel.same"}});
    EXPECT_EQ(manager()->loadPluginNamed("Same2.bundle"), one);
    EXPECT_EQ(loads("Same2.bundle"), 0u);
}

// A principal class whose awakening throws: the guard's text with the class, bundle and call
// stack goes to the log, the bundle's code is unloaded and every later request answers nil
// without loading again.
TEST_F(HTPluginManagerTest, ThrowingAwakeningFailsForGood)
{
    auto principal = install("Throws.bundle", {{kFCBundleIdentifierKey, "com.varnel.throws"}});
    principal->awakeFromBundle = [] { FNRaiseInternalInconsistency("awake went wrong"); };
    EXPECT_FALSE(manager()->loadPluginNamed("Throws.bundle"));
    const std::string path = manager()->hearthPluginsDirectory() + "/Throws.bundle";
    EXPECT_TRUE(log_.contains(FNFormat("-[HTPluginManager loadPluginBundle:] ERROR while loading Hearth plugin.\nClass: "
                                       "Principal-Throws.bundle\nBundleID: com.varnel.throws\nPath: %@\nException: "
                                       "(FNInternalInconsistencyException) awake went wrong\nCall stack: ",
                                       path)));
    EXPECT_FALSE(HTPluginCode::sharedInstance()->isLoaded(*FNBundle::bundleWithPath(path)));
    EXPECT_FALSE(manager()->loadPluginNamed("Throws.bundle"));
    EXPECT_EQ(loads("Throws.bundle"), 1u);
}

// The guard: no block runs through; a class without a bundle names the bundle its code came from.
TEST_F(HTPluginManagerTest, GuardNamesTheClassBundle)
{
    auto principal = install("Named.bundle", {{kFCBundleIdentifierKey, "com.varnel.named"}});
    ASSERT_EQ(manager()->loadPluginNamed("Named.bundle"), principal);
    EXPECT_TRUE(HTPluginPerformBlockCatchingExceptions("ctx", principal.get(), nullptr, nullptr));
    EXPECT_FALSE(HTPluginPerformBlockCatchingExceptions("ctx", principal.get(), nullptr, [] { throw std::runtime_error("plain"); }));
    EXPECT_TRUE(log_.contains("ctx ERROR while loading Hearth plugin.\nClass: Principal-Named.bundle\nBundleID: com.varnel.named"));
    EXPECT_TRUE(log_.contains("plain"));
}
