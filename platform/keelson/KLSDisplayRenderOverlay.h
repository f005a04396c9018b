#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <atomic>
#include <memory>
#include <string>

// What an overlay shows: its name and display, a progress indicator (style 0 for none) at a point
// of the portrait display, and the interface orientation the picture was taken in.
class KLSDisplayRenderOverlayDescriptor : public FNObject {
public:
    KLSDisplayRenderOverlayDescriptor(std::string name, std::string displayIdentifier)
        : name_(std::move(name)), displayIdentifier_(std::move(displayIdentifier))
    {
    }
    const std::string& name() const { return name_; }
    const std::string& displayIdentifier() const { return displayIdentifier_; }
    int progressIndicatorStyle() const { return progressIndicatorStyle_; }
    FNPoint progressIndicatorPosition() const { return progressIndicatorPosition_; }
    void setProgressIndicator(int style, FNPoint position)
    {
        progressIndicatorStyle_ = style;
        progressIndicatorPosition_ = position;
    }
    int interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }

private:
    const std::string name_;
    const std::string displayIdentifier_;
    int progressIndicatorStyle_ = 0;
    FNPoint progressIndicatorPosition_;
    int interfaceOrientation_ = 0;
};

// A picture the display server keeps over a display by itself, across a relaunch of the shell or a
// switch of user ("login", "logout"), until someone dismisses it. The simulated server shows one
// with KLSDisplaySimulation::showRenderOverlay.
class KLSDisplayRenderOverlay : public FNObject {
public:
    KLSDisplayRenderOverlay(std::string name, std::string displayIdentifier);
    // Not shown until presented.
    explicit KLSDisplayRenderOverlay(std::shared_ptr<KLSDisplayRenderOverlayDescriptor> descriptor);

    // The overlay still shown on the display, nullptr when there is none.
    static std::shared_ptr<KLSDisplayRenderOverlay> existingOverlayForDisplay(const std::string& displayIdentifier);
    static void dismissAllOverlays();

    const std::string& name() const { return name_; }
    const std::string& displayIdentifier() const { return displayIdentifier_; }
    // nullptr for an overlay the server made by itself.
    const std::shared_ptr<KLSDisplayRenderOverlayDescriptor>& descriptor() const { return descriptor_; }
    // Shows it over its display in place of the one shown there.
    void present();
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
    const std::shared_ptr<KLSDisplayRenderOverlayDescriptor> descriptor_;
    std::atomic<bool> dismissed_{false};
    std::atomic<double> dismissalDuration_{0};
    std::atomic<bool> frozen_{false};
};
