#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

class SHSceneLayer;
class SHSceneSettings;

// What a picture of a scene is to show: the scene's rectangle to take, at which scale, whether
// it is drawn over black, the settings the scene had (its interface orientation among them) and
// the layers left out of it.
class SHSceneSnapshotContext : public FNObject {
public:
    SHSceneSnapshotContext(std::string sceneID, std::shared_ptr<SHSceneSettings> settings)
        : sceneID_(std::move(sceneID)), settings_(std::move(settings))
    {
    }

    const std::string& sceneID() const { return sceneID_; }
    const std::shared_ptr<SHSceneSettings>& settings() const { return settings_; }
    const FNRect& frame() const { return frame_; }
    void setFrame(const FNRect& frame) { frame_ = frame; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    const std::set<std::shared_ptr<SHSceneLayer>>& layersToExclude() const { return layersToExclude_; }
    void setLayersToExclude(std::set<std::shared_ptr<SHSceneLayer>> layers) { layersToExclude_ = std::move(layers); }
    // Until when a picture taken with it holds (absolute time); none: no limit asked.
    const std::optional<double>& expirationDate() const { return expirationDate_; }
    void setExpirationDate(std::optional<double> date) { expirationDate_ = date; }

private:
    const std::string sceneID_;
    const std::shared_ptr<SHSceneSettings> settings_;
    FNRect frame_;
    double scale_ = 1;
    bool opaque_ = true;
    std::set<std::shared_ptr<SHSceneLayer>> layersToExclude_;
    std::optional<double> expirationDate_;
};
