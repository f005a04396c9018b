#include "core/HTHUDView.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "foundation/FNBundle.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

constexpr double kSide = 155;
constexpr FNSize kBlockSize{7, 5};
constexpr double kBlockPitch = 8;

double mainScreenScale()
{
    const auto screen = PWScreen::mainScreen();
    return screen && screen->scale() > 0 ? screen->scale() : 1;
}

std::shared_ptr<GXImage> blackShapeOf(const std::shared_ptr<PWImage>& image)
{
    GXContext context(image->size(), mainScreenScale());
    context.drawImage(*image->bitmap(), {{0, 0}, image->size()});
    context.fillRect({{0, 0}, image->size()}, GXColor{0, 0, 0, 1}, GXBlendMode::SourceAtop);
    return context.takeImage();
}

FNRect centredIntegral(FNSize size, const FNRect& in)
{
    return {{std::floor(in.origin.x + (in.size.width - size.width) / 2),
             std::floor(in.origin.y + (in.size.height - size.height) / 2)},
            size};
}

} // namespace

void HTHUDView::_buildLayers()
{
    setFrame(FNRect::make(0, 0, kSide, kSide));
    setOpaque(false);
    setClipsToBounds(true);
    layer()->setCornerRadius(9);
    // Stands for the platform's blurred backdrop: a light translucent square the mask darkens.
    backdropView_ = std::make_shared<PWView>(bounds());
    backdropView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.86, 0.94));
    addSubview(backdropView_);
    backdropMaskImageView_ = std::make_shared<PWImageView>(bounds());
    backdropMaskImageView_->setAlpha(0.5);
    backdropView_->addSubview(backdropMaskImageView_);
    blockView_ = std::make_shared<PWView>(trackFrame());
    addSubview(blockView_);
    _updateBackdropMask();
    setNeedsLayout();
}

double HTHUDView::trackInset()
{
    const double scale = mainScreenScale();
    return std::round(15.5 * scale) / scale;
}

FNRect HTHUDView::trackFrame()
{
    return FNRect::make(13, 148 - trackInset(), 129, 7);
}

void HTHUDView::setTitle(const std::string& title)
{
    if (title == title_)
        return;
    title_ = title;
    _updateBackdropMask();
}

void HTHUDView::setSubtitle(const std::string& subtitle)
{
    if (subtitle == subtitle_)
        return;
    subtitle_ = subtitle;
    _updateBackdropMask();
}

void HTHUDView::setImage(const std::shared_ptr<PWImage>& image)
{
    if (image == image_)
        return;
    image_ = image;
    _updateBackdropMask();
}

void HTHUDView::setShowsProgress(bool shows)
{
    if (shows == showsProgress_)
        return;
    showsProgress_ = shows;
    _updateBackdropMask();
    setNeedsLayout();
}

void HTHUDView::setProgress(double progress)
{
    if (!(progress >= 0 && progress <= 1) || progress == progress_)
        return;
    progress_ = progress;
    setNeedsLayout();
}

std::shared_ptr<PWImage> HTHUDView::backdropMaskImage() const
{
    return backdropMaskImageView_->image();
}

void HTHUDView::_updateBackdropMask()
{
    const FNSize size = bounds().size;
    GXContext context(size, mainScreenScale());
    const GXColor black{0, 0, 0, 1};
    if (!title_.empty()) {
        GXTextLayout text(title_, {GXFont::boldSystemFont(16), black});
        const FNSize measured = text.sizeForWidth(size.width);
        text.drawInRect(context, {{std::floor((size.width - measured.width) * 0.5), 10}, measured});
    }
    if (image_ && image_->bitmap()) {
        FNRect rect = displaysLabel() ? centredIntegral(image_->size(), FNRect::make(0, 0, kSide, kSide))
                                      : centredIntegral(image_->size(), FNRect::make(0, 0, kSide, 148 - trackInset()));
        if (displaysLabel())
            rect.origin.y += 3;
        context.drawImage(*blackShapeOf(image_), rect);
    }
    if (!subtitle_.empty()) {
        GXTextLayout text(subtitle_, {GXFont::systemFont(14), black});
        const FNSize measured = text.sizeForWidth(size.width);
        text.drawInRect(context, {{std::floor((size.width - measured.width) * 0.5), 140 - measured.height + 3}, measured});
    } else if (showsProgress_) {
        context.fillRect(trackFrame(), black);
    }
    backdropMaskImageView_->setImage(PWImage::imageWithBitmap(context.image()));
}

std::string HTHUDView::localizedString(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

std::shared_ptr<PWImage> HTHUDView::imageNamed(const std::string& name)
{
    return PWImage::imageNamedInBundle(name, FNBundle::mainBundle());
}

std::shared_ptr<PWColor> HTHUDView::_blockColorForValue(double value) const
{
    return value <= progress_ ? PWColor::colorWithWhiteAlpha(1, 1) : PWColor::colorWithWhiteAlpha(0, 0);
}

void HTHUDView::layoutSubviews()
{
    _updateBlockView();
}

void HTHUDView::_updateBlockView()
{
    while (!blockView_->subviews().empty())
        blockView_->subviews().back()->removeFromSuperview();
    if (!showsProgress_)
        return;
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    const double advance = rightToLeft ? -kBlockPitch : kBlockPitch;
    double x = rightToLeft ? 121 : 1;
    const double step = progressIndicatorStep();
    for (int index = 1; index * step <= 1; ++index) {
        const double value = index * step;
        auto block = std::make_shared<PWView>(FNRect{{x, 1}, kBlockSize});
        block->setBackgroundColor(_blockColorForValue(value));
        blockView_->addSubview(block);
        x += advance;
        _updateBlockViewValueBlockSizePoint(blockView_, value, kBlockSize, {x, 1});
    }
}

void HTHUDView::cancelDismissal()
{
    PWView::animateWithDurationAnimations(0, [this] {
        setAlpha(1);
        blockView_->setAlpha(1);
    });
}

void HTHUDView::dismissWithCompletion(std::function<void(bool finished)> completion)
{
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        1.0, 0, 0, [this] { setAlpha(0); }, std::move(completion));
    PWView::animateWithDurationAnimations(0.75, [this] { blockView_->setAlpha(0); });
}
