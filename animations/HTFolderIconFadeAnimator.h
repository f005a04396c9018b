#pragma once

#include "animations/HTIconFadeAnimator.h"

// The fade that opens and closes a folder while reduce motion is on: the opening folder's view is
// the view faded in, and the folder's controller hears of the animation too.
class HTFolderIconFadeAnimator : public HTIconFadeAnimator {
public:
    HTFolderIconFadeAnimator(std::shared_ptr<HTFolderController> folderController,
                             std::shared_ptr<HTFolderController> innerController);

    const std::shared_ptr<HTFolderController>& innerFolderController() const { return innerFolderController_; }

protected:
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    const std::shared_ptr<HTFolderController> innerFolderController_;
};
