#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <set>

class LYDisplayLink;
class LYMediaTimingFunction;
class LYSpringAnimation;

// An animation that computes its values in its own code: every frame (or every n-th) its applier
// gets the curved progress, and its completion runs once at the end. One shared engine steps every
// running animation from one display link, which exists only while something runs. Main thread.
class HTClientSideAnimation : public FNObject {
public:
    using Applier = std::function<void(float progress)>;
    using Completion = std::function<void(bool finished)>;

    HTClientSideAnimation() = default;

    static void animateWithDurationCurveApplierCompletion(double duration, long curve, Applier applier,
                                                          Completion completion);
    static void animateWithDurationTimingFunctionApplierCompletion(double duration,
                                                                   std::shared_ptr<LYMediaTimingFunction> timingFunction,
                                                                   Applier applier, Completion completion);
    // The compositing library's named curve for a toolkit animation curve (0 ease in and out, 1 ease
    // in, 2 ease out, 3 linear); none for any other.
    static std::shared_ptr<LYMediaTimingFunction> _functionWithAnimationCurve(long curve);

    virtual double duration() const { return duration_; }
    // Slowed down by the toolkit's drag coefficient.
    virtual void setDuration(double duration);
    const std::shared_ptr<LYMediaTimingFunction>& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::shared_ptr<LYMediaTimingFunction> function) { timingFunction_ = std::move(function); }
    void setTimingFunctionFromAnimationCurve(long curve) { timingFunction_ = _functionWithAnimationCurve(curve); }
    const Applier& applier() const { return applier_; }
    void setApplier(Applier applier) { applier_ = std::move(applier); }
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    long frameInterval() const { return frameInterval_; }
    // At least 1: the animation wants a step every n-th display frame.
    void setFrameInterval(long interval);
    double elapsedTime() const { return lastFireTime_ - startTime_; }

    void start();
    void stop();
    bool isRunning() const;

    // Steps of the engine.
    void _reset() { startTime_ = lastFireTime_ = 0; }
    void _getEffectiveElapsedTimeFinished(double* elapsed, bool* finished) const;
    virtual float _solveForInput(float input) const;
    void _invokeApplierWithProgress(float progress) const;
    void _invokeCompletionWithFinished(bool finished) const;
    void _setStartTime(double time) { startTime_ = lastFireTime_ = time; }
    double _lastFireTime() const { return lastFireTime_; }
    void _setLastFireTime(double time) { lastFireTime_ = time; }

protected:
    double duration_ = 0;

private:
    std::shared_ptr<LYMediaTimingFunction> timingFunction_;
    Applier applier_;
    Completion completion_;
    long frameInterval_ = 1;
    double startTime_ = 0;
    double lastFireTime_ = 0;
};

// A client-side animation paced by a damped spring from 0 to 1 instead of a curve: its duration is
// the time after which the spring stays within the completion epsilon of 1, and the applier sees
// its overshoot.
class HTSpringClientSideAnimation : public HTClientSideAnimation {
public:
    HTSpringClientSideAnimation();

    // Mass 3, stiffness 1000, damping 500.
    static std::shared_ptr<HTSpringClientSideAnimation> criticallyDampedSpringAnimation();

    float mass() const;
    void setMass(float mass);
    float stiffness() const;
    void setStiffness(float stiffness);
    float damping() const;
    void setDamping(float damping);
    float velocity() const;
    void setVelocity(float velocity);
    double completionEpsilon() const { return completionEpsilon_; }
    void setCompletionEpsilon(double epsilon);

    // HTClientSideAnimation
    double duration() const override;
    void setDuration(double duration) override;
    float _solveForInput(float input) const override;

private:
    void _updateDuration();

    std::shared_ptr<LYSpringAnimation> springAnimation_;
    double completionEpsilon_ = 0.001;
};

// Steps every running client-side animation from one display link on the main run loop.
class _HTClientSideAnimationEngine : public FNObject {
public:
    static std::shared_ptr<_HTClientSideAnimationEngine> sharedEngine();

    void startAnimation(const std::shared_ptr<HTClientSideAnimation>& animation);
    void updateAnimation(const std::shared_ptr<HTClientSideAnimation>& animation);
    void stopAnimation(const std::shared_ptr<HTClientSideAnimation>& animation);
    bool isRunningAnimation(const HTClientSideAnimation* animation) const;
    // The link's frame interval, or 0 while there is no link (nothing runs).
    unsigned displayLinkFrameInterval() const;

private:
    void _updateDisplayLink();
    void _ensureDisplayLink();
    void _tearDownDisplayLink();
    void _onDisplayLink(LYDisplayLink& link);

    std::set<std::shared_ptr<HTClientSideAnimation>> animations_;
    std::set<std::shared_ptr<HTClientSideAnimation>> finishedAnimations_;
    std::shared_ptr<LYDisplayLink> displayLink_;
};
