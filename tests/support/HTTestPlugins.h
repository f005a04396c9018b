#pragma once

#include "plugins/HearthTestPlugin/HTTestPluginProtocol.h"

#include "core/HTPluginManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "stagehand/SHDeviceLaunch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The tests' plug-in code as this build made it (tests/plugins/HearthTestPlugin).
inline std::string HTTestPluginCodeHostPath()
{
    return TSBinaryDirectory() + "/test-plugins/" + kHTTestPluginExecutable;
}

// Bundles of the tests' plug-in code in the device's plug-in directory, loaded by the shell as any
// plug-in is. Each bundle's answers are its answers file, which the plug-ins read at each question;
// what the shell tells them is kept here as "<bundle name> <event>", and the last lock-screen
// plug-in made of each bundle is held here.
class HTTestPlugins {
public:
    HTTestPlugins()
    {
        auto center = FNNotificationCenter::defaultCenter();
        observations_.push_back(center->addObserverForName(kHTTestPluginMadeNotification, nullptr, nullptr, [this](const auto& notification) {
            made_[notification->userInfo()[kHTTestPluginBundleNameKey].stringValue()] =
                std::dynamic_pointer_cast<HTAwayViewPluginController>(notification->object());
        }));
        observations_.push_back(center->addObserverForName(kHTTestPluginEventNotification, nullptr, nullptr, [this](const auto& notification) {
            events_.push_back(notification->userInfo()[kHTTestPluginBundleNameKey].stringValue() + " " +
                              notification->userInfo()[kHTTestPluginEventKey].stringValue());
        }));
    }

    // A bundle of that file name whose principal class is the one named (nothing: the code's first,
    // the lock-screen plug-in), with these answers and extra Info.plist entries.
    void install(const std::string& fileName, FNValue::Dictionary answers = {}, const char* principalClass = nullptr,
                 FNValue::Dictionary info = {})
    {
        const std::string path = directory(fileName);
        ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(path, true));
        FNValue::Dictionary plist;
        plist[kFCBundleExecutableKey] = FNValue(kHTTestPluginExecutable);
        if (principalClass)
            plist[kFCBundlePrincipalClassKey] = FNValue(principalClass);
        for (auto& [key, value] : info)
            plist[key] = std::move(value);
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue(plist), path + "/Info.plist", FNPropertyListFormat::XML));
        ASSERT_NO_FATAL_FAILURE(installCode(path + "/" + kHTTestPluginExecutable));
        answers_[fileName] = std::move(answers);
        ASSERT_NO_FATAL_FAILURE(writeAnswers(fileName));
    }
    // The lock-screen plug-in bundle "<name>.lockbundle".
    void installLockScreenPlugin(const std::string& name, FNValue::Dictionary answers = {})
    {
        install(name + ".lockbundle", std::move(answers));
    }
    // The test plug-in's code at that device path.
    static void installCode(const std::string& devicePath)
    {
        const auto path = FNDevice::hostPath(devicePath);
        ASSERT_TRUE(path);
        // A copy, never a link: a test may spoil the device's file.
        ASSERT_TRUE(std::filesystem::copy_file(HTTestPluginCodeHostPath(), *path, std::filesystem::copy_options::overwrite_existing))
            << HTTestPluginCodeHostPath();
    }
    // One answer of the bundle, asked of it from its next question on (null: the base class's).
    void answer(const std::string& fileName, const std::string& key, FNValue value)
    {
        if (value.isNull())
            answers_[fileName].erase(key);
        else
            answers_[fileName][key] = std::move(value);
        writeAnswers(fileName);
    }

    // The last lock-screen plug-in made of the bundle of that name (file name without extension).
    std::shared_ptr<HTAwayViewPluginController> made(const std::string& bundleName) const
    {
        const auto found = made_.find(bundleName);
        return found == made_.end() ? nullptr : found->second;
    }
    const std::vector<std::string>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // A test's own event, in its place among the plug-ins'.
    void note(std::string event) { events_.push_back(std::move(event)); }
    // Ends the transition the bundle's plug-in is animating itself.
    static void finishTransition(const std::string& bundleName)
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(kHTTestPluginFinishTransitionNotification, nullptr,
                                                                    FNValue::dictionary({{kHTTestPluginBundleNameKey, bundleName}}));
    }

private:
    static std::string directory(const std::string& fileName)
    {
        return HTPluginManager::sharedInstance()->hearthPluginsDirectory() + "/" + fileName;
    }
    void writeAnswers(const std::string& fileName)
    {
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(FNValue(answers_[fileName]),
                                                                         directory(fileName) + "/" + kHTTestPluginAnswersFileName,
                                                                         FNPropertyListFormat::XML));
    }

    std::map<std::string, FNValue::Dictionary> answers_;
    std::map<std::string, std::shared_ptr<HTAwayViewPluginController>> made_;
    std::vector<std::string> events_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

// The assistant as a device with one has it: the capability answered and its bundle, code and
// all, copied from the demo device and this build into the plug-in directory (a bare test device has neither).
// Call before the assistant controller is made.
inline void HTInstallAssistantPlugin()
{
    DQSetAnswerForTesting("assistant", true);
    const auto path = FNDevice::hostPath(HTPluginManager::sharedInstance()->hearthPluginsDirectory() + "/Assistant.uibundle");
    ASSERT_TRUE(path);
    std::filesystem::create_directories(*path);
    std::filesystem::copy(TSDemoDevicePath() + "/System/Library/HearthPlugins/Assistant.uibundle", *path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(SHInstallBuiltPlugins(FNDevice::rootPath()));
}
