#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWWindow.h"

#include <memory>

// The highest level a scene of a daemon is shown at, whatever it or its host asks: the status
// bar's, under the lock screen and every alert, so no other process can cover them.
inline constexpr double SHSSceneLevelMaximum = PWWindowLevelStatusBar;
static_assert(SHSSceneLevelMaximum < PWHearthLockScreenWindowLevel);

// What the scene server lets a scene's host decide about it: frame, level, orientation and visibility. A value:
// copies compare equal field by field.
class SHSceneSettings : public FNObject {
public:
    const FNRect& frame() const { return frame_; }
    void setFrame(const FNRect& frame) { frame_ = frame; }
    // The window level the scene is shown at.
    double level() const { return level_; }
    void setLevel(double level) { level_ = level; }
    int interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }
    bool isBackgrounded() const { return backgrounded_; }
    void setBackgrounded(bool backgrounded) { backgrounded_ = backgrounded; }
    bool isOccluded() const { return occluded_; }
    void setOccluded(bool occluded) { occluded_ = occluded; }
    bool isIgnoringOcclusions() const { return ignoringOcclusions_; }
    void setIgnoringOcclusions(bool ignoring) { ignoringOcclusions_ = ignoring; }

    std::shared_ptr<SHSceneSettings> copy() const;
    bool isEqualToSettings(const SHSceneSettings& other) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    FNRect frame_;
    double level_ = 0;
    int interfaceOrientation_ = 1;
    bool backgrounded_ = true;
    bool occluded_ = false;
    bool ignoringOcclusions_ = false;
};
