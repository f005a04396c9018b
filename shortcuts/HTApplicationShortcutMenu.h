#pragma once

#include "toolkit/PWView.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class HTApplication;
class HTApplicationShortcutMenu;
class HTIconView;
class HTSApplicationShortcutItem;
class PWGestureRecognizer;

// Told what happens to a shortcut menu: shown, an item chosen (none: dismissed by a tap beside
// the items), gone.
class HTApplicationShortcutMenuDelegate {
public:
    virtual ~HTApplicationShortcutMenuDelegate() = default;
    virtual void applicationShortcutMenuActivateShortcutItemIndex(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                                  const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                                  long index) = 0;
    virtual void applicationShortcutMenuDidPresent(const std::shared_ptr<HTApplicationShortcutMenu>& menu) = 0;
    virtual void applicationShortcutMenuDidDismiss(const std::shared_ptr<HTApplicationShortcutMenu>& menu) = 0;
};

// The menu of an application's shortcut items over the home screen, opened by a firm press on its
// icon: it peeks while the press is light, presents once the press is firm (or when asked), and
// then a tap on an item chooses it and a tap anywhere else dismisses it. It covers its host's view
// and lists the items in a panel under the icon. Main thread.
class HTApplicationShortcutMenu : public PWView {
public:
    enum State { Dismissed = 0, Peeking = 1, Presenting = 2, Presented = 3, Dismissing = 4 };
    // The press that presents a peeking menu.
    static constexpr double kPresentForce = 4.0;
    static constexpr double kItemHeight = 52;
    static constexpr double kPanelWidth = 250;
    static constexpr double kDismissDuration = 0.2;

    HTApplicationShortcutMenu(const FNRect& frame, std::shared_ptr<HTApplication> application,
                              std::shared_ptr<HTIconView> iconView, long orientation);

    const std::shared_ptr<HTApplication>& application() const { return application_; }
    const std::shared_ptr<HTIconView>& iconView() const { return iconView_; }
    // The application's items, as published by it.
    const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& shortcutItems() const { return items_; }
    void setApplicationShortcutMenuDelegate(const std::shared_ptr<HTApplicationShortcutMenuDelegate>& delegate)
    {
        delegate_ = delegate;
    }
    State state() const { return state_; }
    bool isPresented() const { return state_ == Presented; }
    // Follows the press: firm enough, it presents; lifted before that, the menu goes.
    void updateFromPressGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void presentAnimated(bool animated);
    // The completion runs once the menu is gone (at once when it already is).
    void dismissAnimatedCompletionHandler(bool animated, std::function<void()> completion);
    // Where the item's row lies, in this view.
    FNRect frameOfItemAtIndex(std::size_t index) const;

private:
    std::shared_ptr<HTApplicationShortcutMenu> self();
    void _layOutPanel();
    void _tappedAt(FNPoint location);

    std::shared_ptr<HTApplication> application_;
    std::shared_ptr<HTIconView> iconView_;
    long orientation_;
    std::vector<std::shared_ptr<HTSApplicationShortcutItem>> items_;
    std::shared_ptr<PWView> panel_;
    State state_ = Peeking;
    std::weak_ptr<HTApplicationShortcutMenuDelegate> delegate_;
};
