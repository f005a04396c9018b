#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PWGestureRecognizer;
class PWTouch;
class PWView;
class SHSDisplay;

// The scene server's system gesture layer: a recognizer added to a display sees that display's
// touches ahead of the applications until it is removed. Adding one twice keeps it once. Main
// thread.
class SHSystemGestureManager : public FNObject {
public:
    static std::shared_ptr<SHSystemGestureManager> sharedInstance();

    void addGestureRecognizerToDisplay(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                       const std::shared_ptr<SHSDisplay>& display);
    void removeGestureRecognizerFromDisplay(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                            const std::shared_ptr<SHSDisplay>& display);
    // In the order they were added.
    std::vector<std::shared_ptr<PWGestureRecognizer>> gestureRecognizersForDisplay(
        const std::shared_ptr<SHSDisplay>& display) const;

private:
    std::map<const SHSDisplay*, std::vector<std::shared_ptr<PWGestureRecognizer>>> recognizers_;
};

// Where a touch of a recognizer on the gesture layer is, or was at the delivery before, in the
// view's space (the window's for none).
FNPoint SHSystemGestureLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                              const std::shared_ptr<PWTouch>& touch, const PWView* view);
// Where the recognizer's fingers are (their centroid) in the view's space.
FNPoint SHSystemGestureLocationInView(const std::shared_ptr<PWGestureRecognizer>& recognizer, const PWView* view);
FNPoint SHSystemGesturePreviousLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                      const std::shared_ptr<PWTouch>& touch, const PWView* view);
