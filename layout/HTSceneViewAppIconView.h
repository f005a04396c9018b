#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTIcon;
class HTIconImageView;
class PWLabel;

// An application's icon with its name below, as a resize placeholder shows it; the icon image
// view comes from the shared pool and goes back to it.
class HTSceneViewAppIconView : public PWView {
public:
    explicit HTSceneViewAppIconView(const std::shared_ptr<HTIcon>& icon);
    ~HTSceneViewAppIconView() override;
    // Builds the subviews, which need the view shared.
    static std::shared_ptr<HTSceneViewAppIconView> withIcon(const std::shared_ptr<HTIcon>& icon);

    bool showsAppIconBorder() const { return showsAppIconBorder_; }
    // A soft dark glow behind the icon.
    void setShowsAppIconBorder(bool shows);
    const std::shared_ptr<HTIconImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<PWLabel>& label() const { return label_; }
    const std::shared_ptr<PWView>& iconBorderView() const { return iconBorderView_; }

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    void layoutSubviews() override;

private:
    void build();

    bool showsAppIconBorder_ = false;
    std::shared_ptr<HTIcon> icon_;
    std::shared_ptr<HTIconImageView> imageView_;
    std::shared_ptr<PWLabel> label_;
    std::shared_ptr<PWView> iconBorderView_;
};
