#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTDisplayItem;
class PWView;
class HTWorkspaceTransitionRequest;

// What every card's content does for the page view that holds it; the page view forwards the
// switcher's presentation and dismissal to it. Operations with a body are optional.
class HTAppSwitcherPageContentView {
public:
    virtual ~HTAppSwitcherPageContentView() = default;

    // The content will not be shown again: it gives up what it hosts and any pending work.
    virtual void invalidate() = 0;
    virtual void setCornerRadius(double radius) = 0;
    virtual double cornerRadius() const = 0;

    virtual void prepareToBecomeVisibleIfNecessary() {}
    virtual void respondToBecomingInvisibleIfNecessary() {}
    virtual void viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>&, bool, double, const std::shared_ptr<HTWorkspaceTransitionRequest>&)
    {
    }
    virtual void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>&, bool, double, const std::shared_ptr<HTWorkspaceTransitionRequest>&)
    {
    }
    virtual void updateTransitionProgress(double) {}
    virtual void interactionDidEnd(bool) {}
    virtual void transitionDidEndForPresentation(bool, bool) {}
    // Live contents show the application's own scene: leaving the switcher into one needs no
    // crossfade.
    virtual bool showsLiveContent() const { return false; }
};

// Whether the view is a page content that shows its application live.
inline bool HTAppSwitcherPageContentIsLive(const std::shared_ptr<PWView>& view)
{
    auto content = std::dynamic_pointer_cast<HTAppSwitcherPageContentView>(view);
    return content && content->showsLiveContent();
}

// The content of a main switcher's card, which also turns with the interface.
class HTMainAppSwitcherPageContentView : public HTAppSwitcherPageContentView {
public:
    virtual void setOrientation(int orientation) = 0;
    virtual int orientation() const = 0;
    virtual void simplifyForMotion() {}
    virtual void unsimplifyAfterMotion() {}
};
