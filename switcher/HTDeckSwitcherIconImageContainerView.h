#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class HTDisplayItem;
class HTLeafIcon;
class PWImage;
class PWImageView;

// The icon shown above a deck card: the home screen's icon of the card's item in the switcher
// title's format, its real picture faded in once it has been made.
class HTDeckSwitcherIconImageContainerView : public PWView {
public:
    explicit HTDeckSwitcherIconImageContainerView(std::shared_ptr<HTDisplayItem> item);
    static std::shared_ptr<HTDeckSwitcherIconImageContainerView> withDisplayItem(std::shared_ptr<HTDisplayItem> item);

    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }
    const std::shared_ptr<HTLeafIcon>& icon() const { return icon_; }
    const std::shared_ptr<PWImageView>& imageView() const { return imageView_; }
    void updateIcon();
    std::optional<std::string> displayName();

    // PWView
    void layoutSubviews() override;

private:
    void _configureImageView(const std::shared_ptr<PWImageView>& imageView);
    void _crossfadeToImage(const std::shared_ptr<PWImage>& image);

    std::shared_ptr<HTDisplayItem> displayItem_;
    std::shared_ptr<HTLeafIcon> icon_;
    bool lookedUp_ = false;
    std::shared_ptr<PWImageView> imageView_;
};
