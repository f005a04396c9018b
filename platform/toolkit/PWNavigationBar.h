#pragma once

#include "toolkit/PWNavigationItem.h"
#include "toolkit/PWView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PWBarButtonItem;
class PWButton;
class PWLabel;
class PWNavigationBar;

// Asked before the bar's back button takes the top item off; a navigation controller answers by
// popping its page, which pops the item.
class PWNavigationBarDelegate {
public:
    virtual ~PWNavigationBarDelegate() = default;
    virtual bool navigationBarShouldPopItem(PWNavigationBar&, PWNavigationItem&) { return true; }
};

// The bar across the top of a page: a stack of items, the top one's title in the middle and its
// bar buttons at the sides, in the bar's lowest 44 points (a bar may reach up under the status
// bar). With an item beneath the top one and no left button of its own, the left side is a back
// button titled with the item beneath ("Back" when it has no title), which pops the top item.
// Animated pushes and pops fade the new item's title and buttons in. Its default size for an
// interface orientation is the screen's width that way and 44 points high, 32 in landscape on a
// phone. Style 1 is black, else the bar is light; a translucent bar lets what lies beneath show
// through.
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

    static constexpr double kItemFadeDuration = 0.3;

    void pushNavigationItem(const std::shared_ptr<PWNavigationItem>& item) { pushNavigationItemAnimated(item, false); }
    void pushNavigationItemAnimated(const std::shared_ptr<PWNavigationItem>& item, bool animated);
    // The top item taken off (none when only one or none is left: the bottom item stays).
    std::shared_ptr<PWNavigationItem> popNavigationItemAnimated(bool animated);
    const std::vector<std::shared_ptr<PWNavigationItem>>& items() const { return items_; }
    void setItemsAnimated(std::vector<std::shared_ptr<PWNavigationItem>> items, bool animated);
    std::shared_ptr<PWNavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    // The item under the top one, which the back button returns to.
    std::shared_ptr<PWNavigationItem> backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }
    std::shared_ptr<PWNavigationBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWNavigationBarDelegate>& delegate) { delegate_ = delegate; }
    // The buttons drawn for the top item's bar buttons (none for an item without one); the left
    // one is the back button while there is one.
    const std::shared_ptr<PWButton>& leftButton() const { return leftButton_; }
    const std::shared_ptr<PWButton>& backButton() const { return backButton_; }
    const std::shared_ptr<PWButton>& rightButton() const { return rightButton_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    // Told by an item of this bar that what it shows changed.
    void _navigationItemDidChange(const PWNavigationItem& item);

    // PWView
    void layoutSubviews() override;

private:
    void applyStyle();
    std::shared_ptr<PWButton> addBarButton(const std::string& title, bool bold, std::function<void()> pressed);
    std::shared_ptr<PWButton> makeButton(const std::shared_ptr<PWBarButtonItem>& item);
    std::shared_ptr<PWButton> makeBackButton(const PWNavigationItem& back);
    void _backButtonPressed();
    // Shows the top item's title and buttons, fading them in when animated.
    void showTopItemAnimated(bool animated);

    long barStyle_ = 0;
    bool translucent_ = true;
    std::vector<std::shared_ptr<PWNavigationItem>> items_;
    std::weak_ptr<PWNavigationBarDelegate> delegate_;
    std::shared_ptr<PWButton> backButton_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWButton> leftButton_;
    std::shared_ptr<PWButton> rightButton_;
};
