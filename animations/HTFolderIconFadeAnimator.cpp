/*
 * Fades the inner folder's content view through the base class and brackets the fade with the
 * inner controller's own willAnimate and didAnimate calls.
 */
#include "animations/HTFolderIconFadeAnimator.h"

#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"

// The base reads contentView() before innerController is moved, since bases are initialized ahead
// of members.
HTFolderIconFadeAnimator::HTFolderIconFadeAnimator(std::shared_ptr<HTFolderController> folderController,
                                                   std::shared_ptr<HTFolderController> innerController)
    : HTIconFadeAnimator(std::move(folderController), innerController->contentView()),
      innerFolderController_(std::move(innerController))
{
}

void HTFolderIconFadeAnimator::_prepareAnimation()
{
    HTIconFadeAnimator::_prepareAnimation();
    innerFolderController_->willAnimateWithSettings(settings());
}

void HTFolderIconFadeAnimator::_cleanupAnimation()
{
    innerFolderController_->didAnimate();
    HTIconFadeAnimator::_cleanupAnimation();
}
