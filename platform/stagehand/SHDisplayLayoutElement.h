#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SHDisplayManager;

// The identifier the lock screen's element is listed under, whoever shows it.
inline constexpr const char* SHSDisplayLayoutElementLockScreenIdentifier = "com.varnel.lockscreen";
inline constexpr const char* SHSDisplayLayoutElementControlCenterIdentifier = "com.varnel.controlcenter";
inline constexpr const char* SHSDisplayLayoutElementNotificationCenterIdentifier = "com.varnel.notificationcenter";

// One entry of the display layout other processes see for a type of display: what is shown (an
// identifier, and for applications their bundle identifier), in which layout role, where and at
// which level. It counts only while active; one that dies while active deactivates.
class SHDisplayLayoutElement : public FNObject {
public:
    using Builder = std::function<void(SHDisplayLayoutElement& element)>;

    // Published to the shared display manager.
    SHDisplayLayoutElement(int displayType, std::string identifier, std::string elementClass);
    SHDisplayLayoutElement(int displayType, std::string identifier, std::string elementClass,
                           std::shared_ptr<SHDisplayManager> manager);
    ~SHDisplayLayoutElement() override;

    int displayType() const { return displayType_; }
    const std::string& identifier() const { return identifier_; }
    const std::string& elementClass() const { return elementClass_; }

    // 0 none, 1 primary, 2 side, 3 overlay.
    int layoutRole() const { return layoutRole_; }
    void setLayoutRole(int role) { layoutRole_ = role; }
    double level() const { return level_; }
    void setLevel(double level) { level_ = level; }
    const FNRect& referenceFrame() const { return referenceFrame_; }
    void setReferenceFrame(const FNRect& frame) { referenceFrame_ = frame; }
    bool fillsDisplayBounds() const { return fillsDisplayBounds_; }
    void setFillsDisplayBounds(bool fills) { fillsDisplayBounds_ = fills; }
    bool isUIApplicationElement() const { return uiApplicationElement_; }
    void setUIApplicationElement(bool flag) { uiApplicationElement_ = flag; }
    const std::optional<std::string>& bundleIdentifier() const { return bundleIdentifier_; }
    void setBundleIdentifier(std::optional<std::string> identifier) { bundleIdentifier_ = std::move(identifier); }
    bool hasKeyboardFocus() const { return keyboardFocus_; }
    void setHasKeyboardFocus(bool flag) { keyboardFocus_ = flag; }

    // The builder changes the element's fields in one go; an empty builder changes nothing.
    void updateWithBuilder(const Builder& builder);
    // Ignored while active.
    void activate();
    void activateWithBuilder(const Builder& builder);
    // Ignored unless active.
    void deactivate();
    bool isActive() const { return active_; }

    std::string description() const override;

private:
    const int displayType_;
    const std::string identifier_;
    const std::string elementClass_;
    int layoutRole_ = 0;
    double level_ = 0;
    FNRect referenceFrame_;
    bool fillsDisplayBounds_ = false;
    bool uiApplicationElement_ = false;
    std::optional<std::string> bundleIdentifier_;
    bool keyboardFocus_ = false;
    bool active_ = false;
    std::shared_ptr<SHDisplayManager> manager_;
};
