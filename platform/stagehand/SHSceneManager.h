#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class SHScene;
class SHSceneSettings;

// The scene server's scenes by identifier. Main thread only.
class SHSceneManager : public FNObject {
public:
    static std::shared_ptr<SHSceneManager> sharedInstance();

    // Makes (or replaces) the scene of that identifier.
    std::shared_ptr<SHScene> createSceneWithIdentifier(const std::string& identifier,
                                                       std::shared_ptr<SHSceneSettings> settings);
    std::shared_ptr<SHScene> sceneWithIdentifier(const std::string& identifier) const;
    void enumerateScenesWithBlock(const std::function<void(const std::shared_ptr<SHScene>&)>& block) const;
    void destroyScene(const std::shared_ptr<SHScene>& scene);

private:
    std::map<std::string, std::shared_ptr<SHScene>> scenes_;
};
