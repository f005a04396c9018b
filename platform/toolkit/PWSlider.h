#pragma once

#include "toolkit/PWControl.h"

#include <memory>

class PWImage;
class PWImageView;

// A horizontal slider: a track between two optional images, filled up to a round thumb. A finger
// down anywhere on it starts tracking and moves the value by as much as the finger moves along
// the track (the value does not jump to the finger); every change of the value while tracking is
// a value-changed event. Values run from the minimum to the maximum (0 to 1 unless set). Drawn.
// Made through make() (or a subclass's maker that calls _addParts).
class PWSlider : public PWControl {
public:
    static constexpr double kThumbDiameter = 28;
    static constexpr double kTrackHeight = 3;
    static constexpr double kImageGap = 12;

    explicit PWSlider(const FNRect& frame = {});
    static std::shared_ptr<PWSlider> make(const FNRect& frame = {});

    float value() const { return value_; }
    void setValue(float value) { setValueAnimated(value, false); }
    void setValueAnimated(float value, bool animated);
    float minimumValue() const { return minimumValue_; }
    void setMinimumValue(float value);
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float value);
    const std::shared_ptr<PWImage>& minimumValueImage() const;
    void setMinimumValueImage(const std::shared_ptr<PWImage>& image);
    const std::shared_ptr<PWImage>& maximumValueImage() const;
    void setMaximumValueImage(const std::shared_ptr<PWImage>& image);

    // Where the track runs and where the thumb sits, in the slider's coordinates.
    FNRect trackRectForBounds(const FNRect& bounds) const;
    FNRect thumbRectForBoundsTrackRectValue(const FNRect& bounds, const FNRect& track, float value) const;
    const std::shared_ptr<PWView>& thumbView() const { return thumb_; }

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

protected:
    // Puts the track, fill, thumb and images in; a maker of a slider calls it once.
    void _addParts();

private:
    float clamped(float value) const;

    float value_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
    std::shared_ptr<PWImageView> minimumImageView_;
    std::shared_ptr<PWImageView> maximumImageView_;
    std::shared_ptr<PWView> track_;
    std::shared_ptr<PWView> fill_;
    std::shared_ptr<PWView> thumb_;
    double lastX_ = 0;
};
