#pragma once

#include "animations/HTUIAnimationStepping.h"
#include "compositing/LYAnimationDelegate.h"
#include "foundation/FNObject.h"
#include "groundwork/GWDescriptionProviding.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class GWAnimationSettings;
class LYDisplayLink;
class PWView;

// The key under which a stepper's marker animation sits in each stepped view's layer.
inline constexpr const char* kHTAnimationStepperAnimationKey = "HTAnimationStepper";

// Makes the time-based animations in view subtrees follow a fraction: it freezes each view's
// layer time, moves it to fraction × duration as the owner sets the fraction, and at the end lets
// the animations run out forwards in real time or winds them back to their start. A marker
// animation of the stepper's duration in each view's layer tells it when a view has run out.
// Main thread only.
class HTAnimationStepper : public FNObject,
                           public HTUIAnimationStepping,
                           public LYAnimationDelegate,
                           public GWDescriptionProviding {
public:
    using Completion = std::function<void(bool finished)>;

    explicit HTAnimationStepper(std::shared_ptr<const GWAnimationSettings> settings = nullptr);
    ~HTAnimationStepper() override;

    void startSteppingAnimationsInView(const std::shared_ptr<PWView>& view);
    std::vector<std::shared_ptr<PWView>> views() const { return views_; }
    const std::shared_ptr<const GWAnimationSettings>& animationSettings() const { return animationSettings_; }
    // The effective duration of the settings (0 without).
    double duration() const { return duration_; }

    void finishSteppingForwardToEndWithCompletion(Completion completion);
    void finishSteppingBackwardToStartWithCompletion(Completion completion);
    // Ends stepping for good: normal time again, views and a pending completion dropped.
    void invalidate();
    bool isInvalidated() const { return invalidated_; }

    // HTUIAnimationStepping
    void finishSteppingForwardToEnd() override { finishSteppingForwardToEndWithCompletion(nullptr); }
    void finishSteppingBackwardToStart() override { finishSteppingBackwardToStartWithCompletion(nullptr); }
    bool isStepped() const override { return true; }
    float stepPercentage() const override { return percentage_; }
    void setStepPercentage(float percentage) override;

    // LYAnimationDelegate
    void animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished) override;

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;
    std::string description() const override { return succinctDescription(); }

private:
    void _setStepPercentage(float percentage);
    void _stepBackward();
    void _checkForCompletion();
    void _addFinishedView(const std::shared_ptr<PWView>& view);
    void _dropDisplayLink();
    void _assertCanFinish() const;

    std::shared_ptr<const GWAnimationSettings> animationSettings_;
    std::vector<std::shared_ptr<PWView>> views_;
    std::vector<std::shared_ptr<PWView>> finishedAnimatingViews_;
    std::shared_ptr<LYDisplayLink> displayLink_;
    Completion completion_;
    float percentage_ = 0;
    bool invalidated_ = false;
    bool completed_ = false;
    bool finishingForward_ = false;
    bool finishingBackward_ = false;
    double finishBackwardTimestamp_ = 0;
    double finishBackwardDuration_ = 0;
    float finishBackwardPercentage_ = 0;
    double beganFinishingTimestamp_ = 0;
    double duration_ = 0;
    // The marker each view's layer holds, and the view it stands for (not retained).
    std::map<const LYAnimation*, std::weak_ptr<PWView>> markers_;
};
