#pragma once

#include "foundation/FNGeometry.h"

#include <memory>
#include <optional>
#include <string>

// The layer filter that blurs what its layer draws (the layer's own picture and its sublayers').
inline constexpr const char* kLYFilterGaussianBlur = "gaussianBlur";

// The layer filter that greys what its layer draws: "inputAmount" 1 takes all colour away, 0
// leaves it; "inputBias" lifts the grey.
inline constexpr const char* kLYFilterColorMonochrome = "colorMonochrome";

// A filter over a layer's picture, reached by key paths "filters.<name>.<input>" on its layer.
class LYFilter {
public:
    explicit LYFilter(std::string type) : type_(std::move(type)) {}
    static std::shared_ptr<LYFilter> filterWithType(const std::string& type) { return std::make_shared<LYFilter>(type); }

    const std::string& type() const { return type_; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // "low", "default" or "high"; the renderer draws them alike.
    const std::string& inputQuality() const { return inputQuality_; }
    void setInputQuality(const std::string& quality) { inputQuality_ = quality; }
    // In points; 0 leaves the picture sharp.
    double inputRadius() const { return inputRadius_; }
    void setInputRadius(double radius) { inputRadius_ = radius; }
    double inputAmount() const { return inputAmount_; }
    void setInputAmount(double amount) { inputAmount_ = amount; }
    double inputBias() const { return inputBias_; }
    void setInputBias(double bias) { inputBias_ = bias; }
    // The part of the layer (its bounds' coordinates) that is blurred; none: all of it.
    const std::optional<FNRect>& inputBounds() const { return inputBounds_; }
    void setInputBounds(std::optional<FNRect> bounds) { inputBounds_ = bounds; }

private:
    std::string type_;
    std::string name_;
    std::string inputQuality_ = "default";
    double inputRadius_ = 0;
    double inputAmount_ = 0;
    double inputBias_ = 0;
    std::optional<FNRect> inputBounds_;
};
