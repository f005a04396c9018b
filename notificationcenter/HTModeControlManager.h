#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWControl.h"

#include <memory>
#include <string>
#include <vector>

class HTControlColorSettings;
class PWColor;
class PWSegmentedControl;

// The notification centre's mode switch: one or two segmented controls kept in step and stacked,
// a vibrant one drawing the segment shapes with a colour-dodge blend (use 0) and an overlay one
// drawing the titles and taking the taps (use 1). Below full graphics quality there is only the
// overlay, which then serves both uses.
class HTModeControlManager : public FNObject {
public:
    enum Use : int { Vibrant = 0, Overlay = 1 };

    explicit HTModeControlManager(int graphicsQuality);

    static std::shared_ptr<PWSegmentedControl> _segmentedControlForUseColorSettings(int use,
                                                                                  const std::shared_ptr<HTControlColorSettings>& settings);
    static void _configureSegmentedControlWithColorSettings(const std::shared_ptr<PWSegmentedControl>& control,
                                                            const std::shared_ptr<HTControlColorSettings>& settings);

    // Vibrant first, then overlay, each when present.
    const std::vector<std::shared_ptr<PWSegmentedControl>>& views() const { return views_; }
    // The control of min(use, number of controls − 1).
    std::shared_ptr<PWSegmentedControl> controlForUse(int use) const;

    void setFrame(const FNRect& frame);
    std::size_t numberOfSegments() const;
    long selectedSegmentIndex() const;
    void setSelectedSegmentIndex(long index);
    void insertSegmentWithTitleAtIndexAnimated(const std::string& title, std::size_t index, bool animated);
    void removeAllSegments();
    // Taps reach the overlay control only.
    void addTargetAction(const std::shared_ptr<FNObject>& target, PWControl::Action action);
    void setTintColorForUse(const std::shared_ptr<PWColor>& color, int use);

private:
    std::vector<std::shared_ptr<PWSegmentedControl>> views_;
};
