#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class SHApplicationProcess;
class SHSDisplay;
class SHSceneClientSettings;
class SHSceneSettings;

// One scene hosted by the scene server: an identifier, the display it is on, the process that
// draws it (none for the shell's own scenes), the settings its host committed and the settings
// its client published. Valid until its scene manager destroys it.
class SHScene : public FNObject {
public:
    // On the shared main display, with no client.
    SHScene(std::string identifier, std::shared_ptr<SHSceneSettings> settings);
    SHScene(std::string identifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHApplicationProcess> clientProcess,
            std::shared_ptr<SHSceneSettings> settings);

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    const std::shared_ptr<SHApplicationProcess>& clientProcess() const { return clientProcess_; }
    // The settings last applied by the host; never nil.
    std::shared_ptr<SHSceneSettings> settings() const { return settings_; }
    // What the client published last; never nil.
    std::shared_ptr<SHSceneClientSettings> clientSettings() const { return clientSettings_; }
    bool isValid() const { return valid_; }

    std::string description() const override;

private:
    friend class SHSceneManager;

    std::string identifier_;
    std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<SHApplicationProcess> clientProcess_;
    std::shared_ptr<SHSceneSettings> settings_;
    std::shared_ptr<SHSceneClientSettings> clientSettings_;
    bool valid_ = true;
};
