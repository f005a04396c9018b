/*
 * Puts touch points into arc order at construction and derives the centroids and weights from that
 * order. Handedness, thumb index and fingertip angle are worked out on demand from positions in
 * the list, so they depend on the arc order being kept. Moves go through _applyTransform, which
 * works about the stored centroid, and are followed by a refresh of both centroids. The
 * underscored setters replace one field and refresh nothing else.
 */
#include "gestures/HTPolygon.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"

#include <cfloat>
#include <cmath>

namespace {

// How far points may stray to the emptier side of a candidate base line before _sortPoints rejects
// that pair as the ends of the arc.
constexpr double kMinorityTolerance = 20;
constexpr double kThumbWeight = 0.5;

double distance(FNPoint a, FNPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

float angleBetween(FNPoint from, FNPoint to)
{
    return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x));
}

} // namespace

HTPolygon::HTPolygon(const std::vector<FNPoint>& points) : mutablePoints_(_sortPoints(points))
{
    _updateProperties();
}

std::shared_ptr<HTPolygon> HTPolygon::withPointsPointCount(const FNPoint* points, std::size_t count)
{
    // Only this factory has the limit; the constructor takes longer lists. The array must hold at
    // least count readable points, as the range is copied straight from it.
    FN_ASSERT(count <= kMaxPlainPoints, "The max number of points allowed is %d", static_cast<int>(kMaxPlainPoints));
    return std::make_shared<HTPolygon>(std::vector<FNPoint>(points, points + count));
}

void HTPolygon::enumeratePointsUsingBlock(
    const std::function<void(FNPoint point, std::size_t index, bool* stop)>& block) const
{
    if (!block)
        return;
    bool stop = false;
    for (std::size_t index = 0; index < mutablePoints_.size() && !stop; ++index)
        block(mutablePoints_[index], index, &stop);
}

double HTPolygon::distanceOfFarthestPointFromCentroid() const
{
    double farthest = 0;
    for (const FNPoint& point : mutablePoints_)
        farthest = std::max(farthest, distance(point, centroid_));
    return farthest;
}

// Tries every pair as the ends and keeps the longest whose line has the other points on one side,
// within the tolerance. That side also fixes the direction: for (0,0), (100,0) and (50,-40) the
// third point has offset 40 and (0,0) starts. With the first two swapped the offset is -40, the
// roles are exchanged and (0,0) starts again.
std::vector<FNPoint> HTPolygon::_sortPoints(const std::vector<FNPoint>& points)
{
    const std::size_t n = points.size();
    if (n == 0)
        return points;
    double best = 0;
    std::size_t start = 0, end = 0;
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t i = r + 1; i < n; ++i) {
            const FNPoint P = points[r], Q = points[i];
            const double d = distance(P, Q);
            // Also skips coincident points, whose d of 0 would otherwise divide the offsets below.
            if (!(d > best))
                continue;
            if (n < 3) {
                best = d;
                start = r;
                end = i;
                continue;
            }
            // P and Q have offset 0 from their own line, so lo ends at 0 or below, while hi stays
            // at least at the tiny positive FLT_MIN.
            double lo = FLT_MAX, hi = FLT_MIN;
            for (const FNPoint& p : points) {
                const double offset = -((Q.x - P.x) * (p.y - P.y) - (Q.y - P.y) * (p.x - P.x)) / d;
                lo = std::min(lo, offset);
                hi = std::max(hi, offset);
            }
            if (std::fabs(hi) > std::fabs(lo)) {
                if (lo > -kMinorityTolerance) {
                    best = d;
                    start = r;
                    end = i;
                }
            } else if (hi < kMinorityTolerance) {
                best = d;
                start = i;
                end = r;
            }
        }
    // No pair was accepted: a single point, all points in one place, or points too far out on both
    // sides of each line. The input order stands.
    if (best == 0)
        return points;
    const FNPoint S = points[start], E = points[end];
    // Dot product with the base line, not divided by its length because only the order counts.
    auto projection = [&](FNPoint p) { return (p.x - S.x) * (E.x - S.x) + (p.y - S.y) * (E.y - S.y); };
    std::vector<FNPoint> inner;
    for (std::size_t index = 0; index < n; ++index) {
        if (index == start || index == end)
            continue;
        const double t = projection(points[index]);
        auto place = inner.begin();
        while (place != inner.end() && projection(*place) < t)
            ++place;
        inner.insert(place, points[index]);
    }
    std::vector<FNPoint> sorted{S};
    sorted.insert(sorted.end(), inner.begin(), inner.end());
    sorted.push_back(E);
    return sorted;
}

FNPoint HTPolygon::_pointAtIndexOfPointArray(std::size_t index, const std::vector<FNPoint>& points)
{
    return index < points.size() ? points[index] : FNPoint{};
}

float HTPolygon::_weightAtIndex(std::size_t index) const
{
    return index < weights_.size() ? static_cast<float>(weights_[index]) : 0.0f;
}

void HTPolygon::_updateProperties()
{
    _updateCentroid();
    _updateWeights();
    // Comes after the weights because it reads them.
    _updateWeightedCentroid();
}

void HTPolygon::_updateCentroid()
{
    if (mutablePoints_.empty()) {
        centroid_ = {};
        return;
    }
    FNPoint sum;
    for (const FNPoint& point : mutablePoints_) {
        sum.x += point.x;
        sum.y += point.y;
    }
    const double n = static_cast<double>(mutablePoints_.size());
    centroid_ = {sum.x / n, sum.y / n};
}

void HTPolygon::_updateWeights()
{
    weights_.assign(mutablePoints_.size(), 1.0);
    // _thumbIndex answers 0 for other counts too, even for an empty list, so the size is checked
    // first.
    if (mutablePoints_.size() == 5)
        weights_[_thumbIndex()] = kThumbWeight;
}

void HTPolygon::_updateWeightedCentroid()
{
    FNPoint sum;
    double total = 0;
    for (std::size_t index = 0; index < mutablePoints_.size(); ++index) {
        // Points and weights can be set separately and differ in length; a point without a weight
        // counts for nothing.
        const double w = index < weights_.size() ? weights_[index] : 0;
        sum.x += w * mutablePoints_[index].x;
        sum.y += w * mutablePoints_[index].y;
        total += w;
    }
    weightedCentroid_ = total > 0 ? FNPoint{sum.x / total, sum.y / total} : FNPoint{};
}

// The stored centroid must match the points beforehand, as offsets are taken from it. Scaling by 2
// about (10,10) takes (13,14) to (16,18). The centroids are left as they were; the callers refresh
// them.
void HTPolygon::_applyTransform(const FNAffineTransform& t)
{
    if (mutablePoints_.empty())
        return;
    const FNPoint C = centroid_;
    for (FNPoint& p : mutablePoints_) {
        const double x = p.x - C.x, y = p.y - C.y;
        p = {C.x + t.a * x + t.c * y + t.tx, C.y + t.b * x + t.d * y + t.ty};
    }
}

void HTPolygon::_scale(double factor)
{
    _applyTransform(FNAffineTransform::scale(factor, factor));
    _updateCentroid();
    _updateWeightedCentroid();
}

void HTPolygon::_rotate(double radians)
{
    _applyTransform(FNAffineTransform::rotation(radians));
    _updateCentroid();
    _updateWeightedCentroid();
}

void HTPolygon::_translate(FNPoint offset)
{
    _applyTransform(FNAffineTransform::translation(offset.x, offset.y));
    _updateCentroid();
    _updateWeightedCentroid();
}

void HTPolygon::_flipHorizontally()
{
    _applyTransform(FNAffineTransform::scale(-1, 1));
    // Mirroring reverses the direction of the arc, so the list is turned round to match
    // _sortPoints again. The thumb then sits at the other end, which is why the weights are
    // rebuilt too.
    std::reverse(mutablePoints_.begin(), mutablePoints_.end());
    _updateProperties();
}

bool HTPolygon::_isLeftHanded() const
{
    if (mutablePoints_.size() != 5)
        return false;
    auto squared = [this](std::size_t a, std::size_t b) {
        const double dx = mutablePoints_[b].x - mutablePoints_[a].x, dy = mutablePoints_[b].y - mutablePoints_[a].y;
        return dx * dx + dy * dy;
    };
    // The wider end gap marks the thumb: squared gaps of 2500 and 8100 put it last, a left hand.
    // Equal gaps count as right-handed.
    return squared(0, 1) < squared(3, 4);
}

std::size_t HTPolygon::_thumbIndex() const
{
    return _isLeftHanded() ? mutablePoints_.size() - 1 : 0;
}

double HTPolygon::_baseOrientation() const
{
    if (mutablePoints_.size() < 2)
        return 0;
    return std::atan2(mutablePoints_.back().y - mutablePoints_.front().y,
                      mutablePoints_.back().x - mutablePoints_.front().x);
}

double HTPolygon::_meanFingertipRowAngle() const
{
    std::size_t first = 0;
    switch (mutablePoints_.size()) {
    case 5:
        // Skips the thumb, leaving the four fingertips as F[0] to F[3].
        first = _isLeftHanded() ? 0 : 1;
        break;
    case 4:
        break;
    case 3:
        return _baseOrientation();
    default:
        return 0;
    }
    const FNPoint* F = &mutablePoints_[first];
    const double a1 = angleBetween(F[0], F[3]), a2 = angleBetween(F[0], F[2]), a3 = angleBetween(F[1], F[3]);
    // Averages the directions as unit vectors, the outermost pair counting twice. Plain averaging
    // would fail at the wrap: 179 and -179 degrees would give 0 instead of 180.
    return std::atan2(2 * std::sin(a1) + std::sin(a2) + std::sin(a3), 2 * std::cos(a1) + std::cos(a2) + std::cos(a3));
}

// Weighted distances, but from the unweighted centroid: a thumb at 100 and four fingers at 80 give
// (50 + 320) / 4.5, about 82.2.
double HTPolygon::_meanRadius() const
{
    double sum = 0, weights = 0;
    for (std::size_t index = 0; index < mutablePoints_.size(); ++index) {
        const double w = index < weights_.size() ? weights_[index] : 0;
        sum += w * distance(mutablePoints_[index], centroid_);
        weights += w;
    }
    return sum == 0 || weights == 0 ? 0 : sum / weights;
}

std::string HTPolygon::description() const
{
    std::string points = "(";
    for (std::size_t index = 0; index < mutablePoints_.size(); ++index)
        points += (index ? ", " : "") + FNFormat("(%f, %f)", mutablePoints_[index].x, mutablePoints_[index].y);
    points += ")";
    return FNFormat("<%@:%p points=%@ leftHanded=%@ thumbIndex: %lu>", className(), static_cast<const void*>(this),
                    points, _isLeftHanded() ? "YES" : "NO", static_cast<unsigned long>(_thumbIndex()));
}
