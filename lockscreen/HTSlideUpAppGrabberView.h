#pragma once

#include "hearthfoundation/_HTFVibrantSettings.h"
#include "hearthuiservices/HTUILegibilityView.h"
#include "toolkit/PWView.h"

#include <memory>

class HTApplication;
class HTSaturatedIconView;
class PWImage;
class _PWLegibilitySettings;

// Told of the fingers a responder receives, before it handles them itself.
class HTResponderTouchDelegate {
public:
    virtual ~HTResponderTouchDelegate() = default;
    virtual void responderTouchesBeganWithEvent(PWView&, const PWView::Touches&, const std::shared_ptr<PWEvent>&) {}
    virtual void responderTouchesEndedWithEvent(PWView&, const PWView::Touches&, const std::shared_ptr<PWEvent>&) {}
    virtual void responderTouchesCancelledWithEvent(PWView&, const PWView::Touches&, const std::shared_ptr<PWEvent>&) {}
};

// The grabber in a bottom corner of the lock screen from which a finger slides an application
// (the camera, or the suggested one) up over it, also the switcher banner's icon: a plain glyph or
// an application-style image in an icon view, a touch area wider than its bounds, and either the
// glyph cut out of a tint from the wallpaper's vibrant settings (full graphics quality) or the
// glyph over a legibility shadow. It takes its fingers alone. Main thread.
class HTSlideUpAppGrabberView : public PWView, public _HTFVibrantView {
public:
    HTSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets);
    ~HTSlideUpAppGrabberView() override;

    bool hasAdditionalTopPadding() const { return additionalTopPadding_; }
    const std::shared_ptr<PWImage>& grabberImage() const { return grabberImage_; }
    // A plain glyph: no icon view.
    void setGrabberImage(const std::shared_ptr<PWImage>& image);
    // An image shown in the application-icon style, in an icon view.
    void setAppStyleGrabberImage(const std::shared_ptr<PWImage>& image);
    // The application's icon in the format (0 the short form), in the application style.
    void setGrabberImageFromApp(const std::shared_ptr<HTApplication>& application, int iconFormat = 0);
    const std::shared_ptr<HTSaturatedIconView>& saturatedIconView() const { return saturatedIconView_; }

    bool isVibrancyAllowed() const { return vibrancyAllowed_; }
    void setVibrancyAllowed(bool allowed);
    // How far the touch area reaches beyond the bounds (negative: outwards).
    const FNEdgeInsets& hitTestEdgeInsets() const { return hitTestEdgeInsets_; }
    // Vibrancy needs the full graphics quality.
    bool _shouldUseVibrancy() const;
    const std::shared_ptr<PWView>& tintView() const { return tintView_; }
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    // Only while vibrancy is used: the view behind the tint, sent to the back.
    void setBackgroundView(const std::shared_ptr<PWView>& view) override;

    // Without vibrancy the glyph lies over a legibility shadow, made on first use (nothing while
    // vibrancy is used); the strength and settings reach it.
    std::shared_ptr<HTUILegibilityView> _lazyLegibilityView();
    const std::shared_ptr<HTUILegibilityView>& legibilityView() const { return legibilityView_; }
    void setStrength(double strength);
    void updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    std::shared_ptr<HTResponderTouchDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTResponderTouchDelegate>& delegate) { delegate_ = delegate; }

    // _HTFVibrantView
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings() const override { return vibrantSettings_; }
    void setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings) override;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;
    void layoutSubviews() override;
    // Clear whatever is asked while an icon view shows.
    void setBackgroundColor(const std::shared_ptr<PWColor>& color) override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    void _removeSaturatedIconView();

    const bool additionalTopPadding_;
    FNEdgeInsets hitTestEdgeInsets_;
    std::shared_ptr<PWView> tintView_;
    std::shared_ptr<PWView> backgroundView_;
    std::shared_ptr<PWView> maskView_;
    std::shared_ptr<HTUILegibilityView> legibilityView_;
    std::shared_ptr<HTSaturatedIconView> saturatedIconView_;
    std::shared_ptr<PWImage> grabberImage_;
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings_;
    bool vibrancyAllowed_ = true;
    std::weak_ptr<HTResponderTouchDelegate> delegate_;
};
