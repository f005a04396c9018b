/*
 * Draws an icon's accessory text as a small image on a lozenge and swaps it, at once or animated,
 * when the text changes. Both configure calls take the icon's text, check out a shared image for
 * it from the counted map and check the previous one in. Text views sit inside the background
 * view, so scaling the background zooms both. Checkouts and checkins have to balance: a text image
 * goes back on a change, on reuse or on destruction, the background image only on destruction. A
 * badge must be owned by a shared_ptr before an animated change, which calls shared_from_this.
 */
#include "homescreen/icons/HTIconBadgeView.h"

#include "car/HTAurigaIconViews.h"
#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNFormat.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/icons/HTDarkeningImageView.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconParallaxBadgeView.h"
#include "homescreen/lists/HTCountedMap.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

constexpr double kBadgeAnimationDuration = 0.3;
constexpr const char* kBadgeBackgroundKey = "BadgeBackground";

bool isLargeTablet()
{
    // The comparison is strict: a tablet with a reference height of exactly 1024 keeps the smaller
    // metrics, while one of 1366 gets the larger.
    return HTDeviceIsTablet() && PWScreen::mainScreen()->_referenceBounds().size.height > 1024;
}

FNAffineTransform tinyScale()
{
    // One percent instead of zero keeps the matrix invertible; a 24-point lozenge shrinks to 0.24
    // points, too small to see.
    return {0.01, 0, 0, 0.01, 0, 0};
}

// The one-digit test counts bytes, so a single character stored in several bytes gets proportional
// spacing.
GXTextAttributes badgeTextAttributes(const std::string& text, const HTIconBadgeViewClass& badgeClass)
{
    GXTextAttributes attributes;
    // One digit keeps a fixed width so counts from 1 to 9 show one circle alike.
    const GXNumberSpacing spacing = text.size() == 1 ? GXNumberSpacing::Monospaced : GXNumberSpacing::Proportional;
    attributes.font = badgeClass.textFont()->gxFont().withNumberSpacing(spacing);
    attributes.color = {1, 1, 1, 1};
    attributes.lineBreak = GXLineBreak::TruncateMiddle;
    return attributes;
}

// The class whose badges show at the location, for images kept out ahead of a badge.
HTIconBadgeViewClass badgeClassForLocation(int location)
{
    if (location == HTIconLocationCarDisplay)
        return HTIconBadgeViewClass::of<HTAurigaIconBadgeView>();
    return HTIconBadgeViewClass::of<HTIconBadgeView>();
}

} // namespace

HTIconBadgeView::HTIconBadgeView() : HTIconBadgeView(HTIconBadgeViewClass::of<HTIconBadgeView>()) {}

// The background image comes through class_, so class_ has to stay declared before
// backgroundImage_ in the class: members are initialised in declaration order.
HTIconBadgeView::HTIconBadgeView(const HTIconBadgeViewClass& badgeClass)
    : class_(badgeClass), backgroundImage_(class_.checkoutBackgroundImage())
{
    backgroundView_ = std::make_shared<HTDarkeningImageView>(FNRect::make(0, 0, _backgroundDiameter(), _backgroundDiameter()));
    backgroundView_->setImage(HTResizableImageWithCenterCaps(backgroundImage_));
    textView_ = std::make_shared<HTDarkeningImageView>(FNRect{});
    resizeForTextImage(nullptr);
}

void HTIconBadgeView::addSubviewsIfNeeded()
{
    // Views join the tree once the badge is owned, as a tree holds its members weakly upwards.
    if (backgroundView_->superview())
        return;
    // The text goes inside the lozenge, not beside it, so that one transform on the lozenge scales
    // both and the text is positioned in the lozenge's own coordinates.
    addSubview(backgroundView_);
    backgroundView_->addSubview(textView_);
}

HTIconBadgeView::~HTIconBadgeView()
{
    auto map = HTIconAccessoryImageCountedMap();
    map->checkinValue(backgroundImage_.get());
    map->checkinValue(textImage_.get());
}

std::shared_ptr<PWFont> HTIconBadgeView::_textFont()
{
    if (PWScreen::mainScreen()->scale() < 2)
        return PWFont::boldSystemFontOfSize(15);
    return PWFont::systemFontOfSize(isLargeTablet() ? 18.5 : 16);
}

double HTIconBadgeView::_maxTextWidth()
{
    // This limits the text alone. resizeForTextImage adds the padding of 12, so a full 53-point
    // text makes a lozenge of 65 points; longer text is truncated in the middle.
    return isLargeTablet() ? 62 : 53;
}

FNPoint HTIconBadgeView::_textOffset()
{
    return isLargeTablet() ? FNPoint{-0.5, -0.5} : FNPoint{0, -1};
}

FNPoint HTIconBadgeView::_overhang()
{
    // How far the badge reaches past the icon's edges, sideways and upwards;
    // accessoryOriginForIconBounds applies it.
    return isLargeTablet() ? FNPoint{11, 11} : FNPoint{10, 10};
}

double HTIconBadgeView::_backgroundDiameter()
{
    // Serves as the lozenge's fixed height and as its least width, so short texts sit on a circle.
    return isLargeTablet() ? 25 : 24;
}

std::shared_ptr<HTIconAccessoryImage> HTIconBadgeView::_createImageForTextHighlighted(const std::optional<std::string>& text,
                                                                                      bool highlighted,
                                                                                      const HTIconBadgeViewClass& badgeClass)
{
    // A null image is how the rest of the class learns that there is nothing to show: configuring
    // with one clears displayingAccessory_, and the animated change zooms the lozenge away or does
    // nothing visible.
    if (highlighted || !text || text->empty() || *text == "*")
        return nullptr;
    GXTextLayout layout(*text, badgeTextAttributes(*text, badgeClass));
    const double maxWidth = badgeClass.maxTextWidth();
    const FNSize measured = layout.sizeForWidth(maxWidth);
    // The bitmap gets whole-point sides: a measure of 20.4 by 19.3 becomes 20 by 19. Only the
    // bitmap is rounded; the drawing below keeps the unrounded height.
    const FNSize size{std::round(measured.width), std::round(measured.height)};
    auto drawn = HTFCreateImageFromBitmapContext(size, HTScreenScale(), 0, nullptr, [&](HTFBitmapContext& context) {
        // Laid out in the width it was measured in: the bitmap's rounded width, or the bare
        // measure of a context at the screen's scale, can be a hair short and truncate the text.
        layout.drawInRect(context.graphics(), {{0, 0}, {maxWidth, measured.height}});
    });
    return HTIconAccessoryImage::withImage(drawn);
}

std::shared_ptr<HTIconAccessoryImage> HTIconBadgeView::_checkoutImageForTextHighlighted(const std::optional<std::string>& text,
                                                                                        bool highlighted,
                                                                                        const HTIconBadgeViewClass& badgeClass)
{
    // The class name is part of the key because classes may differ in font and width, and must not
    // receive each other's images. "5" gives "HTIconBadgeView - 5". A missing text and an empty
    // one share a key, which is harmless as neither has an image.
    const std::string key = FNFormat("%@ - %@%@", std::string(badgeClass.name), text.value_or(std::string()),
                                     std::string(highlighted ? " (highlighted)" : ""));
    const std::function<std::shared_ptr<HTIconAccessoryImage>(const FNValue&)> make = [&](const FNValue&) {
        auto image = _createImageForTextHighlighted(text, highlighted, badgeClass);
        // checkinValue is handed only the image, so the image has to carry the key it was checked
        // out under.
        if (image)
            image->setCountedMapKey(key);
        return image;
    };
    return HTIconAccessoryImageCountedMap()->checkoutValueForKeyCreationBlock<HTIconAccessoryImage>(FNValue(key), make);
}

std::shared_ptr<HTIconAccessoryImage> HTIconBadgeView::_checkoutBackgroundImage()
{
    // The key names no class, so badge classes that use this function share one image. A class
    // with a different background needs its own function and its own key.
    const std::function<std::shared_ptr<HTIconAccessoryImage>(const FNValue&)> make = [](const FNValue&) {
        const double diameter = _backgroundDiameter();
        auto drawn = HTFCreateImageFromBitmapContext({diameter, diameter}, HTScreenScale(), 0, nullptr,
                                                     [&](HTFBitmapContext& context) {
                                                         context.graphics().fillEllipse(
                                                             FNRect::make(0, 0, diameter, diameter), {1, 0.23, 0.19, 1});
                                                     });
        auto image = HTIconAccessoryImage::withImage(drawn);
        if (image)
            image->setCountedMapKey(kBadgeBackgroundKey);
        return image;
    };
    return HTIconAccessoryImageCountedMap()->checkoutValueForKeyCreationBlock<HTIconAccessoryImage>(
        FNValue(std::string(kBadgeBackgroundKey)), make);
}

std::vector<std::shared_ptr<HTIconAccessoryImage>>
HTIconBadgeView::checkoutAccessoryImagesForIconLocation(const std::shared_ptr<HTIcon>& icon, int location)
{
    // Each image returned here has been checked out once, and the caller owes the map one checkin
    // for each.
    const std::optional<std::string> text = icon ? icon->accessoryTextForLocation(location) : std::nullopt;
    const HTIconBadgeViewClass badgeClass = badgeClassForLocation(location);
    auto normal = _checkoutImageForTextHighlighted(text, false, badgeClass);
    // Returning before the background is requested leaves no checkout behind for an icon that
    // shows no badge.
    if (!normal)
        return {};
    std::vector<std::shared_ptr<HTIconAccessoryImage>> images{normal};
    if (auto highlighted = _checkoutImageForTextHighlighted(text, true, badgeClass))
        images.push_back(highlighted);
    if (auto background = badgeClass.checkoutBackgroundImage())
        images.push_back(background);
    return images;
}

void HTIconBadgeView::resizeForTextImage(const std::shared_ptr<HTIconAccessoryImage>& image)
{
    const FNSize background{_backgroundDiameter(), _backgroundDiameter()};
    // Text 8 points wide needs 8 + 12 = 20, so the diameter of 24 wins and the badge is a circle;
    // text 30 wide gives a lozenge of 42. Without an image the badge goes back to the circle.
    const double width = std::max(background.width, image ? image->size().width + class_.textPadding() : 0.0);
    setBounds(FNRect::make(0, 0, width, background.height));
    setNeedsLayout();
}

void HTIconBadgeView::layoutSubviews()
{
    addSubviewsIfNeeded();
    // A frame describes the view after its transform, so it is assigned under identity and the
    // zoom's scale is put back afterwards. Doing this without animation keeps the brief reset from
    // showing.
    const FNAffineTransform saved = backgroundView_->transform();
    PWView::performWithoutAnimation([&] {
        backgroundView_->setTransform(FNAffineTransform::identity());
        backgroundView_->setFrame(bounds());
        backgroundView_->setTransform(saved);
    });
    // The bounds, unlike the frame, are unaffected by the zoom's scale, so the text is centred
    // correctly even while the lozenge is tiny.
    const FNRect area = backgroundView_->bounds();
    const FNPoint offset = _textOffset();
    for (const auto& view : {textView_, incomingTextView_}) {
        if (!view)
            continue;
        // A text view without an image collapses to an empty rect.
        const FNSize size = view->image() ? view->image()->size() : FNSize{};
        // The centred origin is rounded to whole points before the offset is added. For a 9 by 19
        // text in a 24-point circle, x is 12 - 4.5 = 7.5, rounded to 8, and y is 12 - 9.5 = 2.5,
        // rounded to 3; the offset {0, -1} then gives {8, 2}.
        view->setFrame(FNRect::make(std::round(area.midX() - size.width / 2) + offset.x,
                                    std::round(area.midY() - size.height / 2) + offset.y, size.width, size.height));
    }
}

void HTIconBadgeView::showTextImage(const std::shared_ptr<HTDarkeningImageView>& view,
                                    const std::shared_ptr<HTIconAccessoryImage>& image, double alpha)
{
    // Brightness is copied from the lozenge, so a text view created while the icon is dimmed
    // starts out equally dimmed.
    view->setImageBrightness(image, backgroundView_->brightness());
    view->setAlpha(alpha);
}

void HTIconBadgeView::resetBackgroundTransform()
{
    backgroundView_->setTransform(FNAffineTransform::identity());
}

void HTIconBadgeView::configureForIconLocationHighlighted(const std::shared_ptr<HTIcon>& icon, int location,
                                                          bool highlighted)
{
    addSubviewsIfNeeded();
    const std::optional<std::string> text = icon ? icon->accessoryTextForLocation(location) : std::nullopt;
    // Out with the old only after the new is out, so an unchanged text never drops to no holder.
    auto image = _checkoutImageForTextHighlighted(text, highlighted, class_);
    HTIconAccessoryImageCountedMap()->checkinValue(textImage_.get());
    text_ = text;
    textImage_ = image;
    showTextImage(textView_, image, 1);
    resizeForTextImage(image);
    // An animated removal leaves the lozenge at one percent scale; without this reset the next
    // text would be configured but stay invisible.
    resetBackgroundTransform();
    displayingAccessory_ = image != nullptr;
}

void HTIconBadgeView::configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
    const std::shared_ptr<HTIcon>& icon, int location, bool highlighted, Block preparation, Block animation,
    HTIconAccessoryView::Completion completion)
{
    // The text is read now, not when the change runs, so a queued request shows the text the icon
    // had when it was asked for.
    _configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
        icon ? icon->accessoryTextForLocation(location) : std::nullopt, highlighted, std::move(preparation),
        std::move(animation), std::move(completion));
}

void HTIconBadgeView::_configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
    const std::optional<std::string>& text, bool highlighted, Block preparation, Block animation, HTIconAccessoryView::Completion completion)
{
    addSubviewsIfNeeded();
    if (animating_) {
        // The block is stored in the badge itself, so a strong reference would form a cycle and
        // keep the badge alive. There is a single slot: if requests B and C arrive during A, C
        // replaces B, and B is dropped together with its preparation, animation and completion
        // blocks.
        std::weak_ptr<HTIconBadgeView> weakSelf = std::static_pointer_cast<HTIconBadgeView>(shared_from_this());
        queuedAnimation_ = [weakSelf, text, highlighted, preparation, animation, completion] {
            if (auto self = weakSelf.lock())
                self->_configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(text, highlighted, preparation,
                                                                                            animation, completion);
        };
        return;
    }
    animating_ = true;
    // The blocks below hold this strong reference, which keeps the badge alive until the animation
    // has finished.
    auto self = std::static_pointer_cast<HTIconBadgeView>(shared_from_this());
    auto newImage = _checkoutImageForTextHighlighted(text, highlighted, class_);
    // Each path below runs this exactly once, which returns the old image and takes over the
    // checkout made just above. In the animated paths it runs inside the animation block, so the
    // caller's own changes animate along with the badge.
    auto update = [self, text, newImage, animation] {
        HTIconAccessoryImageCountedMap()->checkinValue(self->textImage_.get());
        self->text_ = text;
        self->textImage_ = newImage;
        self->displayingAccessory_ = newImage != nullptr;
        if (animation)
            animation();
    };
    // The completion runs while animating_ is still true, so a new change requested from it is
    // queued and started right after, not nested inside this one.
    auto finish = [self, completion](bool finished) {
        if (completion)
            completion(finished);
        self->animating_ = false;
        // The slot is emptied before the block runs. A queued change with unchanged text finishes
        // immediately and would otherwise find itself in the slot and run again without end.
        if (HTIconAccessoryView::Block queued = std::exchange(self->queuedAnimation_, nullptr))
            queued();
    };
    auto prepare = [preparation] {
        if (preparation)
            preparation();
    };
    const std::shared_ptr<HTIconAccessoryImage> shown = textImage_;
    // Nothing needs animating when the text is the same, or when neither the old nor the new text
    // has an image, as in a change from no text to "*". The caller's blocks still run, in the
    // usual order.
    if (HTEqualStrings(text, text_) || (!newImage && !shown)) {
        layoutIfNeeded();
        prepare();
        update();
        finish(true);
        return;
    }
    if (shown && newImage) {
        // Crossfade the texts while the lozenge takes the new width.
        incomingTextView_ = std::make_shared<HTDarkeningImageView>(FNRect{});
        // The new text starts transparent and is laid out before the animation begins, so it fades
        // in at its place instead of growing out of its empty rect.
        showTextImage(incomingTextView_, newImage, 0);
        backgroundView_->addSubview(incomingTextView_);
        layoutIfNeeded();
        prepare();
        PWView::animateWithDurationAnimationsCompletion(
            kBadgeAnimationDuration,
            [self, newImage, update] {
                self->resizeForTextImage(newImage);
                self->incomingTextView_->setAlpha(1);
                self->textView_->setAlpha(0);
                self->layoutIfNeeded();
                update();
            },
            [self, finish](bool finished) {
                // The incoming view takes over as textView_ before finish is called, because
                // finish may start a queued change that uses both members again.
                self->textView_->removeFromSuperview();
                self->textView_ = std::exchange(self->incomingTextView_, nullptr);
                finish(finished);
            });
    } else if (newImage) {
        // With no text on show there is nothing to fade. The lozenge takes its final size first,
        // then shrinks, and the animation only has to undo the scale.
        showTextImage(textView_, newImage, 1);
        resizeForTextImage(newImage);
        backgroundView_->setTransform(tinyScale());
        layoutIfNeeded();
        prepare();
        PWView::animateWithDurationAnimationsCompletion(
            kBadgeAnimationDuration,
            [self, update] {
                self->backgroundView_->setTransform(FNAffineTransform::identity());
                self->displayingAccessory_ = true;
                update();
            },
            finish);
    } else {
        prepare();
        PWView::animateWithDurationAnimationsCompletion(
            kBadgeAnimationDuration,
            [self, update] {
                // The old text stays in its view while the lozenge shrinks, so both vanish
                // together; the tiny scale remains until a later change or reuse resets it.
                self->backgroundView_->setTransform(tinyScale());
                update();
            },
            finish);
    }
}

FNPoint HTIconBadgeView::accessoryOriginForIconBounds(const FNRect& iconBounds) const
{
    const FNPoint overhang = _overhang();
    // A 24-point badge on an icon spanning 0 to 60 starts at 60 - 24 + 10 = 46 and ends 10 points
    // past the edge. Wider badges grow inwards, so the origin has to be asked for again whenever
    // the width changes. Right-to-left layouts use the left corner.
    const double x = PWApplication::userInterfaceLayoutDirectionIsRightToLeft()
                         ? -overhang.x
                         : iconBounds.maxX() - bounds().size.width + overhang.x;
    return {x, iconBounds.minY() - overhang.y};
}

void HTIconBadgeView::setAccessoryBrightness(float brightness)
{
    backgroundView_->setBrightness(brightness);
    textView_->setBrightness(brightness);
    // During a crossfade both texts are visible, so both have to be dimmed.
    if (incomingTextView_)
        incomingTextView_->setBrightness(brightness);
}

void HTIconBadgeView::prepareForReuse()
{
    displayingAccessory_ = false;
    // Only the text image goes back. The background image stays checked out for the next use and
    // is returned by the destructor.
    HTIconAccessoryImageCountedMap()->checkinValue(textImage_.get());
    textImage_ = nullptr;
    text_ = std::nullopt;
    textView_->setImage(nullptr);
    resizeForTextImage(nullptr);
    resetBackgroundTransform();
}

HTViewClass HTIconBadgeViewClassForLocation(const std::shared_ptr<HTIcon>&, int location)
{
    // Folders never get parallax; the car display has a badge of its own.
    if (location == HTIconLocationCarDisplay)
        return HTViewClass::of<HTAurigaIconBadgeView>();
    if (location == HTIconLocationFolder)
        return HTViewClass::of<HTIconBadgeView>();
    if (PWView::_motionEffectsSupported())
        return HTViewClass::of<HTIconParallaxBadgeView>();
    return HTViewClass::of<HTIconBadgeView>();
}
