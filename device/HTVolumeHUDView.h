#pragma once

#include "core/HTHUDView.h"

// The volume HUD: the category's glyph and title over 16 blocks, with the blocks at and past the
// European listening limit coloured as a warning. Filled by the volume control.
class HTVolumeHUDView : public HTHUDView {
public:
    HTVolumeHUDView() : HTHUDView(0) {}
    static std::shared_ptr<HTVolumeHUDView> volumeHUDView();

    // Step sizes that land a step on the last block mark under the limit and on the first above it.
    static float volumeStepUpForCurrentVolumeEuVolumeLimit(float volume, float limit);
    static float volumeStepDownForCurrentVolumeEuVolumeLimit(float volume, float limit);
    static bool wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(float volume, float limit);

    int mode() const { return mode_; }
    void setMode(int mode);
    bool headphonesPresent() const { return headphonesPresent_; }
    void setHeadphonesPresent(bool present);
    float EUVolumeLimit() const { return euVolumeLimit_; }
    void setEUVolumeLimit(float limit);

    // HTHUDView
    void setProgress(double progress) override;

protected:
    // HTHUDView
    std::shared_ptr<PWColor> _blockColorForValue(double value) const override;

private:
    void _setUp();
    void _updateImage();
    void _updateLabels();
    bool _belowOneStep() const;

    int mode_ = 0;
    bool headphonesPresent_ = false;
    float euVolumeLimit_ = 1.0f;
};
