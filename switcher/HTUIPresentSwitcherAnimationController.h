#pragma once

#include "animations/HTUIMainScreenAnimationController.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"

#include <functional>
#include <memory>

// Brings the main switcher on screen: it shows the switcher's element, clears away the surfaces
// over it and hands the animation to the switcher, driven by a finger or run as a whole.
class HTUIPresentSwitcherAnimationController : public HTUIMainScreenAnimationController {
public:
    HTUIPresentSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request, bool interactive);

    bool isInteractive() const { return interactive_; }
    bool canTransitionWithTranslation() const;
    void setTransitionParameters(HTSwitcherTransitionParameters parameters);
    void endInteractionWithCommitment(bool commit);
    void endTransitionWithSuccessCompletion(bool end, bool success, std::function<void(bool)> completion);

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _startAnimation() override;

private:
    const bool interactive_;
};

// What a switcher transition clears away as it starts: the control centre, the notification centre
// and the banner; presenting also the search and the sheets.
void HTSwitcherDismissOverlappingSurfaces(bool searchAndSheetsToo);
