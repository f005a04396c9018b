#pragma once

#include "homescreen/icons/HTIconViewDelegate.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <string>
#include <vector>

class HTCommandTabSettings;
class HTDisplayItem;
class HTIconModel;
class HTIconView;
class PWImageView;
class PWView;
class _PWBackdropView;
class _PWBackdropViewSettings;
class HTCommandTabViewController;

// Told what the user chose in the keyboard switcher's bar.
class HTCommandTabViewControllerDelegate {
public:
    virtual ~HTCommandTabViewControllerDelegate() = default;
    virtual void viewControllerSelectedApplicationWithBundleID(HTCommandTabViewController& controller,
                                                               const std::string& bundleIdentifier) = 0;
    virtual void viewControllerWantsDismissal(HTCommandTabViewController& controller) = 0;
};

// The keyboard switcher's bar: the icons of the recent applications it copied when made, a
// selection square that Tab moves, and the key events that end the interaction (Escape cancels,
// letting go of the last modifier chooses). Main thread only.
class HTCommandTabViewController : public PWViewController, public HTIconViewDelegate {
public:
    HTCommandTabViewController();

    void showCommandTabBar();
    void next();
    void previous();
    // The display identifier of the item whose icon is selected; empty without icons.
    std::string selectedApplicationBundleID() const;

    std::shared_ptr<HTCommandTabViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTCommandTabViewControllerDelegate>& delegate) { delegate_ = delegate; }

    std::size_t selectedIndex() const { return selectedIndex_; }
    const std::vector<std::shared_ptr<HTIconView>>& iconViews() const { return iconViews_; }
    const std::shared_ptr<PWView>& blurredBackgroundView() const { return blurredBackgroundView_; }
    const std::shared_ptr<PWImageView>& selectionSquareView() const { return selectionSquareView_; }
    const std::shared_ptr<HTIconView>& selectedIconView() const { return selectedIconView_; }

    // PWViewController
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool canBecomeFirstResponder() const override { return true; }
    bool _handleKeyUIEvent(const std::shared_ptr<PWKeyUIEvent>& event) override;
    bool performKeyCommandAction(const std::string& action, const std::shared_ptr<PWKeyCommand>& command) override;

    void _handleCommandTab() { next(); }
    void _handleShiftCommandTab() { previous(); }

private:
    void _moveSelectionSquareToIconAtIndex(std::size_t index);
    void _layoutAppIcons();

    std::vector<std::shared_ptr<HTDisplayItem>> switcherDisplayItems_;
    // The display item each icon view was made from, in the same order.
    std::vector<std::shared_ptr<HTDisplayItem>> iconDisplayItems_;
    std::size_t selectedIndex_ = 0;
    std::shared_ptr<HTIconModel> iconModel_;
    std::vector<std::shared_ptr<HTIconView>> iconViews_;
    std::shared_ptr<HTCommandTabSettings> settings_;
    double barEdgeMargin_ = 0;
    double barHeight_ = 0;
    double iconMargin_ = 0;
    double selectionSquareSize_ = 0;
    int orientation_ = 1;
    std::shared_ptr<_PWBackdropViewSettings> blurSettings_;
    std::shared_ptr<_PWBackdropView> backgroundBackdropView_;
    std::shared_ptr<PWView> blurredBackgroundView_;
    std::shared_ptr<PWImageView> commandTabBackgroundBarMask_;
    std::shared_ptr<PWImageView> selectionSquareView_;
    std::shared_ptr<HTIconView> selectedIconView_;
    std::weak_ptr<HTCommandTabViewControllerDelegate> delegate_;
};
