/*
 * Carries the flags, blocks and touch point of one transition between the code that fills them in
 * and the code that runs them. Setters take blocks by value and move them in; getters lend
 * references that stay tied to this object. Nothing here runs a block, clears it after use or
 * checks that the flags agree, so order and single use are up to the caller.
 */
#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <string>

// The notification-centre controller's own record of one presentation or dismissal that was asked
// for: which way, whether a finger drives it, and the blocks to run around it. No behaviour.
class _HTNotificationCenterTransitionContext : public FNObject {
public:
    using Block = std::function<void()>;
    using BoolBlock = std::function<void(bool)>;

    bool isPresenting() const { return presenting_; }
    void setPresenting(bool presenting) { presenting_ = presenting; }
    bool isInteractive() const { return interactive_; }
    void setInteractive(bool interactive) { interactive_ = interactive; }
    bool isFromCurrentState() const { return fromCurrentState_; }
    void setFromCurrentState(bool fromCurrentState) { fromCurrentState_ = fromCurrentState; }
    // Like the other blocks, this is empty until set, and calling an empty std::function throws,
    // so test it first. The reference follows the member: a later setStepper changes what it
    // refers to.
    const std::function<void(float)>& stepper() const { return stepper_; }
    void setStepper(std::function<void(float)> stepper) { stepper_ = std::move(stepper); }
    const Block& setupPrelude() const { return setupPrelude_; }
    void setSetupPrelude(Block block) { setupPrelude_ = std::move(block); }
    const BoolBlock& setupPostlude() const { return setupPostlude_; }
    void setSetupPostlude(BoolBlock block) { setupPostlude_ = std::move(block); }
    const Block& animationPrelude() const { return animationPrelude_; }
    void setAnimationPrelude(Block block) { animationPrelude_ = std::move(block); }
    const Block& presentationBegunHandler() const { return presentationBegunHandler_; }
    void setPresentationBegunHandler(Block block) { presentationBegunHandler_ = std::move(block); }
    const BoolBlock& animationPostlude() const { return animationPostlude_; }
    void setAnimationPostlude(BoolBlock block) { animationPostlude_ = std::move(block); }
    // Whether this block is set is all that description() reports of it, as hasPendingTransition.
    const Block& pendingTransition() const { return pendingTransition_; }
    void setPendingTransition(Block block) { pendingTransition_ = std::move(block); }
    const BoolBlock& completion() const { return completion_; }
    void setCompletion(BoolBlock block) { completion_ = std::move(block); }
    FNPoint initialTouchLocation() const { return initialTouchLocation_; }
    void setInitialTouchLocation(FNPoint location) { initialTouchLocation_ = location; }

    std::string description() const override;

private:
    // A fresh context therefore describes a non-interactive dismissal until the setters say
    // otherwise.
    bool presenting_ = false;
    bool interactive_ = false;
    bool fromCurrentState_ = false;
    std::function<void(float)> stepper_;
    Block setupPrelude_;
    BoolBlock setupPostlude_;
    Block animationPrelude_;
    Block presentationBegunHandler_;
    BoolBlock animationPostlude_;
    Block pendingTransition_;
    BoolBlock completion_;
    // Value-initialised, so a context whose touch was never set can't be told from one set to that
    // same default point.
    FNPoint initialTouchLocation_{};
};
