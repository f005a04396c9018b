#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The fingers of a hand on the screen as a polygon: its points ordered along the arc of the hand
// from one outermost finger to the other, a weight per finger (the thumb of a five-finger hand
// counts half) and the measures the touch templates compare: centroids, handedness, the angle of
// the fingertip row and the mean radius. A plain value object of the recognizers, main thread.
class HTPolygon : public FNObject {
public:
    static constexpr std::size_t kMaxPlainPoints = 5;

    // Any number of points, ordered on the way in.
    explicit HTPolygon(const std::vector<FNPoint>& points);
    // At most five points (a programming error past that).
    static std::shared_ptr<HTPolygon> withPointsPointCount(const FNPoint* points, std::size_t count);

    const std::vector<FNPoint>& points() const { return mutablePoints_; }
    std::size_t pointCount() const { return mutablePoints_.size(); }
    // Visits the points in order until the block sets its stop flag.
    void enumeratePointsUsingBlock(const std::function<void(FNPoint point, std::size_t index, bool* stop)>& block) const;
    double distanceOfFarthestPointFromCentroid() const;

    // Ends of the arc first and last, the other points by their projection on the line between.
    static std::vector<FNPoint> _sortPoints(const std::vector<FNPoint>& points);
    static FNPoint _pointAtIndexOfPointArray(std::size_t index, const std::vector<FNPoint>& points);

    const std::vector<FNPoint>& _points() const { return mutablePoints_; }
    void _setPoints(std::vector<FNPoint> points) { mutablePoints_ = std::move(points); }
    const std::vector<double>& _weights() const { return weights_; }
    void _setWeights(std::vector<double> weights) { weights_ = std::move(weights); }
    FNPoint _centroid() const { return centroid_; }
    void _setCentroid(FNPoint centroid) { centroid_ = centroid; }
    FNPoint _weightedCentroid() const { return weightedCentroid_; }
    void _setWeightedCentroid(FNPoint centroid) { weightedCentroid_ = centroid; }
    FNPoint _pointAtIndex(std::size_t index) const { return _pointAtIndexOfPointArray(index, mutablePoints_); }
    float _weightAtIndex(std::size_t index) const;

    void _updateProperties();
    // About the centroid; the weights stay.
    void _applyTransform(const FNAffineTransform& transform);
    void _scale(double factor);
    void _rotate(double radians);
    void _translate(FNPoint offset);
    // The same hand mirrored: the thumb keeps its weight.
    void _flipHorizontally();

    bool _isLeftHanded() const;
    std::size_t _thumbIndex() const;
    double _baseOrientation() const;
    double _meanFingertipRowAngle() const;
    double _meanRadius() const;

    std::string description() const override;

private:
    void _updateCentroid();
    void _updateWeights();
    void _updateWeightedCentroid();

    std::vector<FNPoint> mutablePoints_;
    std::vector<double> weights_;
    FNPoint centroid_;
    FNPoint weightedCentroid_;
};
