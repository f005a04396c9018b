#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class PWView;

// The shared controller of the system search view shown over the home screen. Search itself does
// not exist yet: its view is empty and it is never visible.
class HTSearchViewController : public FNObject {
public:
    static std::shared_ptr<HTSearchViewController> sharedInstance();
    // Whether the search view shows now.
    static bool isVisible();
    static void setVisibleForTesting(bool visible);
    // Puts the search view away; the completion runs once it is gone.
    void dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion);

    const std::shared_ptr<PWView>& view();

private:
    std::shared_ptr<PWView> view_;
};
