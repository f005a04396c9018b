#pragma once

#include "stagehand/SHSSettingsDiffInspector.h"
#include "stagehand/SHSceneClientSettings.h"

// Reacts to the client settings of scenes outside the applications (plug-ins, daemons): the
// level they ask for and the process they want to host them.
class SHSSceneClientSettingsDiffInspector : public SHSSettingsDiffInspector {
public:
    void observePreferredLevelWithBlock(ObserverBlock block)
    {
        observeKeyWithBlock(SHSceneClientSettings::kPreferredLevelKey, std::move(block));
    }
    void observePreferredSceneHostIdentifierWithBlock(ObserverBlock block)
    {
        observeKeyWithBlock(SHSceneClientSettings::kPreferredSceneHostIdentifierKey, std::move(block));
    }
};
