/*
 * Turns a stream of touches into a one-dimensional gesture. Each update first tries to match the
 * tracked fingers to a template, then feeds them to the transform analyzer and adds the subclass's
 * increment to the cumulative motion. Once matched, the gesture begins when motion and fingers
 * have gone far enough and the subclass agrees; it then reports changes until too few fingers are
 * left. The pan and pinch subclasses supply the increment and the extra test for beginning, and
 * the concrete gestures below them supply templates, sense, distance and log category. All
 * per-gesture state is cleared in reset.
 */
#include "gestures/HTTouchTemplateGestureRecognizer.h"

#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"
#include "groundwork/GWCommon.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The counters are compared with > after being raised, so ten failures are tolerated and the
// eleventh fails the recognizer.
constexpr unsigned long kMaxFailedAttempts = 10;

void writeToGestureLog(const char* category, const std::string& line)
{
    auto logger = HTSystemGestureLogger::sharedInstance();
    if (logger->level() > 2)
        logger->logForCategory(category, line);
}

std::string describePoints(const std::vector<FNPoint>& points)
{
    std::string text = "(";
    for (const FNPoint& point : points)
        text += FNFormat("%s{%g, %g}", text.size() > 1 ? ", " : "", point.x, point.y);
    return text + ")";
}

} // namespace

HTTouchTemplateGestureRecognizer::HTTouchTemplateGestureRecognizer()
    : analyzer_(std::make_shared<PWGestureRecognizerTransformAnalyzer>())
{
}

bool HTTouchTemplateGestureRecognizer::loggingEnabled()
{
    return HTSystemGestureLogger::sharedInstance()->level() >= 0;
}

// The sign of the motion is kept: -20 of 50 gives -0.4. The zero test prevents a division by zero
// for a class that keeps the default distance.
float HTTouchTemplateGestureRecognizer::cumulativePercentage() const
{
    if (state() == State::Possible || animationDistance() == 0)
        return 0;
    return cumulativeMotion_ / animationDistance();
}

int HTTouchTemplateGestureRecognizer::projectedCompletionTypeForInterval(double interval) const
{
    return projectedCompletionType(animationDistance(), cumulativeMotion_, smoothedIncrementalMotion_,
                                   cumulativeMotionEnvelope_, requiredDirectionality_, interval);
}

int HTTouchTemplateGestureRecognizer::projectedCompletionType(float animationDistance, float cumulativeMotion,
                                                              float smoothedIncrementalMotion,
                                                              float cumulativeMotionEnvelope,
                                                              int requiredDirectionality, double interval)
{
    // The speed is per update, so the interval is turned into steps of 0.016. With distance 50,
    // motion and envelope -20, speed -3 and interval 0.08, p is -20 + 5 * -3 = -35: past 25, past
    // 18, same sign, and so complete if negative motion is accepted.
    const double p = cumulativeMotion + interval / 0.016 * smoothedIncrementalMotion;
    const bool complete = std::fabs(p) > 0.5 * animationDistance && std::fabs(p) > 0.9 * std::fabs(cumulativeMotionEnvelope) &&
                          p * cumulativeMotion >= 0 && directionallyAccepts(requiredDirectionality, static_cast<float>(p));
    return complete ? 1 : -1;
}

bool HTTouchTemplateGestureRecognizer::directionallyAccepts(int directionality, float motion)
{
    // Zero motion passes in either sense.
    if (directionality == 1)
        return motion >= 0;
    if (directionality == -1)
        return motion <= 0;
    return true;
}

// The base test looks at the sign of the motion alone. The pan and pinch overrides call it first
// and then ask which component dominates.
bool HTTouchTemplateGestureRecognizer::hasSignificantMotionToBegin() const
{
    if (_directionallyAcceptMotion(cumulativeMotion_))
        return true;
    log("hasSignificantMotionToBegin is NO because it hasn't been directionally accepted for required direction: %d "
        "cumulativeMotion: %f",
        requiredDirectionality_, cumulativeMotion_);
    return false;
}

// Filters the recognizer's touches by pointer identity, so late fingers affect neither the polygon
// nor the analyzer.
PWTouchSet HTTouchTemplateGestureRecognizer::trackedTouches() const
{
    PWTouchSet tracked;
    for (const auto& touch : touches())
        if (std::find(ignoredTouches_.begin(), ignoredTouches_.end(), touch.get()) == ignoredTouches_.end())
            tracked.push_back(touch);
    return tracked;
}

std::shared_ptr<HTPolygon> HTTouchTemplateGestureRecognizer::_polygonForTouches(const PWTouchSet& touches) const
{
    // No tracked touches means no polygon; the motion step then takes an increment of 0 and cannot
    // begin the gesture.
    if (touches.empty())
        return nullptr;
    std::vector<FNPoint> points;
    for (const auto& touch : touches)
        points.push_back(touch->locationInView(nullptr));
    return std::make_shared<HTPolygon>(points);
}

void HTTouchTemplateGestureRecognizer::touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&)
{
    trackingTouchCount_ += touches.size();
    if (matchedTemplate_) {
        log("%s - Got another touch but we're already matching, so ignore this one", __func__);
        for (const auto& touch : touches) {
            // Takes back what was added above, so the count covers only fingers of this gesture.
            // The pointer is remembered so that lifting the finger later does not lower the count
            // either.
            --trackingTouchCount_;
            ignoredTouches_.push_back(touch.get());
        }
        return;
    }
    _updateForTouchesBeganOrMoved();
}

void HTTouchTemplateGestureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    _updateForTouchesBeganOrMoved();
}

void HTTouchTemplateGestureRecognizer::touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&)
{
    _updateForTouchesCancelledOrEnded(touches);
}

void HTTouchTemplateGestureRecognizer::touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&)
{
    _updateForTouchesCancelledOrEnded(touches);
}

void HTTouchTemplateGestureRecognizer::_updateForTouchesBeganOrMoved()
{
    const PWTouchSet touches = trackedTouches();
    const auto polygon = _polygonForTouches(touches);
    if (state() == State::Possible && !matchedTemplate_ && polygon)
        _attemptTemplateMatchWithTouchesPolygon(touches, *polygon);
    // The match attempt just made may have failed the recognizer, in which case no motion may be
    // added.
    if (state() == State::Failed)
        return;
    _computeGestureMotionWithTouchesPolygon(touches, polygon.get());
}

void HTTouchTemplateGestureRecognizer::_attemptTemplateMatchWithTouchesPolygon(const PWTouchSet& touches,
                                                                                const HTPolygon& polygon)
{
    log("%s - candidate: %s from points: %s", __func__, polygon.description(), describePoints(polygon.points()));
    bool attempted = false;
    std::shared_ptr<HTTouchTemplate> matched;
    for (const auto& touchTemplate : templates_) {
        // Only equal counts are compared, so the result here is match or noMatch. The first match
        // ends the search, which makes the order of the templates matter.
        if (touchTemplate->pointCount() != polygon.pointCount())
            continue;
        attempted = true;
        const auto result = touchTemplate->matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
            polygon, HTTouchTemplateMatchTransformAll, 1.0f);
        log("%s - result: %s template: %s", __func__, HTStringForTouchTemplateMatchState(result).value_or("?"),
            touchTemplate->description());
        if (result == HTTouchTemplateMatchStateMatch) {
            matched = touchTemplate;
            break;
        }
    }
    log("%s - attemptedTemplateMatch: %s # of attempts so far: %lu", __func__, attempted ? "YES" : "NO",
        failedRecognitionAttempts_);
    if (matched) {
        matchedTemplate_ = matched;
        matchedPolygon_ = std::make_shared<HTPolygon>(polygon.points());
        // Start positions are taken at the match, not at touch down; the commit test measures each
        // finger's travel from here.
        for (const auto& touch : touches)
            initialTouchPointMap_[touch.get()] = touch->locationInView(nullptr);
        // Clearing the count gives the motion stage its own ten refusals.
        failedRecognitionAttempts_ = 0;
        return;
    }
    // Each update without a match counts, also one where no template has this many points.
    if (++failedRecognitionAttempts_ > kMaxFailedAttempts)
        _failMeForReason(FNFormat("%s - >%d attempts and still no template matches", __func__,
                                  static_cast<int>(kMaxFailedAttempts)));
}

void HTTouchTemplateGestureRecognizer::_computeGestureMotionWithTouchesPolygon(const PWTouchSet& touches,
                                                                                const HTPolygon* polygon)
{
    // The analyzer must run before the increment is asked for, because the pinch subclass reads
    // the smoothed values this call updates. It also runs before any template has matched, so
    // smoothing and motion already build up then.
    const auto info = analyzer_->analyzeTouches(touches);
    const float inc = polygon ? incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(*polygon, *info) : 0;
    const float distance = animationDistance();
    // Keeps the motion within the animation distance either way. The distance must not be
    // negative, or the bounds of the clamp would be reversed.
    cumulativeMotion_ = std::clamp(cumulativeMotion_ + inc, -distance, distance);
    // Speeding up is followed faster than slowing down: from 2, an increment of 10 gives 0.7 * 10
    // + 0.3 * 2 = 7.6, and a following 0 still leaves 0.7 * 7.6 = 5.32.
    const float gain = std::fabs(inc) > std::fabs(smoothedIncrementalMotion_) ? 0.7f : 0.3f;
    smoothedIncrementalMotion_ = gain * inc + (1 - gain) * smoothedIncrementalMotion_;
    // The envelope holds the furthest motion on the current side of zero. Falling from 30 to 25
    // leaves it at 30, while crossing to -2 sets it to -2. The projection uses it to notice a
    // gesture being pulled back.
    if (std::fabs(cumulativeMotion_) > std::fabs(cumulativeMotionEnvelope_) ||
        cumulativeMotion_ * cumulativeMotionEnvelope_ < 0)
        cumulativeMotionEnvelope_ = cumulativeMotion_;

    if (state() != State::Possible) {
        // The owner follows the progress through the changes.
        if (state() == State::Began || state() == State::Changed)
            _setState(State::Changed);
        return;
    }
    if (!matchedTemplate_ || !polygon)
        return;
    // Four fingers need 5, five need 4, and one or two need the cap of 10. A polygon is built only
    // from at least one touch, so the divisor is not zero.
    const double commitDistance = std::min(20.0 / static_cast<double>(polygon->pointCount()), 10.0);
    bool accepted = std::fabs(cumulativeMotion_) >= commitDistance;
    // Every finger with a known start must have travelled the distance itself; a single resting
    // finger holds the gesture back even when the total is large enough.
    for (const auto& touch : touches) {
        const auto initial = initialTouchPointMap_.find(touch.get());
        if (initial == initialTouchPointMap_.end())
            continue;
        const FNPoint now = touch->locationInView(nullptr);
        if (std::hypot(now.x - initial->second.x, now.y - initial->second.y) < commitDistance)
            accepted = false;
    }
    log("motionAccepted: %s, _cumulativeMotion: %f commitDistance: %f", accepted ? "YES" : "NO", cumulativeMotion_,
        commitDistance);
    if (!accepted)
        return;
    if (hasSignificantMotionToBegin()) {
        _setState(State::Began);
        // Progress counts from the point of beginning. Without this, a slide of 5 over a distance
        // of 50 would start at a tenth instead of 0.
        cumulativeMotion_ = 0;
    } else if (++failedRecognitionAttempts_ > kMaxFailedAttempts) {
        _failMeForReason("Have enough motion, but the subclass doesn't agree'");
    }
}

void HTTouchTemplateGestureRecognizer::_updateForTouchesCancelledOrEnded(const PWTouchSet& touches)
{
    unsigned long ending = 0;
    // Late fingers are dropped from the ignored list as they lift and are not counted as ending.
    for (const auto& touch : touches) {
        const auto ignored = std::find(ignoredTouches_.begin(), ignoredTouches_.end(), touch.get());
        if (ignored == ignoredTouches_.end())
            ++ending;
        else
            ignoredTouches_.erase(ignored);
    }
    if (ending == 0)
        return;
    // The count is still the one before this lift. With five fingers, lifting one at a time goes
    // on at 5, 4 and 3, and the lift that finds 2 ends the gesture; lifting all at once ends it
    // directly.
    if (trackingTouchCount_ < 3 || trackingTouchCount_ == ending) {
        if (state() == State::Began || state() == State::Changed)
            _setState(State::Ended);
        else if (state() == State::Possible)
            _failMeForReason(FNFormat("%s - hadn't recognized yet and we were tracking this touch", __func__));
    }
    // The count is unsigned, so the smaller value is subtracted to keep it from wrapping below
    // zero.
    trackingTouchCount_ -= std::min(ending, trackingTouchCount_);
}

void HTTouchTemplateGestureRecognizer::_failMeForReason(const std::string& reason)
{
    log("Failed: %s", reason);
    _setState(State::Failed);
}

// The state is passed on even when it is the same, since a repeated Changed is how progress
// reaches the owner. Only the logging and the sequence mark depend on a real change.
void HTTouchTemplateGestureRecognizer::_setState(State state)
{
    if (state != this->state()) {
        log("Recognizer changing state to %s", HTStringForGestureRecognizerState(static_cast<long>(state)));
        if (state == State::Began) {
            recognitionBegan_ = true;
            log("Beginning gesture recognition sequence number %lu", sequenceNumber_);
        }
    }
    setState(state);
}

void HTTouchTemplateGestureRecognizer::reset()
{
    _reset();
    PWGestureRecognizer::reset();
}

void HTTouchTemplateGestureRecognizer::_reset()
{
    // The sequence number rises only after a gesture that began, so failed attempts do not use up
    // numbers. Templates, required direction and weights are settings and outlast the reset.
    if (recognitionBegan_) {
        log("Ending gesture recognition sequence %lu", sequenceNumber_);
        recognitionBegan_ = false;
        ++sequenceNumber_;
    }
    failedRecognitionAttempts_ = 0;
    matchedTemplate_ = nullptr;
    matchedPolygon_ = nullptr;
    analyzer_->reset();
    initialTouchPointMap_.clear();
    ignoredTouches_.clear();
    trackingTouchCount_ = 0;
    cumulativeMotion_ = 0;
    cumulativeMotionEnvelope_ = 0;
    smoothedIncrementalMotion_ = 0;
}

HTTouchTemplatePanGestureRecognizer::HTTouchTemplatePanGestureRecognizer()
{
    // These weights tilt the choice of the dominant component towards translation: a movement of 1
    // against a spread of 5 weighs 4 to 2.5, a ratio of 1.6, and still counts as translation.
    transformAnalyzer()->setTranslationWeight(4.0f);
    transformAnalyzer()->setPinchingWeight(0.5f);
    transformAnalyzer()->setRotationWeight(0.5f);
}

std::vector<std::shared_ptr<HTTouchTemplate>> HTTouchTemplatePanGestureRecognizer::defaultTemplates()
{
    return {
        std::make_shared<HTTouchTemplate>(std::vector<FNPoint>{{200, 750}, {300, 750}, {400, 750}, {500, 750}}),
        std::make_shared<HTTouchTemplate>(std::vector<FNPoint>{{0, 268}, {80, 81}, {189, 0}, {318, 8}}),
        std::make_shared<HTTouchTemplate>(std::vector<FNPoint>{{0, 268}, {80, 81}, {189, 0}, {318, 8}, {452, 111}}),
    };
}

// Turns a vector about the origin by quarter or half turns: {0, 10} becomes {10, 0} for 3, {-10,
// 0} for 4 and {0, -10} for 2. Other values leave it as it is.
FNPoint HTTouchTemplatePanGestureRecognizer::_convertPortraitPointToOrientation(FNPoint point, int orientation)
{
    switch (orientation) {
    case 2:
        return {-point.x, -point.y};
    case 3:
        return {point.y, -point.x};
    case 4:
        return {-point.y, point.x};
    default:
        return point;
    }
}

double HTTouchTemplatePanGestureRecognizer::_arcCenter() const
{
    return horizontal_ ? 0 : std::numbers::pi / 2;
}

// The full width of the cone, half of it on each side of the axis: 45 degrees for horizontal, 60
// for vertical. With both flags the whole circle is open, and motion is projected on the
// horizontal axis.
double HTTouchTemplatePanGestureRecognizer::_arcSize() const
{
    if (horizontal_ && vertical_)
        return 2 * std::numbers::pi;
    return horizontal_ ? std::numbers::pi / 2 : 2 * std::numbers::pi / 3;
}

// Tests the axis, not the sense, which the base class checks. It uses the smoothed translation,
// and an exact diagonal fails. For vertical panning this is stricter than the cone: movement 50
// degrees off the axis adds motion but does not let the gesture begin.
bool HTTouchTemplatePanGestureRecognizer::_directionallyAcceptMotion() const
{
    if (horizontal_ && vertical_)
        return true;
    const FNPoint v = _convertPortraitPointToOrientation(transformAnalyzer()->smoothedInfo()->translation(),
                                                         HTSwitchAppGestureCurrentOrientation());
    return horizontal_ ? std::fabs(v.y) < std::fabs(v.x) : std::fabs(v.x) < std::fabs(v.y);
}

bool HTTouchTemplatePanGestureRecognizer::hasSignificantMotionToBegin() const
{
    if (!HTTouchTemplateGestureRecognizer::hasSignificantMotionToBegin())
        return false;
    const int dominant = transformAnalyzer()->dominantComponent();
    const bool axis = _directionallyAcceptMotion();
    if (dominant == PWGestureRecognizerTransformAnalyzer::Translation && axis)
        return true;
    log("hasSignificantMotionToBegin is NO because the dominantComponent is %d, expecting translation, "
        "directionallyAcceptedMotion: %s",
        dominant, axis ? "YES" : "NO");
    return false;
}

float HTTouchTemplatePanGestureRecognizer::incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
    const HTPolygon&, const PWGestureRecognizerTransformAnalyzerInfo& info) const
{
    const FNPoint t = info.translation();
    // A zero vector has no direction, and atan2 would report it as angle 0, along the horizontal
    // axis.
    if (GWFloatIsZero(std::hypot(t.x, t.y)))
        return 0;
    const FNPoint v = _convertPortraitPointToOrientation(t, HTSwitchAppGestureCurrentOrientation());
    const double center = _arcCenter();
    const double c = std::cos(std::atan2(v.y, v.x) - center);
    const double limit = std::cos(_arcSize() / 2);
    // Both ends of the axis count, the far one with a negative result. For vertical panning {3, 4}
    // has cosine 0.8, above the limit of 0.5, and gives 4; {10, 1} has about 0.1 and gives 0.
    if (c > limit || c < -limit)
        return static_cast<float>(v.x * std::cos(center) + v.y * std::sin(center));
    return 0;
}

HTTouchTemplatePinchGestureRecognizer::HTTouchTemplatePinchGestureRecognizer()
{
    transformAnalyzer()->setTranslationWeight(0.5f);
    transformAnalyzer()->setPinchingWeight(4.0f);
    transformAnalyzer()->setRotationWeight(0.5f);
}

bool HTTouchTemplatePinchGestureRecognizer::hasSignificantMotionToBegin() const
{
    if (!HTTouchTemplateGestureRecognizer::hasSignificantMotionToBegin())
        return false;
    const int dominant = transformAnalyzer()->dominantComponent();
    if (dominant == PWGestureRecognizerTransformAnalyzer::Pinching)
        return true;
    log("hasSignificantMotionToBegin is NO because the dominantComponent is %d, expecting scale", dominant);
    return false;
}

double HTTouchTemplatePinchGestureRecognizer::_computeNonlinearSpeedGain(double smoothedScale)
{
    // The gain starts from 1 at the threshold, so there is no jump: 4 gives about 1.07. Closing in
    // has a negative scale and keeps a gain of 1.
    return smoothedScale > 2 ? std::pow(smoothedScale * 0.5, 0.1) : 1;
}

double HTTouchTemplatePinchGestureRecognizer::_computeHandSizeCompensationGain(double spread)
{
    // Smaller hands get more motion for the same finger travel: a spread of 125 doubles it, 500
    // leaves it, 2000 halves it. The test avoids dividing by zero when all points coincide.
    return spread > 0 ? std::sqrt(500 / spread) : 1;
}

float HTTouchTemplatePinchGestureRecognizer::incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
    const HTPolygon& candidate, const PWGestureRecognizerTransformAnalyzerInfo& info) const
{
    const auto& smoothed = *transformAnalyzer()->smoothedInfo();
    const double s = smoothed.scale();
    // A hand that mostly travels adds nothing: with a smoothed scale of -5, a smoothed movement
    // above 9 is refused. The smoothed values decide this and the speed gain, while the increment
    // itself comes from the raw scale.
    if (smoothed.translationMagnitude() > std::fabs(1.8 * s))
        return 0;
    return static_cast<float>(info.scale() * _computeNonlinearSpeedGain(s) *
                              _computeHandSizeCompensationGain(candidate.distanceOfFarthestPointFromCentroid()));
}

HTScrunchSystemGestureRecognizer::HTScrunchSystemGestureRecognizer()
{
    // Fingers closing in give a negative scale, so only negative motion may begin or complete this
    // gesture.
    setRequiredDirectionality(-1);
    setTemplates({
        std::make_shared<HTTouchTemplate>(std::vector<FNPoint>{{276, 313}, {644, 278}, {511, 207}, {112, 879}}),
        std::make_shared<HTTouchTemplate>(std::vector<FNPoint>{{606, 804}, {498, 431}, {214, 364}, {347, 328}}),
        std::make_shared<HTTouchTemplate>(std::vector<FNPoint>{{0, 368}, {80, 81}, {189, 0}, {318, 8}, {452, 111}}),
        std::make_shared<HTTouchTemplate>(
            std::vector<FNPoint>{{568, 484}, {630, 853}, {129, 543}, {200, 868}, {355, 412}}),
        std::make_shared<HTTouchTemplate>(
            std::vector<FNPoint>{{142, 820}, {728, 329}, {320, 269}, {716, 532}, {565, 203}}),
        std::make_shared<HTTouchTemplate>(
            std::vector<FNPoint>{{388, 368}, {587, 346}, {149, 842}, {668, 497}, {487, 301}}),
    });
}

void HTScrunchSystemGestureRecognizer::_log(const std::string& line) const
{
    writeToGestureLog("HTScrunchSystemGestureLog", line);
}

HTSwitcherSlideUpSystemGestureRecognizer::HTSwitcherSlideUpSystemGestureRecognizer()
{
    // Vertical motion is the y component after conversion to the orientation, so -1 asks for
    // movement towards smaller y.
    setRequiredDirectionality(-1);
    setRecognizesVerticalPanning(true);
    setTemplates(defaultTemplates());
}

void HTSwitcherSlideUpSystemGestureRecognizer::_log(const std::string& line) const
{
    writeToGestureLog("HTAppSwitcherSystemGestureLog", line);
}

HTSwitchAppSystemGestureRecognizer::HTSwitchAppSystemGestureRecognizer()
{
    // No required direction is set, so it stays 0 and both senses are accepted.
    setRecognizesHorizontalPanning(true);
    setTemplates(defaultTemplates());
}

float HTSwitchAppSystemGestureRecognizer::animationDistance() const
{
    const FNRect bounds = PWScreen::mainScreen()->bounds();
    const int orientation = HTSwitchAppGestureCurrentOrientation();
    // In orientations 3 and 4 the height of the bounds is the side swiped along. For bounds of 768
    // by 1024 the distance is 944 there and 688 otherwise. The floor of 0 keeps the range valid
    // for the clamp in the motion step.
    const double side = orientation == 3 || orientation == 4 ? bounds.size.height : bounds.size.width;
    return static_cast<float>(std::max(side - 80, 0.0));
}

void HTSwitchAppSystemGestureRecognizer::_log(const std::string& line) const
{
    writeToGestureLog("HTSwitchAppSystemGestureLog", line);
}
