#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

class FNObject;
class PWColor;
class PWFont;
class _PWLegibilitySettings;

// What a glinting text tells its delegate; every callback is optional.
class _PWGlintyStringViewDelegate {
public:
    virtual ~_PWGlintyStringViewDelegate() = default;
    virtual void glintyFadeInAnimationDidStop() {}
    virtual void glintyFadeOutAnimationDidStop() {}
    virtual void glintyAnimationDidStart() {}
    virtual void glintyAnimationDidStop() {}
};

// A line of text with a chevron beside it, over a soft blur of its own, through which a glint
// runs while it animates: it invites a swipe. Chevron style 0 shows none, 1 the arrow; the
// highlight brightens the text. It fades in and out (telling its delegate at each end), and its
// blur (a soft shadow of the text in the legibility settings' shadow colour, dark without
// settings) hides while any requester asks. The text and chevron are drawn in the legibility
// settings' primary colour (white without settings), in a content view kept above any background
// view. While it animates, a soft band of the text at full strength sweeps across it from the
// chevron's side, again and again, with a rest between sweeps. Main thread only.
class _PWGlintyStringView : public PWView {
public:
    static constexpr double kFadeDuration = 0.35;
    // One sweep of the glint and the rest after it.
    static constexpr double kGlintPeriod = 2.5;
    // The key of the sweep's animation on the glint band's layer.
    static constexpr const char* kGlintAnimationKey = "glint";

    _PWGlintyStringView(std::string text, std::shared_ptr<PWFont> font);

    std::shared_ptr<_PWGlintyStringViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<_PWGlintyStringViewDelegate>& delegate) { delegate_ = delegate; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& textLanguage() const { return textLanguage_; }
    void setTextLanguage(const std::string& language) { textLanguage_ = language; }
    const std::shared_ptr<PWFont>& font() const { return font_; }
    // Lays the text out again after a change of text, font or language.
    void updateText();
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool flag) { adjustsFontSizeToFitWidth_ = flag; }

    int chevronStyle() const { return chevronStyle_; }
    void setChevronStyle(int style);
    bool highlight() const { return highlight_; }
    void setHighlight(bool highlight);

    // The glint.
    bool isAnimating() const { return animating_; }
    void startAnimating();
    void stopAnimating();

    // Visibility: show and hide at once, fade in and out over the fade duration.
    void show();
    void hide();
    void fadeIn();
    void fadeOut();

    void setBlurHidden(bool hidden, const std::shared_ptr<FNObject>& requester);
    void setBlurHiddenForRequester(bool hidden, const std::string& requester);
    bool isBlurHidden() const { return !blurHiddenRequesters_.empty(); }
    double blurAlpha() const { return blurAlpha_; }
    void setBlurAlpha(double alpha);

    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<PWView>& view);
    bool hasCustomBackgroundColor() const { return hasCustomBackgroundColor_; }
    void setHasCustomBackgroundColor(bool flag) { hasCustomBackgroundColor_ = flag; }
    const std::shared_ptr<PWColor>& chevronBackgroundColor() const { return chevronBackgroundColor_; }
    void setChevronBackgroundColor(const std::shared_ptr<PWColor>& color) { chevronBackgroundColor_ = color; }
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    // Where the text and the chevron lie in the view.
    FNRect labelFrame() const;
    FNRect chevronFrame() const;
    double baselineOffsetFromBottomWithSize(FNSize size) const;

    // The font the text is drawn in: the view's, shrunk when it must fit its width.
    std::shared_ptr<PWFont> fontForDrawing() const;

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;

private:
    class GlintView;
    FNSize textSize() const;
    double chevronPartWidth() const;
    double groupStart() const;
    void fade(double to, bool in);
    void redraw();
    void updateBlurVisibility();
    bool isEmpty() const;
    void updateGlint();

    std::string text_;
    std::string textLanguage_;
    std::shared_ptr<PWFont> font_;
    bool adjustsFontSizeToFitWidth_ = false;
    int chevronStyle_ = 1;
    bool highlight_ = false;
    bool animating_ = false;
    unsigned fadeGeneration_ = 0;
    std::set<std::string> blurHiddenRequesters_;
    double blurAlpha_ = 1;
    bool hasCustomBackgroundColor_ = false;
    std::shared_ptr<PWView> backgroundView_;
    std::shared_ptr<PWColor> chevronBackgroundColor_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<PWView> blurView_;
    std::shared_ptr<PWView> contentView_;
    // The text at full strength, seen only through the band its mask sweeps across it.
    std::shared_ptr<GlintView> glintView_;
    std::shared_ptr<PWView> glintBandView_;
    // Where the band's centre starts and ends a sweep, as running now.
    std::pair<double, double> glintSweep_{0, 0};
    std::weak_ptr<_PWGlintyStringViewDelegate> delegate_;
};
