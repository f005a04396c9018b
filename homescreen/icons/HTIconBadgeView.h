#pragma once

#include "homescreen/icons/HTIconAccessoryView.h"
#include "homescreen/lists/HTReusableViewMap.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTDarkeningImageView;
class HTIconAccessoryImage;
class PWFont;

// What a badge class draws its text and background with (its class operations), so that a
// subclass with metrics of its own is drawn with them by every badge operation.
struct HTIconBadgeViewClass {
    const char* name;
    std::shared_ptr<PWFont> (*textFont)();
    double (*maxTextWidth)();
    double (*textPadding)();
    std::shared_ptr<HTIconAccessoryImage> (*checkoutBackgroundImage)();

    template <typename T> static HTIconBadgeViewClass of()
    {
        return {T::kClassName, &T::_textFont, &T::_maxTextWidth, &T::_textPadding, &T::_checkoutBackgroundImage};
    }
};

// The red lozenge at an icon's corner showing its accessory text (an unread count or a short
// string). Its background and one image per distinct text and badge class are shared by every
// badge through the accessory image map; changes of text crossfade or zoom, one at a time, the
// last request queued.
class HTIconBadgeView : public PWView, public HTIconAccessoryView {
public:
    static constexpr const char* kClassName = "HTIconBadgeView";

    HTIconBadgeView();
    ~HTIconBadgeView() override;

    const std::optional<std::string>& text() const { return text_; }
    const std::shared_ptr<HTIconAccessoryImage>& textImage() const { return textImage_; }
    const std::shared_ptr<HTDarkeningImageView>& textView() const { return textView_; }
    const std::shared_ptr<HTDarkeningImageView>& backgroundView() const { return backgroundView_; }
    bool isAnimating() const { return animating_; }

    // HTIconAccessoryView
    void configureForIconLocationHighlighted(const std::shared_ptr<HTIcon>& icon, int location,
                                             bool highlighted) override;
    void configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
        const std::shared_ptr<HTIcon>& icon, int location, bool highlighted, Block preparation, Block animation,
        HTIconAccessoryView::Completion completion) override;
    bool displayingAccessory() const override { return displayingAccessory_; }
    FNPoint accessoryOriginForIconBounds(const FNRect& bounds) const override;
    void setAccessoryBrightness(float brightness) override;
    // HTReusableView
    void prepareForReuse() override;

    void layoutSubviews() override;

    // The images the icon view map keeps out for a cached icon, of the badge class that shows at
    // the location: the text's normal and highlighted images and the background, those that
    // exist; nothing when the normal text image does not.
    static std::vector<std::shared_ptr<HTIconAccessoryImage>>
    checkoutAccessoryImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location);
    // The shared image of a text in a badge class, drawn on first use ("<class> - <text>[ (highlighted)]").
    static std::shared_ptr<HTIconAccessoryImage>
    _checkoutImageForTextHighlighted(const std::optional<std::string>& text, bool highlighted,
                                     const HTIconBadgeViewClass& badgeClass = HTIconBadgeViewClass::of<HTIconBadgeView>());
    static std::shared_ptr<HTIconAccessoryImage>
    _createImageForTextHighlighted(const std::optional<std::string>& text, bool highlighted,
                                   const HTIconBadgeViewClass& badgeClass = HTIconBadgeViewClass::of<HTIconBadgeView>());
    static std::shared_ptr<HTIconAccessoryImage> _checkoutBackgroundImage();
    const HTIconBadgeViewClass& badgeClass() const { return class_; }

    // Metrics.
    static std::shared_ptr<PWFont> _textFont();
    static double _maxTextWidth();
    static double _textPadding() { return 12; }
    static FNPoint _textOffset();
    static FNPoint _overhang();
    static double _backgroundDiameter();

    void _configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(const std::optional<std::string>& text,
                                                                               bool highlighted, Block preparation,
                                                                               Block animation, HTIconAccessoryView::Completion completion);

protected:
    // The designated initialiser: what subclasses with metrics of their own call.
    explicit HTIconBadgeView(const HTIconBadgeViewClass& badgeClass);

private:
    void addSubviewsIfNeeded();
    void resizeForTextImage(const std::shared_ptr<HTIconAccessoryImage>& image);
    void showTextImage(const std::shared_ptr<HTDarkeningImageView>& view, const std::shared_ptr<HTIconAccessoryImage>& image,
                       double alpha);
    void resetBackgroundTransform();

    const HTIconBadgeViewClass class_;
    std::optional<std::string> text_;
    std::shared_ptr<HTIconAccessoryImage> textImage_;
    std::shared_ptr<HTDarkeningImageView> textView_;
    std::shared_ptr<HTDarkeningImageView> incomingTextView_;
    std::shared_ptr<HTIconAccessoryImage> backgroundImage_;
    std::shared_ptr<HTDarkeningImageView> backgroundView_;
    bool displayingAccessory_ = false;
    bool animating_ = false;
    HTIconAccessoryView::Block queuedAnimation_;
};

// The badge class for an icon location: the car's own badge on the car display, the plain badge
// in folders and where the toolkit has no motion effects; the parallax badge everywhere else.
HTViewClass HTIconBadgeViewClassForLocation(const std::shared_ptr<HTIcon>& icon, int location);
