#pragma once

#include "framekeep/FKSnapshotDataProvider.h"

#include <string>

// The data providers' context: the image's scale and opacity, and the scene it pictures.
class HTSnapshotDataProviderContext : public FKSnapshotDataProviderContext {
public:
    const std::string& sceneID() const { return sceneID_; }
    void setSceneID(std::string sceneID) { sceneID_ = std::move(sceneID); }

private:
    std::string sceneID_;
};
