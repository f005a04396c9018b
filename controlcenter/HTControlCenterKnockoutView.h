#pragma once

#include "hearthui/HTUIControlCenterControls.h"
#include "toolkit/PWView.h"

#include <memory>

// A surface painted in the control colour, offered to the sections ready made; it follows the
// controls' appearance and configuration.
class HTControlCenterKnockoutView : public PWView, public HTUIControlCenterControl {
public:
    explicit HTControlCenterKnockoutView(const FNRect& frame);
    ~HTControlCenterKnockoutView() override;
    // Made shared first: it registers itself with the controls.
    static std::shared_ptr<HTControlCenterKnockoutView> make(const FNRect& frame);
    static bool shouldAnimatePropertyWithKey(const std::string& key)
    {
        return _HTUIControlCenterControlShouldAnimateProperty(key);
    }

    // HTUIControlCenterControl
    void controlAppearanceDidChangeForState(int state) override;
    void controlConfigurationDidChangeForState(int state) override;
};
