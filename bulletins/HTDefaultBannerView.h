#pragma once

#include "bulletins/HTVibrantBannerView.h"
#include "toolkit/PWView.h"

#include <memory>

class HTBulletinBannerItem;
class HTDefaultBannerTextView;
class HTDefaultBannerViewSource;
class HTUIBannerContext;
class HTUIBannerItem;
class PWColor;
class PWImageView;

// The content of an ordinary bulletin banner: the application's small icon at the leading edge,
// the banner text beside it, an attachment thumbnail at the trailing edge and, when given, a
// secondary content view below the text. Pulling the banner down cross-fades from the message to
// the hidden text and fades the thumbnail in. Main thread only.
class HTDefaultBannerView : public PWView, public HTVibrantBannerView {
public:
    static constexpr double kTextInset = 31;
    static constexpr double kIconSize = 20;
    static constexpr double kPhoneContentInset = 15;
    static constexpr double kTabletAttachmentGap = 20;
    static constexpr double kTextHeightInset = 10;
    static constexpr double kSecondaryContentInset = 4;

    // The view of a context whose item gives the default banner's content.
    static std::shared_ptr<HTDefaultBannerView> withContext(const std::shared_ptr<HTUIBannerContext>& context);
    explicit HTDefaultBannerView(const std::shared_ptr<HTUIBannerContext>& context);

    const std::shared_ptr<HTUIBannerContext>& bannerContext() const { return context_; }
    const std::shared_ptr<HTDefaultBannerTextView>& textView() const { return textView_; }
    const std::shared_ptr<PWImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<PWImageView>& attachmentImageView() const { return attachmentImageView_; }
    void setSecondaryContentView(const std::shared_ptr<PWView>& view);
    void setPercentPulledDown(double percent);

    FNRect _attachmentImageViewFrameForBounds(const FNRect& bounds) const;
    FNRect _contentFrameForBounds(const FNRect& bounds) const;
    FNRect _iconImageViewFrame() const;
    FNRect _textViewFrameForBounds(const FNRect& bounds) const;
    FNRect _secondaryContentFrameForBounds(const FNRect& bounds) const;
    double _iconInsetY() const;

    // The date's colour is the view's to hand out only while it blends into the backdrop (full
    // graphics quality, the background's contrast not enhanced).
    static std::shared_ptr<PWColor> _defaultRelevanceDateColor();
    std::shared_ptr<PWColor> defaultColorForElement(int element) const override;
    std::shared_ptr<PWColor> colorForElement(int element) const override;
    void setColorForElement(const std::shared_ptr<PWColor>& color, int element) override;

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;

private:
    void _addViews();
    static bool _relevanceDateBlendsIntoTheBackdrop();
    bool _showAttachmentPreview() const;

    std::shared_ptr<HTUIBannerContext> context_;
    std::shared_ptr<HTUIBannerItem> item_;
    const HTDefaultBannerViewSource* viewSource_ = nullptr;
    std::shared_ptr<PWImageView> iconImageView_;
    std::shared_ptr<HTDefaultBannerTextView> textView_;
    std::shared_ptr<PWImageView> attachmentImageView_;
    std::shared_ptr<PWView> secondaryContentView_;
};
