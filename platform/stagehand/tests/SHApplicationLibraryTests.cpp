#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationInfoCache.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationLibraryPreInstallClient.h"
#include "stagehand/SHApplicationLoad.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>

#include <string>
#include <vector>

namespace {

std::string infoPlist(const std::string& body)
{
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

std::string identifierEntry(const std::string& identifier)
{
    return "<key>FCBundleIdentifier</key><string>" + identifier + "</string>";
}

// Records what the library tells, one line per application.
class Recorder : public SHApplicationLibraryObserver {
public:
    void applicationLibraryDidAddApplications(SHApplicationLibrary&, const Infos& infos) override { record("added", infos); }
    void applicationLibraryDidReplaceApplicationsWithApplications(SHApplicationLibrary&, const Infos& old,
                                                                  const Infos& infos) override
    {
        record("replaced", old);
        record("modified", infos);
    }
    void applicationLibraryDidRemoveApplications(SHApplicationLibrary&, const Infos& infos) override { record("removed", infos); }
    void applicationLibraryDidDemoteApplications(SHApplicationLibrary&, const Infos& infos) override { record("demoted", infos); }
    void applicationLibraryDidAddPlaceholders(SHApplicationLibrary&, const Placeholders& placeholders) override
    {
        record("placeholder", placeholders);
    }
    void applicationLibraryDidCancelPlaceholders(SHApplicationLibrary&, const Placeholders& placeholders) override
    {
        record("cancelled", placeholders);
    }
    void applicationLibraryNetworkUsageDidChange(SHApplicationLibrary&, bool usingNetwork) override
    {
        std::lock_guard lock(mutex_);
        events_.push_back(usingNetwork ? "network on" : "network off");
    }
    void note(const std::string& what)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(what);
    }
    // What was told, once the library's queue has told it.
    std::vector<std::string> events()
    {
        FNRunLoopTesting::runUntilIdleForTesting();
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }

private:
    template <typename List> void record(const std::string& what, const List& list)
    {
        std::lock_guard lock(mutex_);
        for (const auto& item : list)
            events_.push_back(what + " " + item->bundleIdentifier());
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
};

std::vector<std::string> identifiers(const SHApplicationLibrary& library)
{
    std::vector<std::string> result;
    for (const auto& info : library.allInstalledApplications())
        result.push_back(info->bundleIdentifier());
    return result;
}

} // namespace

// The demo device's applications load in folder order, the shell's own bundle last.
TEST(SHApplicationLibrary, ListsTheDemoDevicesApplications)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    SHApplicationLibrary library;
    const std::vector<std::string> ids = identifiers(library);
    ASSERT_EQ(ids.size(), 22u);
    EXPECT_EQ(ids.front(), "com.varnel.calculator");
    EXPECT_EQ(ids.back(), "com.varnel.hearth");
    auto calculator = library.installedApplicationWithBundleIdentifier("com.varnel.calculator");
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->type(), SHApplicationTypeSystem);
    EXPECT_EQ(calculator->displayName(), "Calculator");
    EXPECT_EQ(calculator->bundleURL(), "/Applications/Calculator.app");
    EXPECT_EQ(calculator->bundleContainerURL(), "/Applications");
    EXPECT_EQ(calculator->dataContainerURL(), "");
    EXPECT_EQ(library.installedApplicationWithBundleIdentifier("com.example.missing"), nullptr);
}

// A bad information file leaves out that one application with a log line; the good one loads. An
// information file that is a link is followed only inside the device, and the size limit holds
// for what the link leads to.
TEST(SHApplicationLibrary, BadInformationLeavesOutOnlyThatApplication)
{
    struct Case {
        const char* what;
        std::function<void(const FNTemporaryDevice&)> plant;
        const char* logged;
    };
    const auto writes = [](std::string contents) {
        return [contents](const FNTemporaryDevice& device) { device.write("/Applications/Bad.app/Info.plist", contents); };
    };
    const auto linksTo = [](std::string target) {
        return [target](const FNTemporaryDevice& device) {
            std::filesystem::create_directories(device.host("/Applications/Bad.app"));
            std::filesystem::create_symlink(target, device.host("/Applications/Bad.app/Info.plist"));
        };
    };
    const std::string huge = infoPlist(identifierEntry("com.example.huge") + "<key>Padding</key><string>" +
                                       std::string(SHApplicationInfo::kMaximumInfoFileSize, 'x') + "</string>");
    const std::vector<Case> cases = {
        {"identifier of the wrong type", writes(infoPlist("<key>FCBundleIdentifier</key><integer>7</integer>")),
         "has no bundle identifier it can use"},
        {"no identifier", writes(infoPlist("<key>FCBundleName</key><string>X</string>")),
         "has no bundle identifier it can use"},
        {"identifier too long", writes(infoPlist(identifierEntry(std::string(300, 'a')))),
         "has no bundle identifier it can use"},
        {"identifier leading out", writes(infoPlist(identifierEntry("../../etc"))), "has no bundle identifier it can use"},
        {"identifier of dots", writes(infoPlist(identifierEntry(".."))), "has no bundle identifier it can use"},
        {"identifier with an empty part", writes(infoPlist(identifierEntry("com..example"))),
         "has no bundle identifier it can use"},
        {"identifier with a control character", writes(infoPlist(identifierEntry("com.example\tx"))),
         "has no bundle identifier it can use"},
        {"empty identifier", writes(infoPlist(identifierEntry(""))), "has no bundle identifier it can use"},
        {"not a dictionary", writes("<plist version=\"1.0\"><array><string>x</string></array></plist>"),
         "is not a dictionary"},
        {"not a property list", writes("<plist><dict><key>"), "is not a dictionary"},
        {"huge file", writes(huge), "cannot be read"},
        {"link outside the device", linksTo("/etc/hostname"),
         "/Applications/Bad.app has no information file it can reach"},
        {"relative link climbing out of the device", linksTo("../../../../../../../../etc/hostname"),
         "Refused the device path"},
        {"link to itself", linksTo("Info.plist"), "/Applications/Bad.app has no information file it can reach"},
        {"link to nothing", linksTo("Gone.plist"), "/Applications/Bad.app has no information file it can reach"},
        {"link to a folder", linksTo("."), "/Applications/Bad.app has no information file it can reach"},
        {"no information file",
         [](const FNTemporaryDevice& device) { std::filesystem::create_directories(device.host("/Applications/Bad.app")); },
         "/Applications/Bad.app has no information file it can reach"},
        {"information folder",
         [](const FNTemporaryDevice& device) {
             std::filesystem::create_directories(device.host("/Applications/Bad.app/Info.plist"));
         },
         "/Applications/Bad.app has no information file it can reach"},
        {"bundle that is a file", [](const FNTemporaryDevice& device) { device.write("/Applications/Bad.app", "x"); },
         "/Applications/Bad.app has no information file it can reach"},
        {"link inside to a huge file",
         [huge](const FNTemporaryDevice& device) {
             device.write("/home/Big.plist", huge);
             std::filesystem::create_directories(device.host("/Applications/Bad.app"));
             // Relative: an absolute link names a host path, which always leads outside.
             std::filesystem::create_symlink("../../home/Big.plist", device.host("/Applications/Bad.app/Info.plist"));
         },
         "the information of /Applications/Bad.app cannot be read"},
    };
    for (const Case& c : cases) {
        FNTemporaryDevice device;
        device.write("/Applications/Good.app/Info.plist", infoPlist(identifierEntry("com.example.good")));
        c.plant(device);
        FNLogCapture log;
        SHApplicationLibrary library;
        EXPECT_EQ(identifiers(library), std::vector<std::string>{"com.example.good"}) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
}

// Entitlements are read only from a file the bundle holds inside the device; a link leading outside
// grants nothing and says so, and the application still loads.
TEST(SHApplicationLibrary, EntitlementsComeOnlyFromInsideTheDevice)
{
    const std::string granted = "<plist version=\"1.0\"><dict><key>granted</key><true/></dict></plist>";
    struct Case {
        const char* what;
        std::function<void(const FNTemporaryDevice&)> plant;
        bool granted;
        const char* logged; // nullptr: nothing about entitlements
    };
    const std::vector<Case> cases = {
        {"none", [](const FNTemporaryDevice&) {}, false, nullptr},
        {"a file",
         [granted](const FNTemporaryDevice& device) { device.write("/Applications/App.app/Entitlements.plist", granted); },
         true, nullptr},
        {"a link inside",
         [granted](const FNTemporaryDevice& device) {
             device.write("/home/Granted.plist", granted);
             std::filesystem::create_symlink("../../home/Granted.plist",
                                             device.host("/Applications/App.app/Entitlements.plist"));
         },
         true, nullptr},
        {"a link outside",
         [](const FNTemporaryDevice& device) {
             std::filesystem::create_symlink("../../../../../../../../etc/hostname",
                                             device.host("/Applications/App.app/Entitlements.plist"));
         },
         false, "Refused the device path"},
    };
    for (const Case& c : cases) {
        FNTemporaryDevice device;
        device.write("/Applications/App.app/Info.plist", infoPlist(identifierEntry("com.example.app")));
        c.plant(device);
        FNLogCapture log;
        SHApplicationLibrary library;
        auto app = library.installedApplicationWithBundleIdentifier("com.example.app");
        ASSERT_NE(app, nullptr) << c.what;
        EXPECT_EQ(app->entitlements().contains("granted"), c.granted) << c.what;
        if (c.logged)
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        else
            EXPECT_FALSE(log.contains("entitlements")) << c.what;
    }
}

// Values of the wrong type count as absent: the application still loads, with the defaults.
TEST(SHApplicationLibrary, WrongTypedValuesDegrade)
{
    FNTemporaryDevice device;
    device.write("/Applications/Odd.app/Info.plist",
                 infoPlist(identifierEntry("com.example.odd") +
                           "<key>FCBundleDisplayName</key><array/><key>FCBundleName</key><string>Odd</string>"
                           "<key>HTApplicationType</key><integer>0</integer><key>PWStatusBarStyle</key><real>1e300</real>"
                           "<key>FCBundleSDKVersion</key><string>8.1</string>"));
    device.write("/Applications/Odd.app/Entitlements.plist", "<plist><array/></plist>");
    FNLogCapture log;
    SHApplicationLibrary library;
    auto odd = library.installedApplicationWithBundleIdentifier("com.example.odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->displayName(), "Odd");
    EXPECT_EQ(odd->type(), SHApplicationTypeUser);
    EXPECT_EQ(odd->dataContainerURL(), "/home/Containers/Data/com.example.odd");
    EXPECT_EQ(odd->defaults().statusBarStyle, -1);
    EXPECT_EQ(odd->entitlements(), FNValue::dictionary());
    EXPECT_TRUE(log.contains("the entitlements of /Applications/Odd.app are not a dictionary"));
    EXPECT_TRUE(odd->builtOnOrAfterSDKVersion("7.0"));
    EXPECT_TRUE(odd->builtOnOrAfterSDKVersion("8.1"));
    EXPECT_FALSE(odd->builtOnOrAfterSDKVersion("9.0"));
    EXPECT_FALSE(odd->builtOnOrAfterSDKVersion("8.10"));
}

// A load answers each folder with the dictionary of that folder's own file, in any order of asking.
TEST(SHApplicationLibrary, LoadSharesEachFoldersDictionary)
{
    FNTemporaryDevice device;
    device.write("/Applications/Shared.plist", infoPlist("<key>folder</key><string>applications</string>"));
    device.write("/System/Applications/Shared.plist", infoPlist("<key>folder</key><string>system</string>"));
    SHApplicationLoad load(std::vector<std::string>{"en"});
    const std::pair<std::string_view, const char*> asked[] = {
        {"/Applications", "applications"}, {"/Applications", "applications"}, {"/System/Applications", "system"},
        {"/home", nullptr}, {"/Applications", "applications"}};
    for (const auto& [folder, expected] : asked) {
        const FNValue dictionary = load.sharedDictionaryInFolder(folder, "Shared.plist");
        EXPECT_EQ(dictionary, expected ? FNValue::dictionary({{"folder", expected}}) : FNValue()) << folder;
    }
}

// A load lists a folder once and answers from that listing; a missing folder holds nothing, and a
// folder that cannot be listed otherwise leaves the caller to look for itself.
TEST(SHApplicationLibrary, LoadTellsFromOneListingWhatAFolderMayHold)
{
    FNTemporaryDevice device;
    device.write("/Caches/Snapshots/com.example.kept/Manifest.plist", infoPlist(""));
    device.write("/Caches/NoFolder", "a file");
    SHApplicationLoad load(std::vector<std::string>{"en"});
    ASSERT_TRUE(load.folderMayHoldName("/Caches/Snapshots", "com.example.kept"));
    // Made after the listing: this load does not see it.
    device.write("/Caches/Snapshots/com.example.later/Manifest.plist", infoPlist(""));
    const std::tuple<std::string_view, std::string_view, bool> asked[] = {
        {"/Caches/Snapshots", "com.example.kept", true},
        {"/Caches/Snapshots", "com.example.later", false},
        {"/Caches/Snapshots", "com.example", false},
        {"/Caches/Missing", "com.example.kept", false},
        {"/Caches/NoFolder", "com.example.kept", true},
    };
    for (const auto& [folder, name, expected] : asked)
        EXPECT_EQ(load.folderMayHoldName(folder, name), expected) << folder << " " << name;
    EXPECT_TRUE(SHApplicationLoad(std::vector<std::string>{"en"}).folderMayHoldName("/Caches/Snapshots", "com.example.later"));
}

// A rescan tells the observers of exactly the differences: installs, changed information and
// removals; an unchanged application is not mentioned and keeps its information object.
TEST(SHApplicationLibrary, RescanTellsTheDifferences)
{
    FNTemporaryDevice device;
    device.write("/Applications/Stays.app/Info.plist", infoPlist(identifierEntry("com.example.stays")));
    device.write("/Applications/Goes.app/Info.plist", infoPlist(identifierEntry("com.example.goes")));
    device.write("/Applications/Changes.app/Info.plist", infoPlist(identifierEntry("com.example.changes")));
    SHApplicationLibrary library;
    auto stays = library.installedApplicationWithBundleIdentifier("com.example.stays");
    auto recorder = std::make_shared<Recorder>();
    library.addObserver(recorder);

    device.write("/Applications/Changes.app/Info.plist",
                 infoPlist(identifierEntry("com.example.changes") + "<key>FCBundleVersion</key><string>2</string>"));
    auto changes = library.installedApplicationWithBundleIdentifier("com.example.changes");
    library.removeApplicationForTesting("com.example.goes");
    EXPECT_EQ(recorder->events(), (std::vector<std::string>{"removed com.example.goes", "replaced com.example.changes",
                                                            "modified com.example.changes"}));
    EXPECT_NE(library.installedApplicationWithBundleIdentifier("com.example.changes"), changes);
    EXPECT_EQ(library.installedApplicationWithBundleIdentifier("com.example.goes"), nullptr);

    library.installApplicationBundle("New", FNValue::dictionary({{"FCBundleIdentifier", "com.example.new"}}));
    EXPECT_EQ(recorder->events(), std::vector<std::string>{"added com.example.new"});
    EXPECT_EQ(library.installedApplicationWithBundleIdentifier("com.example.stays"), stays);
    ASSERT_NE(library.installedApplicationWithBundleIdentifier("com.example.new"), nullptr);
    EXPECT_EQ(library.installedApplicationWithBundleIdentifier("com.example.new")->bundleIdentifier(), "com.example.new");

    library.rescan();
    EXPECT_TRUE(recorder->events().empty());
}

// An uninstall removes the bundle, tells the observers, then completes; an unknown identifier
// completes with false.
TEST(SHApplicationLibrary, UninstallRemovesTheBundle)
{
    FNTemporaryDevice device;
    device.write("/Applications/Gone.app/Info.plist", infoPlist(identifierEntry("com.example.gone")));
    auto library = std::make_shared<SHApplicationLibrary>();
    auto recorder = std::make_shared<Recorder>();
    library->addObserver(recorder);
    library->uninstallApplication("com.example.gone", [&](bool done) { recorder->note(done ? "gone removed" : "gone kept"); });
    library->uninstallApplication("com.example.never", [&](bool done) { recorder->note(done ? "never removed" : "never kept"); });
    EXPECT_EQ(recorder->events(), (std::vector<std::string>{"removed com.example.gone", "gone removed", "never kept"}));
    EXPECT_FALSE(device.exists("/Applications/Gone.app"));
}

// Naming the information class after the shared library was made reads the applications again
// with that class, so a lookup made early does not leave the library with the base class.
TEST(SHApplicationLibrary, SharedFactorySetLateStillApplies)
{
    class MarkedInfo : public SHApplicationInfo {};
    FNTemporaryDevice device;
    device.write("/Applications/One.app/Info.plist", infoPlist(identifierEntry("com.example.one")));
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory({});
    auto library = SHApplicationLibrary::sharedInstance();
    auto early = library->installedApplicationWithBundleIdentifier("com.example.one");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<MarkedInfo>(early), nullptr);
    auto recorder = std::make_shared<Recorder>();
    library->addObserver(recorder);

    SHApplicationLibrary::setSharedApplicationInfoFactory([] { return std::make_shared<MarkedInfo>(); });
    EXPECT_EQ(SHApplicationLibrary::sharedInstance(), library);
    EXPECT_NE(std::dynamic_pointer_cast<MarkedInfo>(library->installedApplicationWithBundleIdentifier("com.example.one")),
              nullptr);
    EXPECT_EQ(recorder->events(), (std::vector<std::string>{"replaced com.example.one", "modified com.example.one"}));

    // Another maker of the same class reads nothing again.
    auto marked = library->installedApplicationWithBundleIdentifier("com.example.one");
    SHApplicationLibrary::setSharedApplicationInfoFactory([] { return std::make_shared<MarkedInfo>(); });
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.one"), marked);
    EXPECT_TRUE(recorder->events().empty());
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory({});
}

// A shared library prepared ahead is read on a thread of its own with the class named before,
// and is the one the first use gets; a bundle installed after it was read is not in it.
TEST(SHApplicationLibrary, PreparedSharedLibraryIsTheOneFirstUseGets)
{
    class MarkedInfo : public SHApplicationInfo {};
    FNTemporaryDevice device;
    device.write("/Applications/One.app/Info.plist", infoPlist(identifierEntry("com.example.one")));
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory([] { return std::make_shared<MarkedInfo>(); });
    SHApplicationLibrary::prepareSharedInstance();
    // Naming the class again waits for the reading and reads nothing again.
    SHApplicationLibrary::setSharedApplicationInfoFactory([] { return std::make_shared<MarkedInfo>(); });
    device.write("/Applications/Two.app/Info.plist", infoPlist(identifierEntry("com.example.two")));

    auto library = SHApplicationLibrary::sharedInstance();
    EXPECT_NE(std::dynamic_pointer_cast<MarkedInfo>(library->installedApplicationWithBundleIdentifier("com.example.one")),
              nullptr);
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.two"), nullptr);
    // Once made, preparing again changes nothing.
    SHApplicationLibrary::prepareSharedInstance();
    EXPECT_EQ(SHApplicationLibrary::sharedInstance(), library);
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory({});
}

// A bundle that changes while it is read is read again at the next load: what was read may be
// neither the old nor the new information, and what is kept of it never serves.
TEST(SHApplicationLibrary, BundleChangedWhileReadIsReadAgainNextLoad)
{
    struct Case {
        const char* what;
        const char* path;
        const char* contents;
        const char* nextName;
    };
    const std::string after = infoPlist(identifierEntry("com.example.one") + "<key>FCBundleDisplayName</key><string>After</string>");
    const Case cases[] = {
        {"its information rewritten", "/Applications/One.app/Info.plist", after.c_str(), "After"},
        {"an item added to its folder", "/Applications/One.app/Notes.txt", "new", "Before"},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        // Changes the bundle once, as its information is parsed.
        class ChangingInfo : public SHApplicationInfo {
        public:
            explicit ChangingInfo(std::function<void()> change) : change_(std::move(change)) {}

        protected:
            void _parse(const FNValue&, const std::shared_ptr<FNBundle>&) override
            {
                if (bundleIdentifier() == "com.example.one" && change_)
                    std::exchange(change_, {})();
            }

        private:
            std::function<void()> change_;
        };
        FNTemporaryDevice device;
        device.write("/Applications/One.app/Info.plist",
                     infoPlist(identifierEntry("com.example.one") + "<key>FCBundleDisplayName</key><string>Before</string>"));
        device.write("/Applications/Two.app/Info.plist", infoPlist(identifierEntry("com.example.two")));
        auto pending = std::make_shared<std::function<void()>>([&] { device.write(change.path, change.contents); });
        SHApplicationLibrary::resetSharedInstanceForTesting();
        SHApplicationLibrary::setSharedApplicationInfoFactory(
            [pending] { return std::make_shared<ChangingInfo>(std::exchange(*pending, {})); });
        auto first = SHApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier("com.example.one");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->displayName(), "Before");
        SHApplicationLibrary::resetSharedInstanceForTesting();
        SHApplicationInfoCache::waitForWrites();
        const FNValue bundles =
            FNPropertyListSerialization::propertyListWithContentsOfFile(SHApplicationInfoCache::path()).value_or(FNValue())["bundles"];
        EXPECT_TRUE(bundles["/Applications/Two.app"].isDictionary());

        SHApplicationLibrary::setSharedApplicationInfoFactory({});
        auto next = SHApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier("com.example.one");
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->displayName(), change.nextName);
        SHApplicationLibrary::resetSharedInstanceForTesting();
    }
}

// A key the localized information gives, also one the plain information lacks, is read with the
// localized value.
TEST(SHApplicationLibrary, LocalizedInformationAddsAndReplacesKeys)
{
    FNTemporaryDevice device;
    device.write("/Applications/Loc.app/Info.plist",
                 infoPlist(identifierEntry("com.example.loc") + "<key>FCBundleName</key><string>Plain</string>"));
    device.write("/Applications/Loc.app/en.lproj/InfoPlist.strings",
                 infoPlist("<key>FCBundleName</key><string>Local</string>"
                           "<key>FCBundleDisplayName</key><string>Shown</string>"));
    SHApplicationLibrary library;
    auto info = library.installedApplicationWithBundleIdentifier("com.example.loc");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->infoDictionary()["FCBundleName"], FNValue("Local"));
    EXPECT_EQ(info->infoDictionary()["FCBundleDisplayName"], FNValue("Shown"));
    EXPECT_EQ(info->displayName(), "Shown");
}

// The shell's own bundle and the system's bundles keep their identifiers against a bundle that
// claims them from an earlier folder or a later one; the impostor is left out with a log line.
TEST(SHApplicationLibrary, SystemBundlesKeepTheirIdentifiers)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    device.write("/Applications/AAShell.app/Info.plist", infoPlist(identifierEntry("com.varnel.hearth")));
    device.write("/Applications/AASetup.app/Info.plist", infoPlist(identifierEntry("com.varnel.mauvelsteward")));
    device.write("/Applications/ZZSetup.app/Info.plist", infoPlist(identifierEntry("com.varnel.mauvelsteward")));
    FNLogCapture log;
    SHApplicationLibrary library;
    auto shell = library.installedApplicationWithBundleIdentifier("com.varnel.hearth");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->bundleURL(), "/System/Library/Hearth.app");
    auto setup = library.installedApplicationWithBundleIdentifier("com.varnel.mauvelsteward");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->bundleURL(), "/Applications/Setup.app");
    EXPECT_EQ(identifiers(library).back(), "com.varnel.hearth");
    EXPECT_TRUE(log.contains("/Applications/AAShell.app claims the identifier com.varnel.hearth of the shell"));
    EXPECT_TRUE(log.contains("/Applications/AASetup.app has the identifier com.varnel.mauvelsteward of another"));
    EXPECT_TRUE(log.contains("/Applications/ZZSetup.app has the identifier com.varnel.mauvelsteward of another"));
}

// A device of many bundles is read by several threads at once: the applications still come in
// folder order, the first bundle of an identifier keeps it, a bad bundle is left out alone, and
// what was read is kept, so that the next load reads again only the bundle that changed.
TEST(SHApplicationLibrary, ManyBundlesReadSideBySideKeepFolderOrder)
{
    FNTemporaryDevice device;
    constexpr int kBundles = 300;
    const auto bundle = [](int index) { return FNFormat("/Applications/Bundle%03d.app", index); };
    const auto identifier = [](int index) { return FNFormat("com.example.b%03d", index); };
    for (int index = 0; index < kBundles; ++index)
        device.write(bundle(index) + "/Info.plist",
                     infoPlist(identifierEntry(identifier(index)) + "<key>FCBundleName</key><string>first</string>"));
    // Late in the folder, read by another thread than the bundle whose identifier it takes.
    device.write(bundle(250) + "/Info.plist", infoPlist(identifierEntry(identifier(10))));
    device.write(bundle(170) + "/Info.plist", "<plist");
    std::vector<std::string> expected;
    for (int index = 0; index < kBundles; ++index)
        if (index != 250 && index != 170)
            expected.push_back(identifier(index));
    {
        FNLogCapture log;
        SHApplicationLibrary library;
        EXPECT_EQ(identifiers(library), expected);
        EXPECT_EQ(library.installedApplicationWithBundleIdentifier(identifier(10))->bundleURL(), bundle(10));
        EXPECT_TRUE(log.contains(bundle(250) + " has the identifier " + identifier(10) + " of another"));
        EXPECT_TRUE(log.contains("the information of " + bundle(170) + " is not a dictionary"));
    }
    SHApplicationInfoCache::waitForWrites();
    const FNValue kept = FNPropertyListSerialization::propertyListWithContentsOfFile(SHApplicationInfoCache::path())
                             .value_or(FNValue())["bundles"];
    ASSERT_TRUE(kept.isDictionary());
    EXPECT_EQ(kept.asDictionary()->size(), std::size_t(kBundles - 1)); // the bad one is read every time
    EXPECT_TRUE(kept[bundle(0)].isDictionary());
    EXPECT_TRUE(kept[bundle(kBundles - 1)].isDictionary());

    device.write(bundle(200) + "/Info.plist",
                 infoPlist(identifierEntry(identifier(200)) + "<key>FCBundleName</key><string>second</string>"));
    SHApplicationLibrary later;
    EXPECT_EQ(identifiers(later), expected);
    EXPECT_EQ(later.installedApplicationWithBundleIdentifier(identifier(200))->displayName(), "second");
    EXPECT_EQ(later.installedApplicationWithBundleIdentifier(identifier(199))->displayName(), "first");
}

// Holds every thread but the asker's, while closed, at the second information it would make (the
// first may be the shell's own bundle's): a listed bundle's read is then under way. Counts what the
// asker makes; opened by the asker's first, or by hand.
class ReadGate {
public:
    explicit ReadGate(bool opensAtTheAskersFirst) : opensAtTheAskersFirst_(opensAtTheAskersFirst) {}

    static SHApplicationInfoFactory factory(const std::shared_ptr<ReadGate>& gate, std::thread::id asker)
    {
        return [gate, asker] {
            std::unique_lock lock(gate->mutex_);
            if (std::this_thread::get_id() == asker) {
                ++gate->askerMade_;
                if (gate->opensAtTheAskersFirst_)
                    gate->closed_ = false;
                gate->changed_.notify_all();
            } else if (gate->closed_ && ++gate->othersMade_ > 1) {
                gate->otherHeld_ = true;
                gate->changed_.notify_all();
                gate->changed_.wait(lock, [&] { return !gate->closed_; });
            }
            return std::make_shared<SHApplicationInfo>();
        };
    }
    void close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        othersMade_ = 0;
        otherHeld_ = false;
        askerMade_ = 0;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        closed_ = false;
        changed_.notify_all();
    }
    void waitForAHeldReader()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return otherHeld_; });
    }
    int askerMade()
    {
        std::lock_guard lock(mutex_);
        return askerMade_;
    }

private:
    const bool opensAtTheAskersFirst_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    int othersMade_ = 0;
    bool otherHeld_ = false;
    int askerMade_ = 0;
};

// A device of `count` bundles; answers their identifiers in folder order.
std::vector<std::string> writeNumberedBundles(FNTemporaryDevice& device, int count)
{
    std::vector<std::string> identifiers;
    for (int index = 0; index < count; ++index) {
        identifiers.push_back(FNFormat("com.example.n%03d", index));
        device.write(FNFormat("/Applications/Bundle%03d.app/Info.plist", index), infoPlist(identifierEntry(identifiers.back())));
    }
    return identifiers;
}

// A thread that waits for the shared library of many bundles reads its share of them meanwhile,
// and the applications still come in folder order. The reading threads are held until the waiting
// thread has read a bundle, so it finds bundles left to read.
TEST(SHApplicationLibrary, WaiterForAPreparedLibraryReadsBundlesToo)
{
    FNTemporaryDevice device;
    const std::vector<std::string> expected = writeNumberedBundles(device, 300);
    auto gate = std::make_shared<ReadGate>(true);
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory(ReadGate::factory(gate, std::this_thread::get_id()));
    gate->close();
    SHApplicationLibrary::prepareSharedInstance();
    gate->waitForAHeldReader();
    auto library = SHApplicationLibrary::sharedInstance();
    std::vector<std::string> listed = identifiers(*library);
    std::erase(listed, "com.varnel.hearth");
    EXPECT_EQ(listed, expected);
    EXPECT_GT(gate->askerMade(), 0);
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory({});
}

// A rescan of many bundles under way on another thread does not draw in a thread that asks for
// the shared library: that one gets the library at once, reading nothing.
TEST(SHApplicationLibrary, AskerForTheLibraryDoesNotJoinARescan)
{
    FNTemporaryDevice device;
    writeNumberedBundles(device, 300);
    auto gate = std::make_shared<ReadGate>(false);
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory(ReadGate::factory(gate, std::this_thread::get_id()));
    auto library = SHApplicationLibrary::sharedInstance();
    gate->close();
    std::thread rescanning([library] { library->rescan(); });
    gate->waitForAHeldReader();
    EXPECT_EQ(SHApplicationLibrary::sharedInstance(), library);
    EXPECT_EQ(gate->askerMade(), 0);
    gate->open();
    rescanning.join();
    SHApplicationLibrary::resetSharedInstanceForTesting();
    SHApplicationLibrary::setSharedApplicationInfoFactory({});
}

// Only reverse-domain names are bundle identifiers.
TEST(SHApplicationLibrary, ValidBundleIdentifiers)
{
    for (const char* valid : {"com.example.app", "Hearth", "com.example.my-app_2"})
        EXPECT_TRUE(SHIsValidBundleIdentifier(valid)) << valid;
    for (const std::string& invalid : std::vector<std::string>{"", ".", "..", "../x", "com/example", "com..example", ".com", "com.", "a\nb", "a b",
                                std::string("a\0b", 3), std::string(256, 'a')})
        EXPECT_FALSE(SHIsValidBundleIdentifier(invalid)) << invalid;
}

// Names and other strings of a bundle's information are cut to the bound at reading, on a
// character boundary, with a log line; shorter ones are kept as they are.
TEST(SHApplicationLibrary, LongStringsAreCutAtReading)
{
    FNTemporaryDevice device;
    std::string huge;
    while (huge.size() < 400 * 1024)
        huge += "\xC3\xA9"; // two bytes each, so a cut in the middle of one shows
    huge = "x" + huge;
    device.write("/Applications/Long.app/Info.plist",
                 infoPlist(identifierEntry("com.example.long") + "<key>FCBundleDisplayName</key><string>" + huge +
                           "</string><key>FCBundleIconFiles</key><array><string>" + huge +
                           "</string><string>Icon.png</string></array>"));
    FNLogCapture log;
    SHApplicationLibrary library;
    auto info = library.installedApplicationWithBundleIdentifier("com.example.long");
    ASSERT_NE(info, nullptr);
    const std::string& name = info->displayName();
    EXPECT_EQ(name.size(), SHApplicationInfo::kMaximumInfoStringLength - 1);
    EXPECT_EQ(name, huge.substr(0, name.size()));
    const FNValue& files = info->infoDictionary()["FCBundleIconFiles"];
    ASSERT_EQ(files.count(), 2u);
    EXPECT_EQ(files[0].asString()->size(), name.size());
    EXPECT_EQ(files[1], FNValue("Icon.png"));
    EXPECT_TRUE(log.contains("/Applications/Long.app has 2 strings longer than 1024 bytes; they are cut to that length"));
}

// A download plays on the virtual clock: a placeholder at once, a step of progress each interval,
// the install phase with the last step, then the application; a pause holds it where it is, a
// prioritize resumes it, and the network is in use only while it runs.
TEST(SHApplicationLibrary, DownloadPlaysItsScript)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device;
    auto library = std::make_shared<SHApplicationLibrary>();
    auto recorder = std::make_shared<Recorder>();
    library->addObserver(recorder);
    SHApplicationDownload download{"com.example.fetched", "Fetched", SHApplicationPlaceholderInstallTypeStoreNew, "Fetched",
                                   FNValue::dictionary({{"FCBundleIdentifier", "com.example.fetched"}}), 2, 1.0};
    auto placeholder = library->beginDownload(download);
    EXPECT_EQ(recorder->events(), (std::vector<std::string>{"placeholder com.example.fetched", "network on"}));
    EXPECT_EQ(library->allPlaceholders(), std::vector{placeholder});

    FNRunLoopTesting::advanceTimeForTesting(1.0);
    EXPECT_EQ(placeholder->percentComplete(), 0.5);
    EXPECT_EQ(placeholder->installState(), SHApplicationPlaceholderInstallStateDownloading);
    placeholder->pause();
    FNRunLoopTesting::advanceTimeForTesting(5.0);
    EXPECT_EQ(placeholder->installState(), SHApplicationPlaceholderInstallStatePaused);
    EXPECT_EQ(placeholder->percentComplete(), 0.5);
    EXPECT_EQ(recorder->events(), std::vector<std::string>{"network off"});

    placeholder->prioritize();
    FNRunLoopTesting::advanceTimeForTesting(1.0);
    EXPECT_EQ(placeholder->percentComplete(), 1.0);
    EXPECT_EQ(placeholder->installPhase(), SHApplicationPlaceholderInstallPhaseInstalling);
    EXPECT_FALSE(placeholder->isCancellable());
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.fetched"), nullptr);
    FNRunLoopTesting::advanceTimeForTesting(1.0);
    EXPECT_NE(library->installedApplicationWithBundleIdentifier("com.example.fetched"), nullptr);
    EXPECT_TRUE(library->allPlaceholders().empty());
    EXPECT_EQ(recorder->events(), (std::vector<std::string>{"network on", "added com.example.fetched", "network off"}));
}

// What the shell asks of a placeholder and what the library reports: a cancel drops it, a failed
// download waits until prioritized, and a demoted application is reported as demoted and stays
// out of the list.
TEST(SHApplicationLibrary, PlaceholderRequestsAndDemotion)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device;
    device.write("/Applications/Old.app/Info.plist", infoPlist(identifierEntry("com.example.old")));
    auto library = std::make_shared<SHApplicationLibrary>();
    auto recorder = std::make_shared<Recorder>();
    library->addObserver(recorder);
    SHApplicationDownload failing{"com.example.fails", "Fails", SHApplicationPlaceholderInstallTypeStore, "Fails",
                                  FNValue::dictionary({{"FCBundleIdentifier", "com.example.fails"}}), 4, 1.0, 0.5};
    auto fails = library->beginDownload(failing);
    auto cancelled = library->addPlaceholder("com.example.cancelled", "Cancelled", SHApplicationPlaceholderInstallTypeOther);
    FNRunLoopTesting::advanceTimeForTesting(3.0);
    EXPECT_EQ(fails->installState(), SHApplicationPlaceholderInstallStateFailed);
    EXPECT_EQ(fails->percentComplete(), 0.5);
    cancelled->cancel();
    library->demoteApplication("com.example.old");
    library->rescan();
    EXPECT_EQ(recorder->events(),
              (std::vector<std::string>{"placeholder com.example.fails", "network on", "placeholder com.example.cancelled",
                                        "network off", "cancelled com.example.cancelled", "demoted com.example.old"}));
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier("com.example.old"), nullptr);

    fails->prioritize();
    FNRunLoopTesting::advanceTimeForTesting(2.0);
    EXPECT_EQ(fails->percentComplete(), 1.0);
    EXPECT_EQ(library->allPlaceholders(), std::vector{fails});
}

namespace {

// A pre-install client that keeps each completion until the test lets it go, and notes what it
// heard in the recorder's list.
class HoldingClient : public SHApplicationLibraryPreInstallClient {
public:
    explicit HoldingClient(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
    void applicationLibrary_willNotify_didAddApplicationsCompletion(SHApplicationLibrary&, const Infos& added,
                                                                    Completion completion) override
    {
        hold("preparing " + added.front()->bundleIdentifier(), std::move(completion));
    }
    void applicationLibrary_willNotify_didReplaceApplicationsWithApplicationsCompletion(SHApplicationLibrary&, const Infos&,
                                                                                        const Infos& updated,
                                                                                        Completion completion) override
    {
        hold("preparing update " + updated.front()->bundleIdentifier(), std::move(completion));
    }
    void applicationLibraryDidRemoveApplicationsCompletion(SHApplicationLibrary&, const Infos&, Completion completion) override
    {
        completion();
    }
    void applicationLibraryDidDemoteApplicationsCompletion(SHApplicationLibrary&, const Infos& demoted,
                                                           Completion completion) override
    {
        hold("forgetting " + demoted.front()->bundleIdentifier(), std::move(completion));
    }
    // Calls the oldest completion held, from another thread as a snapshot service would.
    void finishOne()
    {
        Completion completion;
        {
            std::lock_guard lock(mutex_);
            ASSERT_FALSE(held_.empty());
            completion = std::move(held_.front());
            held_.erase(held_.begin());
        }
        std::thread([completion] { completion(); }).join();
    }

private:
    void hold(const std::string& what, Completion completion)
    {
        recorder_->note(what);
        std::lock_guard lock(mutex_);
        held_.push_back(std::move(completion));
    }
    std::shared_ptr<Recorder> recorder_;
    std::mutex mutex_;
    std::vector<Completion> held_;
};

} // namespace

// The other observers hear of an install, an update or a demotion only once the pre-install
// client has finished preparing for it, and a later change waits behind the earlier one.
TEST(SHApplicationLibrary, ObserversWaitForThePreInstallClients)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device;
    auto library = std::make_shared<SHApplicationLibrary>();
    auto recorder = std::make_shared<Recorder>();
    auto client = std::make_shared<HoldingClient>(recorder);
    library->addObserver(client);
    library->addObserver(recorder);

    library->installApplicationBundle("First", FNValue::dictionary({{"FCBundleIdentifier", "com.example.first"}}));
    library->installApplicationBundle("Second", FNValue::dictionary({{"FCBundleIdentifier", "com.example.second"}}));
    EXPECT_EQ(recorder->events(), std::vector<std::string>{"preparing com.example.first"});
    client->finishOne();
    EXPECT_EQ(recorder->events(), (std::vector<std::string>{"added com.example.first", "preparing com.example.second"}));
    client->finishOne();
    EXPECT_EQ(recorder->events(), std::vector<std::string>{"added com.example.second"});

    library->demoteApplication("com.example.first");
    EXPECT_EQ(recorder->events(), std::vector<std::string>{"forgetting com.example.first"});
    client->finishOne();
    EXPECT_EQ(recorder->events(), std::vector<std::string>{"demoted com.example.first"});
}
