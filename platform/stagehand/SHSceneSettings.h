#pragma once

#include "foundation/FNObject.h"

#include <memory>

// What the scene server lets a scene's host decide about it: orientation and visibility. A value:
// copies compare equal field by field.
class SHSceneSettings : public FNObject {
public:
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
    int interfaceOrientation_ = 1;
    bool backgrounded_ = true;
    bool occluded_ = false;
    bool ignoringOcclusions_ = false;
};
