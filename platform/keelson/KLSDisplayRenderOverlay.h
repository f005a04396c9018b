#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <memory>
#include <string>

// A picture the display server keeps over a display by itself, across a relaunch of the shell or a
// switch of user ("login", "logout"), until someone dismisses it. The simulated server shows one
// with KLSDisplaySimulation::showRenderOverlay.
class KLSDisplayRenderOverlay : public FNObject {
public:
    KLSDisplayRenderOverlay(std::string name, std::string displayIdentifier);

    // The overlay still shown on the display, nullptr when there is none.
    static std::shared_ptr<KLSDisplayRenderOverlay> existingOverlayForDisplay(const std::string& displayIdentifier);
    static void dismissAllOverlays();

    const std::string& name() const { return name_; }
    const std::string& displayIdentifier() const { return displayIdentifier_; }
    bool isDismissed() const { return dismissed_.load(); }
    // The fade-out of the dismissal, 0 when it was dismissed at once.
    double dismissalDuration() const { return dismissalDuration_.load(); }

    // A frozen overlay keeps its picture while the server itself restarts.
    void freeze() { frozen_.store(true); }
    bool isFrozen() const { return frozen_.load(); }

    void dismiss();
    // Fades out over the duration; it no longer counts as shown from the start of the fade.
    void dismissWithAnimation(double duration);

    std::string description() const override;

private:
    friend class KLSDisplaySimulation;
    // Answers whether it was still shown.
    bool markDismissed(double duration);

    const std::string name_;
    const std::string displayIdentifier_;
    std::atomic<bool> dismissed_{false};
    std::atomic<double> dismissalDuration_{0};
    std::atomic<bool> frozen_{false};
};
