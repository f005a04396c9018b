/*
 * Lets the base class handle each touch first, then posts the matching block to the main queue, so
 * the block runs after touch handling has returned.
 */
#include "bulletins/HTBannerTapGestureRecognizer.h"

#include "foundation/FNQueue.h"

void HTBannerTapGestureRecognizer::_sendLater(const Block& block)
{
    if (!block)
        return;
    std::weak_ptr<HTBannerTapGestureRecognizer> weak =
        std::static_pointer_cast<HTBannerTapGestureRecognizer>(shared_from_this());
    // The closure holds its own copy of the block, so setting another one later does not change a
    // send already queued.
    FNQueue::main()->async([weak, block] {
        if (auto strong = weak.lock())
            block(strong);
    });
}

void HTBannerTapGestureRecognizer::touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event)
{
    PWTapGestureRecognizer::touchesBegan(touches, event);
    _sendLater(touchesBeganBlock_);
}

void HTBannerTapGestureRecognizer::touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event)
{
    PWTapGestureRecognizer::touchesEnded(touches, event);
    _sendLater(touchesEndedBlock_);
}
