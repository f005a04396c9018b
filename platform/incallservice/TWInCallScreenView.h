#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWButton;
class PWLabel;
class TWCall;

// The in-call service's call screen: the other party's name, the call's state or its running
// duration, and the buttons the state allows (decline and accept while a call rings, end
// otherwise). A button commands the call centre, as the service's own interface does.
class TWInCallScreenView : public PWView {
public:
    static std::shared_ptr<TWInCallScreenView> make(const FNRect& frame);
    explicit TWInCallScreenView(const FNRect& frame);

    // Shows the call the centre displays now (nothing when there is none).
    void update();

    const std::shared_ptr<PWLabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<PWLabel>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<PWButton>& acceptButton() const { return acceptButton_; }
    const std::shared_ptr<PWButton>& declineButton() const { return declineButton_; }
    const std::shared_ptr<PWButton>& endButton() const { return endButton_; }

    // "0:07", "12:30", "1:02:03".
    static std::string durationText(double seconds);

    void layoutSubviews() override;

private:
    void addSubviewsAndActions();

    std::shared_ptr<PWLabel> nameLabel_;
    std::shared_ptr<PWLabel> stateLabel_;
    std::shared_ptr<PWButton> acceptButton_;
    std::shared_ptr<PWButton> declineButton_;
    std::shared_ptr<PWButton> endButton_;
};
