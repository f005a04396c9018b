#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTFramekeepApplicationController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKLaunchStateRequest.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kLaunchPhoneOnly = "com.example.phoneonly";
constexpr const char* kLaunchUniversal = "com.example.universal";

// A booted demo device on which the installer puts storyboard applications: the launch-image
// controller hears of them before the registry does and makes their launch images.
class HTLaunchImageControllerShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTLaunchImageControllerShellTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}

    void install(const std::string& folder, const std::string& identifier, FNValue families)
    {
        SHApplicationLibrary::sharedInstance()->installApplicationBundle(
            folder, FNValue::dictionary({{"FCBundleIdentifier", identifier},
                                         {"FCBundleDisplayName", folder},
                                         {"FCBundleSDKVersion", "13.0"},
                                         {"FKLaunchStoryboardName", "Launch"},
                                         {"PWDeviceFamily", std::move(families)}}));
        settle();
    }
    // The images are made on the snapshot service's queue, handed work by the library's.
    void settle()
    {
        runUntilIdle();
        FKApplicationSnapshotManifest::accessQueue()->sync([] {});
        runUntilIdle();
    }
    static std::shared_ptr<HTFramekeepApplicationController> controller()
    {
        return HTFramekeepApplicationController::sharedInstance();
    }
    static FKApplicationController::Requests requestsFor(const std::string& identifier)
    {
        auto info = SHApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(identifier);
        EXPECT_TRUE(info) << identifier;
        return controller()->launchRequestsForApplicationWithCompatibilityInfo(
            info, FKApplicationLaunchCompatibilityInfo::_compatibilityInfoForAppInfo(info));
    }
    // The generated launch images on disk, by the size each shows.
    static std::vector<FNSize> generatedSizes(const std::string& identifier)
    {
        FKApplicationSnapshotPredicate generated;
        generated.contentTypeMask = 1u << FKApplicationSnapshot::kContentTypeGeneratedLaunchImage;
        FKApplicationSnapshotManifest manifest(identifier);
        std::vector<FNSize> sizes;
        for (const auto& snapshot : manifest.snapshotsForGroupIDMatchingPredicate(identifier, generated)) {
            EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(snapshot->path())) << snapshot->path();
            sizes.push_back(snapshot->referenceSize());
        }
        return sizes;
    }
};

class HTLaunchImageControllerTabletShellTest : public HTLaunchImageControllerShellTest {
protected:
    HTLaunchImageControllerTabletShellTest() : HTLaunchImageControllerShellTest("demo-tablet") {}
};

// On the tablet a phone-only application's launch images are made at the fallback size and never
// side-width; a universal one gets a side-width copy after each of its requests.
TEST_F(HTLaunchImageControllerTabletShellTest, PhoneOnlyGetsTheFallbackSizeAndUniversalASideWidthCopy)
{
    install("PhoneOnly", kLaunchPhoneOnly, FNValue::array({1}));
    install("Universal", kLaunchUniversal, FNValue::array({1, 2}));
    const FNSize screen = PWScreen::mainScreen()->_referenceBounds().size;

    const auto phone = requestsFor(kLaunchPhoneOnly);
    ASSERT_EQ(phone.size(), 1u);
    EXPECT_EQ(phone[0]->referenceSize, (FNSize{320, 480}));
    EXPECT_EQ(phone[0]->sceneID, kLaunchPhoneOnly);

    const auto universal = requestsFor(kLaunchUniversal);
    ASSERT_EQ(universal.size(), 2u);
    EXPECT_EQ(universal[0]->referenceSize, screen);
    EXPECT_EQ(universal[0]->naturalSize, screen);
    EXPECT_EQ(universal[1]->referenceSize, screen);
    EXPECT_EQ(universal[1]->naturalSize, (FNSize{320, screen.height}));
    // The copy is a request of its own: changing it leaves the first as it was.
    EXPECT_NE(universal[0], universal[1]);
    universal[1]->sceneID = "changed";
    EXPECT_EQ(universal[0]->sceneID, kLaunchUniversal);

    // The installs made the images ahead of any launch: one per request, of the size it shows.
    EXPECT_EQ(generatedSizes(kLaunchPhoneOnly), (std::vector<FNSize>{{320, 480}}));
    EXPECT_EQ(generatedSizes(kLaunchUniversal), (std::vector<FNSize>{screen, {320, screen.height}}));
}

// The storyboard applications already on the device when the shell starts have their launch
// images made at the start, before anyone launches them; the puzzle game, without a storyboard,
// gets none.
TEST_F(HTLaunchImageControllerShellTest, ApplicationsThereAtBootGetTheirImagesAhead)
{
    settle();
    const FNSize screen = PWScreen::mainScreen()->_referenceBounds().size;
    for (const char* identifier : {"com.varnel.notes", "com.varnel.Messages"}) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(generatedSizes(identifier), std::vector<FNSize>{screen});
    }
    EXPECT_TRUE(generatedSizes("com.example.puzzler").empty());
}

// The phone has no side applications: one request of the screen's size, whatever the families.
TEST_F(HTLaunchImageControllerShellTest, OnThePhoneOneRequestOfTheScreensSize)
{
    install("Universal", kLaunchUniversal, FNValue::array({1, 2}));
    const auto requests = requestsFor(kLaunchUniversal);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->referenceSize, PWScreen::mainScreen()->_referenceBounds().size);
    EXPECT_EQ(requests[0]->launchInterfaceIdentifier, std::optional<std::string>("Launch"));
}

// The service handles the library's applications in its order: system ones when asked, and only
// those whose bundle names a launch storyboard when asked; the puzzle game has none.
TEST_F(HTLaunchImageControllerShellTest, SelectionBySystemTypeAndLaunchStoryboard)
{
    install("Universal", kLaunchUniversal, FNValue::array({1}));
    const auto identifiers = [](const FKApplicationController::Infos& infos) {
        std::vector<std::string> names;
        for (const auto& info : infos)
            names.push_back(info->bundleIdentifier());
        return names;
    };
    const auto library = SHApplicationLibrary::sharedInstance();
    const auto all = identifiers(controller()->_allApplicationsFilteredBySystemByFramekeep(false, false));
    EXPECT_EQ(all, identifiers(library->allInstalledApplications()));
    const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const auto storyboards = identifiers(controller()->_allApplicationsFilteredBySystemByFramekeep(false, true));
    EXPECT_TRUE(contains(storyboards, kLaunchUniversal));
    EXPECT_TRUE(contains(storyboards, "com.varnel.notes"));
    EXPECT_FALSE(contains(storyboards, "com.example.puzzler"));
    const auto system = identifiers(controller()->_allApplicationsFilteredBySystemByFramekeep(true, true));
    EXPECT_TRUE(contains(system, "com.varnel.notes"));
    EXPECT_FALSE(contains(system, kLaunchUniversal));
    // Order kept: the storyboard ones are the full list with the others left out.
    std::vector<std::string> filtered;
    std::copy_if(all.begin(), all.end(), std::back_inserter(filtered),
                 [&](const std::string& name) { return contains(storyboards, name); });
    EXPECT_EQ(filtered, storyboards);
}

// An update makes its images again; an uninstall takes them and their folder away.
TEST_F(HTLaunchImageControllerShellTest, UpdatesRemakeAndRemovalsDeleteTheGeneratedImages)
{
    install("Universal", kLaunchUniversal, FNValue::array({1}));
    const FNSize screen = PWScreen::mainScreen()->_referenceBounds().size;
    ASSERT_EQ(generatedSizes(kLaunchUniversal), (std::vector<FNSize>{screen}));
    install("Universal", kLaunchUniversal, FNValue::array({1}));
    EXPECT_EQ(generatedSizes(kLaunchUniversal), (std::vector<FNSize>{screen}));

    bool done = false;
    SHApplicationLibrary::sharedInstance()->uninstallApplication(kLaunchUniversal, [&done](bool) { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(generatedSizes(kLaunchUniversal).empty());
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath(
        FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(kLaunchUniversal)));
}

// A replacement notice pairs each old application with its update.
TEST_F(HTLaunchImageControllerShellTest, AReplacementWithUnequalCountsIsAProgrammingError)
{
    const auto library = SHApplicationLibrary::sharedInstance();
    const auto notes = library->installedApplicationWithBundleIdentifier("com.varnel.notes");
    try {
        controller()->applicationLibrary_willNotify_didReplaceApplicationsWithApplicationsCompletion(*library, {notes}, {}, [] {});
        FAIL() << "no assertion";
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_STREQ(error.what(), "Invalid parameter not satisfying: [applications count] == [updatedApplications count]");
    }
}

} // namespace
