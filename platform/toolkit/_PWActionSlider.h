#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class PWBezierPath;
class PWColor;
class PWImage;
class PWImageView;
class PWLabel;
class _PWActionSlider;
class _PWLegibilitySettings;

// What a vibrant control draws over a backdrop: the contrast and average colour of what lies
// beneath, and the legibility settings for content over it.
class _PWVibrantSettings : public FNObject {
public:
    _PWVibrantSettings(double referenceContrast, std::shared_ptr<PWColor> referenceColor,
                       std::shared_ptr<_PWLegibilitySettings> legibilitySettings)
        : referenceContrast_(referenceContrast), referenceColor_(std::move(referenceColor)),
          legibilitySettings_(std::move(legibilitySettings))
    {
    }
    double referenceContrast() const { return referenceContrast_; }
    const std::shared_ptr<PWColor>& referenceColor() const { return referenceColor_; }
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }

private:
    const double referenceContrast_;
    const std::shared_ptr<PWColor> referenceColor_;
    const std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
};

// Told how a finger slides an action slider's knob: the value runs from 0 (rest) to 1 (the end
// of the track).
class _PWActionSliderDelegate {
public:
    virtual ~_PWActionSliderDelegate() = default;
    virtual void actionSliderDidBeginSlide(const std::shared_ptr<_PWActionSlider>&) {}
    virtual void actionSliderDidUpdateSlideWithValue(const std::shared_ptr<_PWActionSlider>&, double) {}
    virtual void actionSliderDidCompleteSlide(const std::shared_ptr<_PWActionSlider>&) {}
    virtual void actionSliderDidCancelSlide(const std::shared_ptr<_PWActionSlider>&) {}
};

// A track with a text and a round knob that a finger drags along it to confirm an action: a
// slide that reaches the end completes (the knob stays there), one lifted before it is cancelled
// and the knob returns to rest. The track can close around the knob and open to its full width.
// Main thread only.
class _PWActionSlider : public PWView {
public:
    static constexpr double kTrackHeight = 74;
    static constexpr double kKnobInset = 6;
    static constexpr double kSideMargin = 20;
    static constexpr double kMaximumTrackWidth = 335;

    // Made through the factory, which puts the parts in.
    _PWActionSlider(const FNRect& frame, std::shared_ptr<_PWVibrantSettings> settings);
    static std::shared_ptr<_PWActionSlider> withFrameVibrantSettings(const FNRect& frame,
                                                                     std::shared_ptr<_PWVibrantSettings> settings);

    const std::shared_ptr<_PWVibrantSettings>& vibrantSettings() const { return vibrantSettings_; }
    std::shared_ptr<_PWActionSliderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<_PWActionSliderDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<PWImage>& knobImage() const { return knobImage_; }
    void setKnobImage(std::shared_ptr<PWImage> image);
    FNPoint knobImageOffset() const { return knobImageOffset_; }
    void setKnobImageOffset(FNPoint offset);
    const std::optional<std::string>& trackText() const;
    void setTrackText(std::optional<std::string> text);
    // 0 the vibrant look over a backdrop; 2 a plain track for the lowest graphics quality.
    long style() const { return style_; }
    void setStyle(long style);
    // The track's colour; a faint white of the vibrant look until set.
    std::shared_ptr<PWColor> trackBackgroundColor() const;
    void setTrackBackgroundColor(std::shared_ptr<PWColor> color);

    // How far the knob is along the track, 0 to 1.
    double slideValue() const { return slideValue_; }
    bool isTracking() const { return tracking_; }
    // 0: the track closed around the knob; 1: open to its full width.
    double trackWidthProportion() const { return trackWidthProportion_; }
    void openTrackAnimated(bool animated) { setTrackWidthProportionAnimated(1, animated); }
    void closeTrackAnimated(bool animated) { setTrackWidthProportionAnimated(0, animated); }

    // The knob's rectangle and its round outline, in the slider's space.
    FNRect knobFrame() const;
    std::shared_ptr<PWBezierPath> knobMaskPath() const;
    FNRect trackFrame() const;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    void setTrackWidthProportionAnimated(double proportion, bool animated);
    double knobTravel() const;
    void endSlide(bool cancelled);
    std::shared_ptr<_PWActionSlider> self() { return std::static_pointer_cast<_PWActionSlider>(shared_from_this()); }

    std::shared_ptr<_PWVibrantSettings> vibrantSettings_;
    std::shared_ptr<PWView> trackView_;
    std::shared_ptr<PWLabel> trackLabel_;
    std::shared_ptr<PWImageView> knobView_;
    std::shared_ptr<PWImage> knobImage_;
    FNPoint knobImageOffset_{0, 0};
    long style_ = 0;
    double slideValue_ = 0;
    double trackWidthProportion_ = 1;
    bool tracking_ = false;
    // Where along the knob the finger took it.
    double grabOffset_ = 0;
    std::weak_ptr<_PWActionSliderDelegate> delegate_;
};
