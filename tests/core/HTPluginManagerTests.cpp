#include "core/HTPluginManager.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestPlugins.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Plug-in bundles of the test plug-in's code in the device's plug-in directory, their principal
// class the bundle controller, which says when it is woken.
class HTPluginManagerTest : public HTShellTestCase {
protected:
    void install(const std::string& fileName, FNValue::Dictionary info = {}, FNValue::Dictionary answers = {})
    {
        plugins_.install(fileName, std::move(answers), kHTTestPluginBundleControllerClass, std::move(info));
    }
    static std::shared_ptr<HTPluginManager> manager() { return HTPluginManager::sharedInstance(); }
    static std::string path(const std::string& fileName) { return manager()->hearthPluginsDirectory() + "/" + fileName; }
    static unsigned loads(const std::string& fileName) { return HTPluginCode::sharedInstance()->loadCount(path(fileName)); }
    // The bundle whose code holds the class loaded by that name ("": nothing loaded).
    static std::string loadedFrom(const std::string& name)
    {
        const auto principal = manager()->loadPluginNamed(name);
        const auto bundle = principal ? HTPluginCode::sharedInstance()->bundleForClass(principal.get()) : nullptr;
        return bundle ? bundle->bundlePath() : std::string();
    }
    long awoken(const std::string& bundleName) const { return std::ranges::count(plugins_.events(), bundleName + " awoken"); }

    HTTestPlugins plugins_;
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
    EXPECT_EQ(awoken("B"), 1);
    EXPECT_EQ(awoken("C"), 1);
    // Loaded once per process.
    manager()->loadAllLaunchPlugins();
    EXPECT_EQ(loads("B.serviceBundle"), 1u);
}

// Names stay inside the plug-in directory: separators are dropped and names of the directory
// itself or its parent load nothing.
TEST_F(HTPluginManagerTest, NamesStayInsideTheDirectory)
{
    install("..x");
    EXPECT_EQ(loadedFrom("../x"), path("..x"));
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
    writePlist(path("Later.bundle/Info.plist"), FNValue::dictionary({{kFCBundleExecutableKey, "Later"}}));
    EXPECT_FALSE(manager()->loadPluginNamed("Later.bundle"));
    EXPECT_TRUE(log_.contains("Unable to load plugin bundle "));
    // Its code arrives: its first class, which is no bundle controller, is the principal class.
    HTTestPlugins::installCode(path("Later.bundle/Later"));
    EXPECT_EQ(loadedFrom("Later.bundle"), path("Later.bundle"));
    EXPECT_EQ(manager()->loadPluginNamed("Later.bundle")->name, kHTTestPluginAwayViewClass);
    EXPECT_TRUE(log_.contains("No conforming principal class found in "));

    install("Empty.bundle", {{kFCBundlePrincipalClassKey, "HTNoSuchClass"}});
    EXPECT_FALSE(manager()->loadPluginNamed("Empty.bundle"));
    // Named again, the bundle's class exists, but the failure holds.
    install("Empty.bundle");
    EXPECT_FALSE(manager()->loadPluginNamed("Empty.bundle"));
    EXPECT_EQ(loads("Empty.bundle"), 1u);
}

// Bundles without identifiers are told apart by their paths; bundles with one by it.
TEST_F(HTPluginManagerTest, CacheKeys)
{
    install("First.bundle");
    install("Second.bundle");
    EXPECT_EQ(loadedFrom("First.bundle"), path("First.bundle"));
    EXPECT_EQ(loadedFrom("Second.bundle"), path("Second.bundle"));
    install("Same1.bundle", {{kFCBundleIdentifierKey, "com.varnel.same"}});
    EXPECT_EQ(loadedFrom("Same1.bundle"), path("Same1.bundle"));
    install("Same2.bundle", {{kFCBundleIdentifierKey, "com.varnel.same"}});
    EXPECT_EQ(loadedFrom("Same2.bundle"), path("Same1.bundle"));
    EXPECT_EQ(loads("Same2.bundle"), 0u);
}

// A principal class whose awakening throws: the guard's text with the class, bundle and call
// stack goes to the log, the bundle's code is unloaded and every later request answers nil
// without loading again.
TEST_F(HTPluginManagerTest, ThrowingAwakeningFailsForGood)
{
    install("Throws.bundle", {{kFCBundleIdentifierKey, "com.varnel.throws"}}, {{"awakeningThrows", "awake went wrong"}});
    EXPECT_FALSE(manager()->loadPluginNamed("Throws.bundle"));
    EXPECT_TRUE(log_.contains(FNFormat("-[HTPluginManager loadPluginBundle:] ERROR while loading Hearth plugin.\nClass: "
                                       "%s\nBundleID: com.varnel.throws\nPath: %@\nException: "
                                       "(FNInternalInconsistencyException) awake went wrong\nCall stack: ",
                                       kHTTestPluginBundleControllerClass, path("Throws.bundle"))));
    EXPECT_FALSE(HTPluginCode::sharedInstance()->isLoaded(*FNBundle::bundleWithPath(path("Throws.bundle"))));
    EXPECT_FALSE(manager()->loadPluginNamed("Throws.bundle"));
    EXPECT_EQ(loads("Throws.bundle"), 1u);
}

// The guard: no block runs through; a class without a bundle names the bundle its code came from.
TEST_F(HTPluginManagerTest, GuardNamesTheClassBundle)
{
    install("Named.bundle", {{kFCBundleIdentifierKey, "com.varnel.named"}});
    const auto principal = manager()->loadPluginNamed("Named.bundle");
    ASSERT_TRUE(principal);
    EXPECT_TRUE(HTPluginPerformBlockCatchingExceptions("ctx", principal.get(), nullptr, nullptr));
    EXPECT_FALSE(HTPluginPerformBlockCatchingExceptions("ctx", principal.get(), nullptr, [] { throw std::runtime_error("plain"); }));
    EXPECT_TRUE(log_.contains(FNFormat("ctx ERROR while loading Hearth plugin.\nClass: %s\nBundleID: com.varnel.named", kHTTestPluginBundleControllerClass)));
    EXPECT_TRUE(log_.contains("plain"));
}
