#pragma once

#include <memory>

class PWTouch;

// Fingers a scroll view holds back from the view they went down on for a moment: the window hands
// that view nothing of such a finger until the holder lets it go, and a recognizer that takes it
// meanwhile has nothing to cancel there. Main thread only.
bool PWTouchIsDelayedForView(const std::shared_ptr<PWTouch>& touch);
void PWTouchSetDelayedForView(const std::shared_ptr<PWTouch>& touch, bool delayed);
