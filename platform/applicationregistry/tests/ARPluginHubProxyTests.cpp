/*
 * Checks how extensions are found in the bundles of installed applications, using real bundle
 * folders and property lists written to a temporary device. The fixture installs two applications
 * and gives only one of them extensions, then creates the library that the queries go through.
 * Tests add further bundles or remove an application afterwards and query again, so they also show
 * that results follow the present state and not that of the fixture's setup.
 */
#include "applicationregistry/ARApplicationWorkspace.h"
#include "applicationregistry/ARPluginHubProxy.h"

#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHApplicationLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kWidgetPoint = "com.example.widget-point";

// Builds the least information an extension needs to be listed: an identifier at the top level and
// a point nested under the extension key.
FNValue extensionInfo(const std::string& identifier, const std::string& point)
{
    return FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                {"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", point}})}});
}

// Applications carrying extensions in their bundles, as an installer leaves them.
class ARPluginHubProxyTest : public testing::Test {
protected:
    void SetUp() override
    {
        install("Weather", "com.example.weather");
        install("Plain", "com.example.plain");
        // The two extensions serve different points, so a query by point that ignored the point
        // would return both and fail.
        addExtension("Weather", "Forecast", extensionInfo("com.example.weather.forecast", kWidgetPoint));
        addExtension("Weather", "Share", extensionInfo("com.example.weather.share", "com.example.share-point"));
        // Created after the installs, which went through separate temporary library objects.
        library = std::make_shared<SHApplicationLibrary>();
    }
    static void install(const std::string& folder, const std::string& identifier)
    {
        SHApplicationLibrary(nullptr).installApplicationBundle(folder, FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                                                                            {"HTApplicationType", "User"}}));
    }
    // The assertions need a function returning void, and a failure ends this helper only, not the
    // test that called it.
    static void addExtension(const std::string& application, const std::string& folder, const FNValue& info)
    {
        const std::string bundle = "/Applications/" + application + ".app/PlugIns/" + folder + ".appex";
        ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true));
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(info, bundle + "/Info.plist", FNPropertyListFormat::XML));
    }
    // Reduces the proxies to identifiers in the order returned, so the comparisons in the tests
    // check order as well as membership.
    std::vector<std::string> pluginsOfPoint(const std::string& point) const
    {
        std::vector<std::string> identifiers;
        for (const auto& plugin : ARPluginHubProxy::pluginsForExtensionPoint(point, library))
            identifiers.push_back(plugin->identifier());
        return identifiers;
    }
    // Declared before the library, so it is constructed first and destroyed after it.
    FNTemporaryDevice device;
    std::shared_ptr<SHApplicationLibrary> library;
};

} // namespace

// An extension is found by its identifier with the application that carries it, its point and
// its bundle; the extensions of a point are only those that serve it.
TEST_F(ARPluginHubProxyTest, FindsTheExtensionsApplicationsCarry)
{
    const auto forecast = ARPluginHubProxy::pluginHubProxyForIdentifier("com.example.weather.forecast", library);
    // Fatal assertions here, because the lines below dereference both pointers.
    ASSERT_NE(forecast, nullptr);
    ASSERT_NE(forecast->containingBundle(), nullptr);
    EXPECT_EQ(forecast->containingBundle()->applicationIdentifier(), "com.example.weather");
    EXPECT_EQ(forecast->extensionPointIdentifier(), kWidgetPoint);
    EXPECT_EQ(forecast->bundlePath(), "/Applications/Weather.app/PlugIns/Forecast.appex");
    EXPECT_EQ(forecast->infoDictionary()["FCBundleIdentifier"].stringValue(), "com.example.weather.forecast");
    EXPECT_EQ(pluginsOfPoint(kWidgetPoint), std::vector<std::string>{"com.example.weather.forecast"});
    EXPECT_EQ(pluginsOfPoint("com.example.share-point"), std::vector<std::string>{"com.example.weather.share"});
    // Plain is installed but carries no extension at this point, so an unknown identifier gives
    // null, as does the empty one below.
    EXPECT_EQ(ARPluginHubProxy::pluginHubProxyForIdentifier("com.example.plain.widget", library), nullptr);
    EXPECT_EQ(ARPluginHubProxy::pluginHubProxyForIdentifier("", library), nullptr);
}

// Extensions whose information is damaged, names no identifier or no point, or is not a
// dictionary are left out; the sound ones of the same application still count.
TEST_F(ARPluginHubProxyTest, LeavesOutExtensionsThatDoNotSayWhatTheyAre)
{
    // Each of these bundles breaks one requirement: here the extension dictionary is absent, next
    // the identifier, then the top level is an array.
    addExtension("Plain", "NoPoint", FNValue::dictionary({{"FCBundleIdentifier", "com.example.plain.nopoint"}}));
    addExtension("Plain", "NoIdentifier", FNValue::dictionary({{"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", kWidgetPoint}})}}));
    addExtension("Plain", "Listed", FNValue::array({"not", "a", "dictionary"}));
    // Both keys are present but hold the wrong kinds, a number for the identifier and a string
    // where a dictionary belongs.
    addExtension("Plain", "WrongKinds", FNValue::dictionary({{"FCBundleIdentifier", 7}, {"FCExtension", "widget"}}));
    const std::string junk = "not a property list";
    // Written by hand because addExtension can only produce a well-formed property list.
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath("/Applications/Plain.app/PlugIns/Damaged.appex", true));
    ASSERT_TRUE(FNDataWriteToFile(FNData(junk.begin(), junk.end()), "/Applications/Plain.app/PlugIns/Damaged.appex/Info.plist"));
    // By folder name Sound falls after Damaged, Listed, NoIdentifier and NoPoint and before
    // WrongKinds, so a reader that gave up at the first bad bundle would miss it.
    addExtension("Plain", "Sound", extensionInfo("com.example.plain.sound", kWidgetPoint));
    // Plain's extension is expected first although Weather was installed first: the order is the
    // library's, not that of installation.
    EXPECT_EQ(pluginsOfPoint(kWidgetPoint), (std::vector<std::string>{"com.example.plain.sound", "com.example.weather.forecast"}));
}

// An application cannot flood the registry: past the bound its extensions are left out.
TEST_F(ARPluginHubProxyTest, ReadsABoundedNumberOfExtensionsPerApplication)
{
    // Twenty extensions are written, Many00 to Many19, four past the bound of sixteen; the padding
    // keeps the order of names the same as that of numbers.
    for (std::size_t index = 0; index < ARPluginHubProxy::kMaximumPluginsPerApplication + 4; ++index) {
        const std::string name = "Many" + std::string(index < 10 ? "0" : "") + std::to_string(index);
        addExtension("Plain", name, extensionInfo("com.example.plain." + name, kWidgetPoint));
    }
    // Sixteen from Plain and one more, Weather's Forecast, make 17: the bound applies to each
    // application and one that reaches it takes nothing from another.
    EXPECT_EQ(pluginsOfPoint(kWidgetPoint).size(), ARPluginHubProxy::kMaximumPluginsPerApplication + 1);
}

// Removing the application takes its extensions with it.
TEST_F(ARPluginHubProxyTest, AnUninstalledApplicationsExtensionsAreGone)
{
    // Removed through the same library object the queries use, so they must notice the change
    // without a new library.
    library->removeApplicationForTesting("com.example.weather");
    EXPECT_TRUE(pluginsOfPoint(kWidgetPoint).empty());
    EXPECT_EQ(ARPluginHubProxy::pluginHubProxyForIdentifier("com.example.weather.forecast", library), nullptr);
}
