/*
 * Declares the view for one car banner, tying three roles together: it is the view itself, the
 * observer its banner item tells about display changes, and the delegate of its date label. The
 * context comes in at construction together with the session configuration, and the view keeps
 * both next to the item and the subviews it draws. An item reload and a date label change each
 * arrive through their own override, while placing the subviews belongs to layoutSubviews.
 */
#pragma once

#include "car/HTAurigaBannerItem.h"

#include "notificationui/NZNotificationDateLabel.h"
#include "toolkit/PWView.h"

#include <memory>

// Forward declarations are enough here because the header only stores and returns shared pointers
// to these types. Code that calls into a button or label has to include that type's own header.
class HTAurigaBannerViewButton;
class HTAurigaSessionConfiguring;
class HTUIBannerContext;
class NZDateLabel;
class PWImageView;
class PWLabel;

// One car banner drawn: the glyph on the leading side, the title with an optional subtitle, the
// time after the title, and on the trailing side "OK" when selecting only acknowledges, else a
// chevron. Black on day, white on night; follows its item's display changes.
class HTAurigaBannerView : public PWView, public HTAurigaBannerItemObserver, public HTDateLabelDelegate {
public:
    static std::shared_ptr<HTAurigaBannerView> viewWithConfigurationContext(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                                                            std::shared_ptr<HTUIBannerContext> context);
    HTAurigaBannerView(std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::shared_ptr<HTUIBannerContext> context);
    ~HTAurigaBannerView() override;

    // This and the accessors below return references to the members, so a caller that may outlive
    // the view must copy the shared pointer.
    const std::shared_ptr<HTUIBannerContext>& bannerContext() const { return context_; }
    bool shouldBorrowScreen() const { return true; }
    bool canBecomeFirstResponder() const { return true; }

    const std::shared_ptr<PWImageView>& categoryImageView() const { return categoryImageView_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWLabel>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<HTAurigaBannerViewButton>& okButton() const { return okButton_; }
    const std::shared_ptr<HTAurigaBannerViewButton>& actionButton() const { return actionButton_; }
    const std::shared_ptr<NZDateLabel>& relevanceDateLabel() const { return relevanceDateLabel_; }

    // HTAurigaBannerItemObserver
    void aurigaBannerItemDidReloadDisplayProperties(const std::shared_ptr<HTAurigaBannerItem>& item) override;

    // PWView
    void layoutSubviews() override;
    void dateLabelDidChange(const std::shared_ptr<PWLabel>& label) override;

private:
    void _build();
    // An empty optional means no date at all, which is not the same as a date of 0.
    void _setRelevanceDate(std::optional<double> date);
    bool _hasSubtitle() const;

    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    std::shared_ptr<HTUIBannerContext> context_;
    // The view shares ownership of the item it observes. An owning pointer back from the item
    // would form a cycle that keeps both alive.
    std::shared_ptr<HTAurigaBannerItem> bannerItem_;
    std::shared_ptr<PWColor> textColor_;
    std::shared_ptr<PWColor> tintColor_;
    std::shared_ptr<PWImageView> categoryImageView_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> subTitleLabel_;
    float titleAscender_ = 0;
    float subTitleAscender_ = 0;
    std::shared_ptr<HTAurigaBannerViewButton> okButton_;
    std::shared_ptr<HTAurigaBannerViewButton> actionButton_;
    std::shared_ptr<NZDateLabel> relevanceDateLabel_;
};
