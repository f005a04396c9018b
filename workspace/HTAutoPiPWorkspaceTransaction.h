#pragma once

#include "workspace/HTWorkspaceTransaction.h"

#include <memory>
#include <string>

class FNCancellable;
class HTWorkspaceEntity;

using HTAutoPiPTransitionStyle = int;
inline constexpr HTAutoPiPTransitionStyle HTAutoPiPTransitionStyleAutomatic = 0;
inline constexpr HTAutoPiPTransitionStyle HTAutoPiPTransitionStyleZoomDown = 1;
inline constexpr HTAutoPiPTransitionStyle HTAutoPiPTransitionStyleFadeIn = 2;
std::string HTAutoPiPTransitionStyleDescription(HTAutoPiPTransitionStyle style);

// Decides, from the request about to run, which application leaves the screen playing video,
// asks the floating-video host whether it wants to float, and starts it: zooming the video down
// into its corner, or fading the floating view in after starting unseen. A start that is refused
// or unanswered for 5 s fails the transaction; the floating view is shown again in every case.
class HTAutoPiPWorkspaceTransaction : public HTWorkspaceTransaction {
public:
    static constexpr const char* kPiPTransitionMilestone = "PiPTransition";
    static constexpr double kStartTimeout = 5.0;

    explicit HTAutoPiPWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTAutoPiPWorkspaceTransaction() override;

    const std::shared_ptr<HTWorkspaceEntity>& entityToPiP() const { return entityToPiP_; }
    int pidToPiP() const { return pidToPiP_; }
    HTAutoPiPTransitionStyle transitionStyle() const { return transitionStyle_; }
    void setTransitionStyle(HTAutoPiPTransitionStyle style) { transitionStyle_ = style; }
    // The hidden reason this transaction holds on the floating window.
    std::string reason() const;

protected:
    void _begin() override;
    void _didComplete() override;
    bool _canBeInterrupted() const override { return true; }
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    HTAutoPiPTransitionStyle effectiveStyle() const
    {
        return transitionStyle_ != HTAutoPiPTransitionStyleAutomatic ? transitionStyle_ : inferredTransitionStyle_;
    }
    void startDidFinish(bool success, const std::string& error);

    int pidToPiP_ = 0;
    std::shared_ptr<HTWorkspaceEntity> entityToPiP_;
    HTAutoPiPTransitionStyle transitionStyle_ = HTAutoPiPTransitionStyleAutomatic;
    HTAutoPiPTransitionStyle inferredTransitionStyle_ = HTAutoPiPTransitionStyleAutomatic;
    bool hidWindow_ = false;
    std::shared_ptr<FNCancellable> timeout_;
};
