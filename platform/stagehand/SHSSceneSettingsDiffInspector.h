#pragma once

#include "stagehand/SHSSettingsDiffInspector.h"
#include "stagehand/SHSceneSettings.h"

// Reacts to the scene settings a host changed: frame, level and backgrounding.
class SHSSceneSettingsDiffInspector : public SHSSettingsDiffInspector {
public:
    void observeFrameWithBlock(ObserverBlock block) { observeKeyWithBlock(SHSceneSettings::kFrameKey, std::move(block)); }
    void observeLevelWithBlock(ObserverBlock block) { observeKeyWithBlock(SHSceneSettings::kLevelKey, std::move(block)); }
    void observeIsBackgroundedWithBlock(ObserverBlock block)
    {
        observeKeyWithBlock(SHSceneSettings::kBackgroundedKey, std::move(block));
    }
};
