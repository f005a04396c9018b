#pragma once

#include "core/HTPluginManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "hearthui/HTAwayViewPluginController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Puts a plug-in bundle of that file name into the device's plug-in directory, its executable code
// of the test program holding the class (no class: code without a principal class); the extra
// entries go into its Info.plist.
inline void HTInstallCompiledInPlugin(const std::string& fileName, const std::shared_ptr<const HTPluginPrincipalClass>& principalClass,
                                      FNValue::Dictionary info = {})
{
    const std::string path = HTPluginManager::sharedInstance()->hearthPluginsDirectory() + "/" + fileName;
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(path, true));
    info[kFCBundleExecutableKey] = FNValue(fileName);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue(info), path + "/Info.plist", FNPropertyListFormat::XML));
    HTPluginCode::sharedInstance()->registerExecutableForTesting(fileName, principalClass ? std::vector{principalClass}
                                                                                : std::vector<std::shared_ptr<const HTPluginPrincipalClass>>{});
}

// A lock-screen bundle of that name whose principal class always answers the same controller, so
// a test keeps its hands on the plug-in the shell loads.
inline void HTInstallCompiledInLockScreenPlugin(const std::string& name, const std::shared_ptr<FNObject>& controller)
{
    auto principal = std::make_shared<HTPluginPrincipalClass>();
    principal->name = name;
    principal->rootViewController = [controller] { return controller; };
    HTInstallCompiledInPlugin(name + ".lockbundle", principal);
}

// A lock-screen plug-in with the unlock answers a test sets.
class HTUnlockAnswersTestPlugin : public HTAwayViewPluginController {
public:
    std::optional<std::string> bundleIDForUnlock() const override { return unlockTo; }
    int unlockAnimationStyleForDestinationApp(const std::string& bundleIdentifier) const override
    {
        askedStyleFor.push_back(bundleIdentifier);
        return style;
    }
    bool wantsToOpenURLsWhilePasscodeLocked() const override { return opensURLs; }

    std::optional<std::string> unlockTo;
    int style = 0;
    bool opensURLs = false;
    mutable std::vector<std::string> askedStyleFor;
};

// The assistant as a device with one has it: the capability answered and its bundle, code and
// all, copied from the demo device into the plug-in directory (a bare test device has neither).
// Call before the assistant controller is made.
inline void HTInstallAssistantPlugin()
{
    DQSetAnswerForTesting("assistant", true);
    const auto path = FNDevice::hostPath(HTPluginManager::sharedInstance()->hearthPluginsDirectory() + "/Assistant.uibundle");
    ASSERT_TRUE(path);
    std::filesystem::create_directories(*path);
    std::filesystem::copy(TSDemoDevicePath() + "/System/Library/HearthPlugins/Assistant.uibundle", *path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}
