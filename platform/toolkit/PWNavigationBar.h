#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWBarButtonItem;
class PWButton;
class PWLabel;

// What a navigation bar shows for one page: a title and a button on either side.
class PWNavigationItem : public FNObject {
public:
    explicit PWNavigationItem(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    const std::shared_ptr<PWBarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<PWBarButtonItem> item) { left_ = std::move(item); }
    const std::shared_ptr<PWBarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<PWBarButtonItem> item) { right_ = std::move(item); }

private:
    const std::string title_;
    std::shared_ptr<PWBarButtonItem> left_;
    std::shared_ptr<PWBarButtonItem> right_;
};

// The bar across the top of a page: the top item's title in the middle and its bar buttons at the
// sides, in the bar's lowest 44 points (a bar may reach up under the status bar). Its default
// size for an interface orientation is the screen's width that way and 44 points high, 32 in
// landscape on a phone. Style 1 is black, else the bar is light; a translucent bar lets what lies
// beneath show through.
class PWNavigationBar : public PWView {
public:
    static constexpr double kDefaultHeight = 44;
    static constexpr double kLandscapePhoneHeight = 32;

    using PWView::PWView;

    static FNSize defaultSizeForOrientation(int orientation);

    long barStyle() const { return barStyle_; }
    void setBarStyle(long style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);

    void pushNavigationItem(const std::shared_ptr<PWNavigationItem>& item);
    const std::shared_ptr<PWNavigationItem>& topItem() const { return topItem_; }
    // The buttons drawn for the top item's bar buttons (none for an item without one).
    const std::shared_ptr<PWButton>& leftButton() const { return leftButton_; }
    const std::shared_ptr<PWButton>& rightButton() const { return rightButton_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }

    // PWView
    void layoutSubviews() override;

private:
    void applyStyle();
    std::shared_ptr<PWButton> makeButton(const std::shared_ptr<PWBarButtonItem>& item);

    long barStyle_ = 0;
    bool translucent_ = true;
    std::shared_ptr<PWNavigationItem> topItem_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWButton> leftButton_;
    std::shared_ptr<PWButton> rightButton_;
};
