#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplicationController.h"
#include "support/HTShellTestCase.h"

#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUIApplicationSceneClientSettings.h"
#include "support/HTDemoDevice.h"
#include "applications/HTActivationSettings.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

// What applications answer about their scenes, displays and launch orientation on the demo phone.
using HTApplicationScenesTest = HTUnlockedShellTestCase;

// Which displays an application may show on, by the kind of display and whose it is.
TEST_F(HTApplicationScenesTest, CanAccessDisplayTable)
{
    launch(kNotes);
    auto notes = app(kNotes);
    auto music = app("com.varnel.Music");
    auto tunixOut = std::make_shared<HTApplication>("com.varnel.talyxos.TunixOut", "");
    auto ownDisplay = std::make_shared<SHSDisplay>(SHSDisplayTypeApplication, 40);
    ownDisplay->setPid(notes->pid());
    auto otherDisplay = std::make_shared<SHSDisplay>(SHSDisplayTypeApplication, 41);
    otherDisplay->setPid(notes->pid() + 1);
    struct Case {
        std::shared_ptr<SHSDisplay> display;
        bool notes, music, tunixOut;
    };
    const Case cases[] = {
        {SHDisplayManager::mainDisplay(), true, true, true},
        {std::make_shared<SHSDisplay>(SHSDisplayTypeExternal, 42), true, true, true},
        {ownDisplay, true, false, false},
        {otherDisplay, false, false, false},
        {std::make_shared<SHSDisplay>(SHSDisplayTypeTunixOut, 43), false, false, true},
        {std::make_shared<SHSDisplay>(SHSDisplayTypeMusic, 44), false, true, false},
        {std::make_shared<SHSDisplay>(SHSDisplayTypeWatch, 45), false, false, false},
        {std::make_shared<SHSDisplay>(SHSDisplayTypeCar, 46), false, false, false},
        {nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display->description() : std::string("none"));
        EXPECT_EQ(notes->canAccessDisplay(c.display), c.notes);
        EXPECT_EQ(music->canAccessDisplay(c.display), c.music);
        EXPECT_EQ(tunixOut->canAccessDisplay(c.display), c.tunixOut);
    }
}

// Display names read from scene identifiers: the main scene, the text after the last " - ", or
// "unknown" when no text follows a separator past the start.
TEST_F(HTApplicationScenesTest, DisplayNamesFromSceneIdentifiers)
{
    auto notes = app(kNotes);
    const std::pair<const char*, const char*> cases[] = {
        {kNotes, "Main"},
        {"com.varnel.notes - Car", "Car"},
        {"a - b - External", "External"},
        {"com.varnel.notes-Car", "unknown"},
        {"com.varnel.notes - ", "unknown"},
        {" - Car", "unknown"},
        {"", "unknown"},
    };
    for (const auto& [sceneID, name] : cases)
        EXPECT_EQ(notes->displayNameFromSceneIdentifier(sceneID), name) << sceneID;
    EXPECT_FALSE(notes->carSceneID());
    EXPECT_FALSE(notes->carScene());
}

// A full-screen phone application on the phone's unturning home screen launches in portrait
// whatever is asked; once running it answers its scene's orientation, and asking it for a launch
// orientation then is a programming error.
TEST_F(HTApplicationScenesTest, LaunchOrientations)
{
    auto notes = app(kNotes);
    ASSERT_TRUE(notes->mainSceneWantsFullscreen());
    EXPECT_EQ(notes->currentInterfaceOrientation(), 0);
    for (int asked : {0, 1, 2, 3, 4})
        EXPECT_EQ(notes->_launchingInterfaceOrientationForOrientation(asked), 1) << asked;
    EXPECT_TRUE(notes->_currentClassicModeShouldAllowLandscapeLaunching());
    EXPECT_TRUE(notes->_mainSceneSupportsInterfaceOrientation(1));
    launch(kNotes);
    EXPECT_EQ(notes->currentInterfaceOrientation(), 1);
    EXPECT_EQ(notes->activationInterfaceOrientationForOrientation(3), 1);
    EXPECT_THROW(notes->_launchingInterfaceOrientationForOrientation(3), std::exception);
}

// Running, an application of the newer toolkit narrows the orientations its information lists to
// those its windows say they take now; one that says nothing keeps the information's.
TEST_F(HTApplicationScenesTest, TheNewerToolkitsPublishedOrientationsReplaceTheInformations)
{
    launch(kNotes);
    auto notes = app(kNotes);
    auto scene = notes->mainScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(notes->_mainSceneSupportedInterfaceOrientations(), 30u);
    for (const std::uint32_t published : {1u << 3, 0u}) {
        SCOPED_TRACE(published);
        auto client = std::make_shared<SHUIApplicationSceneClientSettings>();
        client->setInterfaceOrientation(1);
        client->setSupportedInterfaceOrientations(published);
        ASSERT_TRUE(SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(scene, client, nullptr));
        runUntilIdle();
        const std::uint32_t portrait = scene->settings()->deviceOrientationEventsEnabled() ? 1u << 1 : 0u;
        EXPECT_EQ(notes->_mainSceneSupportedInterfaceOrientations(), published ? published | portrait : 30u);
    }
}

// Launch images are qualified by the activation URL's scheme; the phone's by its in-call search
// while a call is up, else by the carrier's hidden visual voicemail.
TEST_F(HTApplicationScenesTest, TheDisplayQualification)
{
    auto phone = app(HTPhoneApplicationBundleIdentifier);
    auto notes = app(kNotes);
    ASSERT_TRUE(phone && notes);
    for (const auto& application : {phone, notes})
        application->setObjectForActivationSetting(FNValue("search:?q=lunch"), HTActivationSettingUrl);
    EXPECT_EQ(phone->_additionalDisplayQualification(), "search");
    EXPECT_EQ(notes->_additionalDisplayQualification(), "search");

    auto centre = TWCallCenter::sharedInstance();
    auto call = centre->dialCall("555-0100");
    centre->setCallStatus(call, TWCallStatusActive);
    runUntilIdle();
    EXPECT_EQ(phone->_additionalDisplayQualification(), "searchInCall");
    EXPECT_EQ(notes->_additionalDisplayQualification(), "search");
    phone->setObjectForActivationSetting(FNValue("tel:555-0101"), HTActivationSettingUrl);
    EXPECT_EQ(phone->_additionalDisplayQualification(), "tel");

    FNFileManager::defaultManager()->createDirectoryAtPath("/home/Library/Preferences", true);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{"ShouldHideAllVoicemailUI", true}}),
                                                                     "/home/Library/Preferences/com.varnel.carrier.plist",
                                                                     FNPropertyListFormat::Binary));
    HTDefaults::externalDefaults()->carrierDefaults()->synchronize();
    EXPECT_EQ(phone->_additionalDisplayQualification(), "noVVM");
    EXPECT_EQ(notes->_additionalDisplayQualification(), "search");
}

// The main scene starts with the application's status-bar answers and, before any launch, no
// compatibility mode.
TEST_F(HTApplicationScenesTest, InitialClientSettings)
{
    auto notes = app(kNotes);
    SHSceneSettings settings;
    settings.setInterfaceOrientation(1);
    auto client = notes->mainSceneInitialClientSettingsWithSettings(settings);
    EXPECT_EQ(client->compatibilityMode(), 0);
    EXPECT_EQ(client->statusBarStyle(), notes->statusBarStyle());
    EXPECT_EQ(client->defaultStatusBarStyle(), notes->defaultStatusBarStyle());
    EXPECT_EQ(client->statusBarHidden(), notes->statusBarHiddenForOrientation(1));
    EXPECT_EQ(client->interfaceOrientation(), 1);
    EXPECT_FALSE(client->defaultPNGName());

    HTApplication::setDefaultValueForKeyBundleIdentifier(FNValue("Morning"), HTDefaultPNGNameKey, kNotes);
    HTApplication::setDefaultValueForKeyBundleIdentifier(FNValue(1.0e12), kHTDefaultPNGExpirationAbsoluteTimeKey, kNotes);
    client = notes->mainSceneInitialClientSettingsWithSettings(settings);
    EXPECT_EQ(client->defaultPNGName(), std::optional<std::string>("Morning"));
    EXPECT_EQ(client->defaultPNGExpirationTime(), 1.0e12);
}

// Bundles written to the phone before it boots, each naming its own orientations.
class HTApplicationOrientationInfoTest : public HTShellTestCase {
protected:
    void install(const std::string& name, const std::string& identifier, const std::string& keys)
    {
        device_.write("/Applications/" + name + ".app/Info.plist",
                      "<plist version=\"1.0\"><dict><key>FCBundleIdentifier</key><string>" + identifier +
                          "</string><key>FCBundleDisplayName</key><string>" + name + "</string>" + keys + "</dict></plist>");
    }
    static std::string orientations(std::initializer_list<const char*> names)
    {
        std::string list = "<key>PWSupportedInterfaceOrientations</key><array>";
        for (const char* name : names)
            list += std::string("<string>PWInterfaceOrientation") + name + "</string>";
        return list + "</array>";
    }
};

// On the phone's unturning home screen an application launches in the orientation its
// information names, and its main scene supports the orientations the information lists, not
// merely all or portrait; names it does not know count for nothing.
TEST_F(HTApplicationOrientationInfoTest, LaunchOrientationAndSupportedOrientationsComeFromTheInformation)
{
    install("Easel", "com.example.easel",
            orientations({"LandscapeRight", "LandscapeLeft"}) +
                "<key>PWInterfaceOrientation</key><string>PWInterfaceOrientationLandscapeLeft</string>");
    install("Ledger", "com.example.ledger", orientations({"Portrait", "Sideways"}));
    install("Atlas", "com.example.atlas",
            orientations({"Nowhere"}) + "<key>PWInterfaceOrientation</key><string>PWInterfaceOrientationBackwards</string>");
    boot();
    struct Case {
        const char* identifier;
        int launch;
        std::uint32_t supported;
    };
    const Case cases[] = {
        {"com.example.easel", 4, 1u << 3 | 1u << 4},
        {"com.example.ledger", 1, 1u << 1},
        {"com.example.atlas", 1, 1u << 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(c.identifier);
        ASSERT_TRUE(application);
        ASSERT_TRUE(application->mainSceneWantsFullscreen());
        for (int asked : {0, 1, 3})
            EXPECT_EQ(application->_launchingInterfaceOrientationForOrientation(asked), c.launch) << asked;
        EXPECT_EQ(application->_mainSceneSupportedInterfaceOrientations(), c.supported);
    }
}

} // namespace
