#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class SHDisplayManager;

// Posted (no object) when a transition of the layout of displays ends; the user information holds
// the display type under the key.
inline constexpr const char* SHDisplayLayoutTransitionDidEndNotification = "SHDisplayLayoutTransitionDidEndNotification";
inline constexpr const char* SHDisplayLayoutTransitionDisplayTypeKey = "displayType";

// Tells other processes that the layout of the displays of one type is changing, and why:
// brackets a change between beginTransition and endTransition. One that dies while begun ends.
class SHDisplayLayoutTransition : public FNObject {
public:
    // Announces to the shared display manager.
    SHDisplayLayoutTransition(int displayType, std::string name);
    SHDisplayLayoutTransition(int displayType, std::string name, std::shared_ptr<SHDisplayManager> manager);
    ~SHDisplayLayoutTransition() override;

    int displayType() const { return displayType_; }
    const std::string& name() const { return name_; }
    const std::optional<std::string>& transitionReason() const { return transitionReason_; }
    // Read when the transition begins.
    void setTransitionReason(std::optional<std::string> reason) { transitionReason_ = std::move(reason); }

    // The interface orientation the layout is laid out for; 1 at creation.
    int interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }

    // Ignored while transitioning.
    void beginTransition();
    // Ignored unless transitioning.
    void endTransition();
    bool isTransitioning() const { return transitioning_; }

    // Has other processes apply the layout of the displays of that type now, without waiting for
    // the end of the transition.
    static void flushLayoutForDisplayType(int displayType);

    std::string description() const override;

private:
    const int displayType_;
    const std::string name_;
    std::optional<std::string> transitionReason_;
    int interfaceOrientation_ = 1;
    bool transitioning_ = false;
    std::shared_ptr<SHDisplayManager> manager_;
};
