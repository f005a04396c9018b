#pragma once

#include "monkey/HTMonkeySupport.h"
#include "monkey/HTShellMonkey.h"

#include "core/HTDefaults.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestLoginApplication.h"
#include "telephony/TYRegistration.h"

#include <string>

// What the monkey's devices carry beyond the demo devices as they ship: on the phone a SIM with
// the monkey's PIN (locked at boot when asked) and the demo car's accessory, whose display the
// world plugs in and out; on both an internal build whose fake restore recipe the volume keys
// drive (and, for the newer dice, a panel that feels force); when asked, the users of a shared device and its login window. Written before the boot.
inline void HTMonkeyDescribeDevice(HTShellMonkey::Options& options)
{
    auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
    if (!description)
        return;
    FNValue answers = (*description)["Answers"];
    answers.set("InternalBuild", true);
    // From the third dice on, a panel that feels force: a hard press at the edge brings the switcher.
    if (options.dice >= 3)
        answers.set("touch-force", true);
    description->set("Answers", answers);
    if (options.device == "demo-phone") {
        options.sim = options.car = true;
        description->set("Radio", FNValue::dictionary({{"SIMStatus", std::string(options.lockedSIM ? kTYSIMSupportSIMStatusPINLocked
                                                                                                  : kTYSIMSupportSIMStatusReady)},
                                                       {"SIMRequired", true},
                                                       {"SIMLock", TYSimulatedRadio::SIMLockDescription(kHTMonkeySIMPIN, kHTMonkeySIMPUK)}}));
        // From the third dice on, the car's display reports the knob and touch gestures of its
        // driver when it plugs in.
        FNValue accessory = HTDemoCarDisplay{}.accessory();
        if (options.dice >= 3)
            accessory.set("ScreenCapabilities", HTDemoCarDisplay{}.screenCapabilities());
        description->set("CarAccessory", accessory);
        FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{"HTAurigaCapable", true}}),
                                                             "/Applications/Maps.app/Entitlements.plist", FNPropertyListFormat::XML);
    } else {
        options.lockedSIM = false;
    }
    if (options.shared) {
        // A tablet the family shares: Ava's session, Ben's account beside it, and the login window.
        description->set("UserSessions", FNValue::dictionary({{"MultiUser", true},
                                                              {"User", "ava"},
                                                              {"UserType", 1},
                                                              {"GivenName", "Ava"},
                                                              {"FamilyName", "Lund"},
                                                              {"Users", FNValue::array({FNValue::dictionary({{"User", "ben"}, {"GivenName", "Ben"}})})}}));
        FNFileManager::defaultManager()->createDirectoryAtPath("/Applications/LoginUI.app", true);
        FNPropertyListSerialization::writePropertyListToFile(HTTestLoginApplication::infoPlist(), "/Applications/LoginUI.app/Info.plist",
                                                             FNPropertyListFormat::XML);
    }
    HTDescribeDevice(*description);
    HTDefaults::localDefaults()->prototypingDefaults()->setAllowPrototypeSettings(true);
    options.restoreRecipe = true;
}

// After the boot: the recipe chosen in the settings, as its row does.
inline void HTMonkeyChooseRecipe()
{
    if (auto prototypes = HTPrototypeController::sharedInstance(); prototypes && HTPrototypeController::isPrototypingEnabled())
        prototypes->rootSettings()->setTestRecipeClassName("HTFakeMelodeonRestoreTestRecipe");
}
