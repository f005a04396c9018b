#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PWGestureRecognizer;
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
