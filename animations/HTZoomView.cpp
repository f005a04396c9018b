/*
 * Builds the zoom views, switching off user interaction as each is constructed.
 */
#include "animations/HTZoomView.h"

std::shared_ptr<HTZoomView> HTZoomView::_withFrame(const FNRect& frame) { return std::make_shared<HTZoomView>(frame); }

HTZoomView::HTZoomView(const FNRect& frame) : PWView(frame) { setUserInteractionEnabled(false); }
