#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>

class PWView;

// The search framework's header: the height the pull-down reveals before search shows whole.
inline constexpr double kLMUISearchHeaderHeight = 56;

// The shared host of the system search view over the home screen. The presentation manager drives
// its presentation calls; the search content shows from willBeginPresenting until a presentation
// finishes unpresented or search is dismissed.
class HTSearchViewController : public FNObject {
public:
    static std::shared_ptr<HTSearchViewController> sharedInstance();
    // Whether the search view shows now.
    static bool isVisible();
    bool isFadingOut() const { return fadingOut_; }
    // Puts the search view away; the completion runs once it is gone.
    void dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion);

    // 1 top (the pull-down), 2 or 8 for the search page beside the first page.
    std::uint32_t presentsFromEdge() const { return presentsFromEdge_; }
    void setPresentsFromEdge(std::uint32_t edge) { presentsFromEdge_ = edge; }

    void willBeginPresentingAnimated(bool animated) { willBeginPresentingAnimatedFromSource(animated, 0); }
    void willBeginPresentingAnimatedFromSource(bool animated, long source);
    // From the top edge, a full progress tells the shell search will appear and less than half
    // that it will go, on every update.
    void updatePresentationProgress(float progress);
    void didFinishPresenting(bool presented);
    void willBeginDismissing(bool animated);
    float presentationProgress() const { return presentationProgress_; }

    // While set, the application status bar lays out for search.
    bool needsStatusBarLayoutLayer() const { return needsStatusBarLayoutLayer_; }
    void setNeedsStatusBarLayoutLayer(bool needs);

    const std::shared_ptr<PWView>& view();

private:
    std::shared_ptr<PWView> view_;
    std::uint32_t presentsFromEdge_ = 1;
    float presentationProgress_ = 0;
    bool visible_ = false;
    bool fadingOut_ = false;
    bool needsStatusBarLayoutLayer_ = false;
};
