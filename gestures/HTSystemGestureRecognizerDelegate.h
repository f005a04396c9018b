#pragma once

#include "toolkit/PWGestureRecognizer.h"

#include <memory>

class PWView;

// The delegate of a system gesture's recognizer: it also names the view in which the gesture's
// locations are measured (none: the screen's).
class HTSystemGestureRecognizerDelegate : public PWGestureRecognizerDelegate {
public:
    virtual std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) = 0;
};
