#pragma once

#include "foundation/FNGeometry.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Depth normalisations of a mesh transform: z values are scaled by the layer's height or width.
inline constexpr const char* kLYDepthNormalizationHeight = "height";
inline constexpr const char* kLYDepthNormalizationWidth = "width";

// One vertex of a mesh: a point of the layer in unit coordinates and where it is drawn.
struct LYMeshVertex {
    FNPoint from;
    double toX = 0, toY = 0, toZ = 0;
    bool operator==(const LYMeshVertex&) const = default;
};

// One face of a mesh: four vertex indices and a weight per corner.
struct LYMeshFace {
    std::array<std::size_t, 4> indices{};
    std::array<float, 4> weights{};
    bool operator==(const LYMeshFace&) const = default;
};

// A layer's warp: vertices that move points of the layer and the faces between them, each face's
// four corners in order around it. The renderer draws each face where its corners go.
class LYMutableMeshTransform {
public:
    static std::shared_ptr<LYMutableMeshTransform> meshTransform() { return std::make_shared<LYMutableMeshTransform>(); }

    std::shared_ptr<LYMutableMeshTransform> mutableCopy() const { return std::make_shared<LYMutableMeshTransform>(*this); }
    const std::string& depthNormalization() const { return depthNormalization_; }
    void setDepthNormalization(std::string normalization) { depthNormalization_ = std::move(normalization); }
    std::size_t subdivisionSteps() const { return subdivisionSteps_; }
    void setSubdivisionSteps(std::size_t steps) { subdivisionSteps_ = steps; }
    std::size_t faceCount() const { return faces_.size(); }
    std::size_t vertexCount() const { return vertices_.size(); }
    void addVertex(const LYMeshVertex& vertex) { vertices_.push_back(vertex); }
    void addFace(const LYMeshFace& face) { faces_.push_back(face); }
    void replaceVertexAtIndexWithVertex(std::size_t index, const LYMeshVertex& vertex) { vertices_.at(index) = vertex; }
    const LYMeshVertex& vertexAtIndex(std::size_t index) const { return vertices_.at(index); }
    const LYMeshFace& faceAtIndex(std::size_t index) const { return faces_.at(index); }

private:
    std::string depthNormalization_ = kLYDepthNormalizationHeight;
    std::size_t subdivisionSteps_ = 0;
    std::vector<LYMeshVertex> vertices_;
    std::vector<LYMeshFace> faces_;
};
