#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class SHSceneSettings;

// One scene hosted by the scene server: an identifier and the settings its host gave it.
class SHScene : public FNObject {
public:
    SHScene(std::string identifier, std::shared_ptr<SHSceneSettings> settings);

    const std::string& identifier() const { return identifier_; }
    std::shared_ptr<SHSceneSettings> settings() const { return settings_; }
    std::string description() const override;

private:
    std::string identifier_;
    std::shared_ptr<SHSceneSettings> settings_;
};
