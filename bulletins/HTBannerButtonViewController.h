#pragma once

#include "toolkit/PWViewController.h"

#include <memory>
#include <string>
#include <vector>

class HTBannerButtonView;
class HTBannerButtonViewController;
class HTNotificationVibrantButton;
class PWControl;

// Told which action button of a pulled-down banner was pressed, by its index among the titles.
class HTBannerButtonViewControllerDelegate {
public:
    virtual ~HTBannerButtonViewControllerDelegate() = default;
    virtual void buttonViewControllerDidSelectButtonAtIndex(HTBannerButtonViewController& controller,
                                                            std::size_t index) = 0;
};

// One button per action title in the pull-down area of a banner, reporting presses by title
// index whatever the layout order.
class HTBannerButtonViewController : public PWViewController {
public:
    void setButtonTitles(const std::vector<std::string>& titles);
    const std::vector<std::shared_ptr<HTNotificationVibrantButton>>& buttons() const { return buttons_; }
    HTBannerButtonView* buttonView();
    // The row's size across the main screen.
    FNSize preferredContentSize();

    std::shared_ptr<HTBannerButtonViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTBannerButtonViewControllerDelegate>& delegate) { delegate_ = delegate; }

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<HTNotificationVibrantButton> _buttonForActionTitle(const std::string& title);
    void _buttonPressed(const std::shared_ptr<PWControl>& sender);

    std::vector<std::shared_ptr<HTNotificationVibrantButton>> buttons_;
    std::weak_ptr<HTBannerButtonViewControllerDelegate> delegate_;
};
