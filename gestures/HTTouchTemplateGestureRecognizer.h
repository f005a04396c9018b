#pragma once

#include "foundation/FNFormat.h"
#include "gestures/HTTouchTemplate.h"
#include "gestures/PWGestureRecognizerTransformAnalyzer.h"
#include "toolkit/PWGestureRecognizer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The family of the multi-finger system gestures: counts the fingers it tracks, waits for their
// pose to match one of its templates, then accumulates a one-dimensional motion (what it means is
// the subclass's) and begins once that motion is enough and in the required sense. Owners read
// the progress while the fingers move and the projection at release. Main thread.
class HTTouchTemplateGestureRecognizer : public PWGestureRecognizer {
public:
    HTTouchTemplateGestureRecognizer();

    const std::vector<std::shared_ptr<HTTouchTemplate>>& templates() const { return templates_; }
    void setTemplates(std::vector<std::shared_ptr<HTTouchTemplate>> templates) { templates_ = std::move(templates); }
    virtual float animationDistance() const { return 0; }
    // 1 positive motion only, -1 negative only, anything else either.
    int requiredDirectionality() const { return requiredDirectionality_; }
    void setRequiredDirectionality(int directionality) { requiredDirectionality_ = directionality; }
    const std::shared_ptr<PWGestureRecognizerTransformAnalyzer>& transformAnalyzer() const { return analyzer_; }
    unsigned long sequenceNumber() const { return sequenceNumber_; }
    const std::shared_ptr<HTTouchTemplate>& matchedTemplate() const { return matchedTemplate_; }
    const std::shared_ptr<HTPolygon>& matchedPolygon() const { return matchedPolygon_; }
    unsigned long failedRecognitionAttempts() const { return failedRecognitionAttempts_; }
    unsigned long trackingTouchCount() const { return trackingTouchCount_; }
    float cumulativeMotion() const { return cumulativeMotion_; }
    float cumulativeMotionEnvelope() const { return cumulativeMotionEnvelope_; }
    float smoothedIncrementalMotion() const { return smoothedIncrementalMotion_; }
    bool recognitionBegan() const { return recognitionBegan_; }

    // 0 while possible, else the motion as a share of the animation distance.
    float cumulativePercentage() const;
    // 1 when releasing now would complete the gesture, else -1.
    int projectedCompletionTypeForInterval(double interval) const;
    // The rule behind it: the motion projected over the interval at the smoothed speed completes
    // when past half the distance, not fallen back a tenth from the peak, and in the motion's
    // own and the required sense.
    static int projectedCompletionType(float animationDistance, float cumulativeMotion, float smoothedIncrementalMotion,
                                       float cumulativeMotionEnvelope, int requiredDirectionality, double interval);
    virtual bool hasSignificantMotionToBegin() const;
    virtual float incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
        const HTPolygon& candidate, const PWGestureRecognizerTransformAnalyzerInfo& info) const = 0;

    // Formats only when someone may read it.
    template <typename... Args>
    void log(std::string_view format, const Args&... args) const
    {
        if (loggingEnabled())
            _log(FNFormat(format, args...));
    }

protected:
    virtual void _log(const std::string& line) const = 0;
    bool _directionallyAcceptMotion(float motion) const { return directionallyAccepts(requiredDirectionality_, motion); }
    void _setState(State state);

    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override;

private:
    static bool loggingEnabled();
    static bool directionallyAccepts(int directionality, float motion);
    PWTouchSet trackedTouches() const;
    std::shared_ptr<HTPolygon> _polygonForTouches(const PWTouchSet& touches) const;
    void _attemptTemplateMatchWithTouchesPolygon(const PWTouchSet& touches, const HTPolygon& polygon);
    void _computeGestureMotionWithTouchesPolygon(const PWTouchSet& touches, const HTPolygon* polygon);
    void _updateForTouchesBeganOrMoved();
    void _updateForTouchesCancelledOrEnded(const PWTouchSet& touches);
    void _failMeForReason(const std::string& reason);
    void _reset();

    std::vector<std::shared_ptr<HTTouchTemplate>> templates_;
    int requiredDirectionality_ = 0;
    std::shared_ptr<PWGestureRecognizerTransformAnalyzer> analyzer_;
    unsigned long sequenceNumber_ = 1;
    std::shared_ptr<HTTouchTemplate> matchedTemplate_;
    std::shared_ptr<HTPolygon> matchedPolygon_;
    std::map<const PWTouch*, FNPoint> initialTouchPointMap_;
    // Touches that came after the match: left out of this gesture.
    std::vector<const PWTouch*> ignoredTouches_;
    unsigned long failedRecognitionAttempts_ = 0;
    unsigned long trackingTouchCount_ = 0;
    float cumulativeMotion_ = 0;
    float cumulativeMotionEnvelope_ = 0;
    float smoothedIncrementalMotion_ = 0;
    bool recognitionBegan_ = false;
};

// Motion along an axis: the fingers' mean movement projected on it, within a cone around it.
class HTTouchTemplatePanGestureRecognizer : public HTTouchTemplateGestureRecognizer {
public:
    HTTouchTemplatePanGestureRecognizer();

    static std::vector<std::shared_ptr<HTTouchTemplate>> defaultTemplates();
    bool recognizesHorizontalPanning() const { return horizontal_; }
    void setRecognizesHorizontalPanning(bool flag) { horizontal_ = flag; }
    bool recognizesVerticalPanning() const { return vertical_; }
    void setRecognizesVerticalPanning(bool flag) { vertical_ = flag; }

    bool hasSignificantMotionToBegin() const override;
    float incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
        const HTPolygon& candidate, const PWGestureRecognizerTransformAnalyzerInfo& info) const override;

    static FNPoint _convertPortraitPointToOrientation(FNPoint point, int orientation);

protected:
    void _log(const std::string&) const override {}

private:
    double _arcCenter() const;
    double _arcSize() const;
    bool _directionallyAcceptMotion() const;

    bool horizontal_ = false;
    bool vertical_ = false;
};

// Motion from the fingers spreading (positive) or closing in (negative).
class HTTouchTemplatePinchGestureRecognizer : public HTTouchTemplateGestureRecognizer {
public:
    HTTouchTemplatePinchGestureRecognizer();

    bool hasSignificantMotionToBegin() const override;
    float incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(
        const HTPolygon& candidate, const PWGestureRecognizerTransformAnalyzerInfo& info) const override;

    static double _computeNonlinearSpeedGain(double smoothedScale);
    static double _computeHandSizeCompensationGain(double spread);

protected:
    void _log(const std::string&) const override {}
};

// Four or five fingers closing in: back to the home screen.
class HTScrunchSystemGestureRecognizer : public HTTouchTemplatePinchGestureRecognizer {
public:
    HTScrunchSystemGestureRecognizer();
    float animationDistance() const override { return 350; }

protected:
    void _log(const std::string& line) const override;
};

// Four or five fingers sliding up: the app switcher.
class HTSwitcherSlideUpSystemGestureRecognizer : public HTTouchTemplatePanGestureRecognizer {
public:
    HTSwitcherSlideUpSystemGestureRecognizer();
    float animationDistance() const override { return 50; }

protected:
    void _log(const std::string& line) const override;
};

// Four or five fingers sliding sideways: the previous or next application, over the width of
// the screen as the switch sees it.
class HTSwitchAppSystemGestureRecognizer : public HTTouchTemplatePanGestureRecognizer {
public:
    HTSwitchAppSystemGestureRecognizer();
    float animationDistance() const override;

protected:
    void _log(const std::string& line) const override;
};
