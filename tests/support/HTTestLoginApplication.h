#pragma once

#include "foundation/FNValue.h"
#include "hearthuiservices/HTSUILoginUISceneClientSettings.h"
#include "login/HTLoginAppSceneHoster.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"

#include <functional>
#include <memory>

// The login application as a script: its bundle on the device (hidden from the home screen),
// and what its process publishes about the scene the shell hosts for it.
class HTTestLoginApplication {
public:
    // The bundle's information, for a device directory's "/Applications/LoginUI.app/Info.plist".
    static FNValue infoPlist()
    {
        return FNValue::dictionary({{"FCBundleIdentifier", kHTLoginAppBundleIdentifier},
                                    {"FCBundleExecutable", "LoginUI"},
                                    {"FCBundleDisplayName", "Login"},
                                    {"FCBundleVersion", "1.0"},
                                    {"HTApplicationType", "System"},
                                    {"HTAppTags", FNValue::array({"hidden"})},
                                    {"PWDeviceFamily", FNValue::array({1, 2})}});
    }
    // The scene the shell hosts for the login application, or nullptr.
    static std::shared_ptr<SHScene> scene()
    {
        std::shared_ptr<SHScene> found;
        SHSceneManager::sharedInstance()->enumerateScenesWithBlock([&found](const std::shared_ptr<SHScene>& scene) {
            if (scene->workspaceIdentifier() == std::optional<std::string>(HTLoginAppSceneHoster::kWorkspaceIdentifier))
                found = scene;
        });
        return found;
    }
    static std::shared_ptr<SHApplicationProcess> process()
    {
        auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kHTLoginAppBundleIdentifier);
        for (const auto& process : processes)
            if (!process->hasExited())
                return process;
        return nullptr;
    }
    // The login application changes what it publishes for its scene; NO without a scene.
    static bool publish(const std::function<void(HTSUILoginUISceneClientSettings&)>& change)
    {
        auto hosted = scene();
        if (!hosted)
            return false;
        auto settings = std::make_shared<HTSUILoginUISceneClientSettings>();
        if (auto current = std::dynamic_pointer_cast<HTSUILoginUISceneClientSettings>(hosted->clientSettings()->copy()))
            settings = current;
        change(*settings);
        return SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(hosted, settings, nullptr);
    }
    // The login application's process ends by itself.
    static void crash()
    {
        if (auto running = process())
            SHProcessManager::sharedInstance()->simulateCrashOfProcess(running);
    }
};
