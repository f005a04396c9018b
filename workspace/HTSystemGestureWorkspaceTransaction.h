#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>
#include <string>

class PWGestureRecognizer;

// The base of the main-display transactions a system gesture drives: it tracks its recognizer,
// hides the applications' keyboards while the gesture moves more than one application, and ends
// when the gesture finishes with a completion type (1 completes the gesture, anything else
// abandons it).
class HTSystemGestureWorkspaceTransaction : public HTMainWorkspaceTransaction {
public:
    explicit HTSystemGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<PWGestureRecognizer>& gestureRecognizer() const { return gestureRecognizer_; }
    void setGestureRecognizer(std::shared_ptr<PWGestureRecognizer> recognizer)
    {
        gestureRecognizer_ = std::move(recognizer);
    }
    int completionType() const { return completionType_; }
    void finishWithCompletionType(int completionType);
    // "<class>-<address>".
    const std::string& keyboardSuppressionReason() const;

protected:
    void _begin() override;
    void _didComplete() override;
    virtual void _setupAnimation() {}
    virtual void _beginAnimation() {}
    virtual void _finishWithCompletionType(int completionType) { (void)completionType; }

private:
    int completionType_ = 1;
    mutable std::string keyboardSuppressionReason_;
    std::shared_ptr<PWGestureRecognizer> gestureRecognizer_;
};
