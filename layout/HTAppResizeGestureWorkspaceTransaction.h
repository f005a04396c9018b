#pragma once

#include "workspace/HTSystemGestureWorkspaceTransaction.h"

#include <memory>

class HTMainDisplaySceneLayoutViewController;

// The transaction a divider drag runs: it lasts as long as the drag and ends when the finger
// lifts or the drag is cancelled. Main thread.
class HTAppResizeGestureWorkspaceTransaction : public HTSystemGestureWorkspaceTransaction {
public:
    HTAppResizeGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                           const std::shared_ptr<HTMainDisplaySceneLayoutViewController>& layoutViewController);

    std::shared_ptr<HTMainDisplaySceneLayoutViewController> layoutViewController() const { return layoutViewController_.lock(); }

    // HTSystemGestureWorkspaceTransaction
    void systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

protected:
    void _begin() override;
    void _finishWithCompletionType(int completionType) override;

private:
    std::weak_ptr<HTMainDisplaySceneLayoutViewController> layoutViewController_;
};
