#pragma once

#include "toolkit/PWGestureRecognizer.h"

#include <memory>

class PWPreviewInteractionForceLevelClassifier;

// Recognizes fingers held still: it begins once the required fingers have stayed down for the
// minimum duration without straying further than the allowable movement; then every move is a
// change and the lift its end. Lifting or straying before the duration fails it.
class PWLongPressGestureRecognizer : public PWGestureRecognizer {
public:
    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    unsigned numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned count) { touchesRequired_ = count > 0 ? count : 1; }
    // How hard a finger must press, once the duration has passed, before it begins: the force level
    // its classifier must find (a press: the finger may deepen later). No classifier, or level 0,
    // asks for no force.
    const std::shared_ptr<PWPreviewInteractionForceLevelClassifier>& forceLevelClassifier() const { return classifier_; }
    void setForceLevelClassifier(std::shared_ptr<PWPreviewInteractionForceLevelClassifier> classifier) { classifier_ = std::move(classifier); }
    int requiredPreviewForceState() const { return requiredForceState_; }
    void setRequiredPreviewForceState(int state) { requiredForceState_ = state > 0 ? state : 0; }
    // How hard its fingers press now (the firmest of them).
    double currentForce() const;

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override { heldLongEnough_ = false; }

private:
    void beginIfPressed();
    bool isPressedHardEnough() const;

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    unsigned touchesRequired_ = 1;
    std::shared_ptr<PWPreviewInteractionForceLevelClassifier> classifier_;
    int requiredForceState_ = 0;
    bool heldLongEnough_ = false;
    FNPoint start_;
};
