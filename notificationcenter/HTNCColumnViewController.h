#pragma once

#include "hearthuiservices/HTUISizeObservingView.h"
#include "notificationcenter/HTModeViewControllerContentProviding.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class POAction;
class POBulletin;
class PWView;
class _PWContentUnavailableView;

// Performs bulletin actions for a column of the notification centre.
class HTBulletinActionHandler {
public:
    virtual ~HTBulletinActionHandler() = default;
    // Answers whether the action was handled; the completion runs once it is done.
    virtual bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                                       const std::function<void()>& completion) = 0;
};

// One column of the notification centre: it owns a notification table and shows the table's view
// while the table has content, else a content-unavailable view with a localized text, fading from
// one to the other over 0.4 s. Its own view tells it of size changes so that cached row heights are
// measured anew. Main thread only.
class HTNCColumnViewController : public PWViewController,
                                 public HTNCTableViewControllerDelegate,
                                 public HTUISizeObservingViewDelegate,
                                 public HTModeViewControllerContentProviding {
public:
    static constexpr double kViewTransitionDuration = 0.4;

    HTNCColumnViewController();
    ~HTNCColumnViewController() override;
    // Makes the table and registers for contrast changes once the column is owned.
    virtual void init();
    template <typename Column, typename... Args> static std::shared_ptr<Column> make(Args&&... args)
    {
        auto column = std::make_shared<Column>(std::forward<Args>(args)...);
        column->init();
        return column;
    }

    // The page's name where the centre shows it (its segment of the mode control).

    // The class of table this column makes; overridden by subclasses.
    virtual std::shared_ptr<HTNCTableViewController> makeTableViewController() const { return std::make_shared<HTNCTableViewController>(); }
    const std::shared_ptr<HTNCTableViewController>& ncTableViewController() const { return ncTableViewController_; }
    const std::shared_ptr<PWView>& contentProvidingView() const { return contentProvidingView_; }
    const std::shared_ptr<_PWContentUnavailableView>& contentUnavailableView() const { return contentUnavailableView_; }
    virtual std::string contentUnavailableText() const;
    static unsigned _contentUnavailableVibrantOptionsForCurrentState();

    FNSize contentSize() const;
    int layoutMode() const;
    bool isLayoutValid() const { return layoutValid_; }
    void invalidateContentLayout();
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool flag);
    std::shared_ptr<HTBulletinActionHandler> bulletinActionHandler() const { return bulletinActionHandler_.lock(); }
    void setBulletinActionHandler(const std::shared_ptr<HTBulletinActionHandler>& handler) { bulletinActionHandler_ = handler; }
    virtual bool isRequestHandlingEnabled() const { return requestHandlingEnabled_; }
    virtual void setRequestHandlingEnabled(bool enabled) { requestHandlingEnabled_ = enabled; }
    virtual void reloadSortOrder() {}

    virtual void insertAppropriateViewWithContent();
    void insertTableView();
    void transitionToBulletinViewControllerViewIfNecessary();
    virtual void transitionToContentUnavailableViewIfNecessary();
    void _transitionToBulletinViewControllerViewAnimated(bool toTable, bool animated);

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // HTNCTableViewControllerDelegate
    int layoutModeForNotificationCenterTableViewController(const HTNCTableViewController&) override { return layoutMode(); }
    // HTUISizeObservingViewDelegate
    void sizeObservingViewDidChangeSize(HTUISizeObservingView&, FNSize) override { invalidateContentLayout(); }
    // HTModeViewControllerContentProviding
    bool canRemoveViewOnDismissal(const HTModeViewController&) const override { return true; }

private:
    void _insertContentUnavailableView();
    void _removeBulletinViewControllerView();
    const std::shared_ptr<_PWContentUnavailableView>& _lazyContentUnavailableView();

    std::shared_ptr<HTNCTableViewController> ncTableViewController_;
    std::shared_ptr<_PWContentUnavailableView> contentUnavailableView_;
    std::shared_ptr<PWView> contentProvidingView_;
    bool scrollsToTop_ = false;
    bool layoutValid_ = false;
    bool requestHandlingEnabled_ = false;
    std::weak_ptr<HTBulletinActionHandler> bulletinActionHandler_;
};
