#pragma once

#include "foundation/FNGeometry.h"
#include "hearthuiservices/HTUISizeObservingView.h"
#include "notificationcenter/HTNCColumnViewController.h"
#include "notificationcenter/HTNotificationCenterWidgetHost.h"
#include "toolkit/PWViewController.h"
#include "toolkit/_PWSettings.h"

#include <functional>
#include <memory>
#include <vector>

class HTModeControlManager;
class HTModeViewController;
class HTNotificationSeparatorView;
class POAction;
class POBulletin;
class PWFont;
class PWScrollView;
class PWSwipeGestureRecognizer;

// Supplies the pager's content insets (the layout controller).
class HTModeViewControllerDelegate {
public:
    virtual ~HTModeViewControllerDelegate() = default;
    virtual FNEdgeInsets contentInsetsForModeViewController(const HTModeViewController& modeViewController) = 0;
};

// The notification centre's horizontal pager of modes: a header with a segmented mode control
// (one segment per page, titled with the page's title) over a paged scroll view that shows the
// selected page. A segment tap selects its page at once; a swipe over the pages moves to the
// neighbour with a spring. It forwards appearance to the selected page itself and keeps the
// pages' request handling, widget delegate and host presentation calls in step. Pages run right
// to left on screen when the interface does. Main thread only.
class HTModeViewController : public PWViewController,
                             public HTUISizeObservingViewDelegate,
                             public _PWSettingsKeyPathObserver,
                             public HTNotificationCenterWidgetHost,
                             public HTBulletinActionHandler {
public:
    static constexpr double kPadHeaderHeight = 67;
    static constexpr const char* kOnlyColumnsSupportedReason =
        "Only instances of 'HTNCColumnViewController' and subclasses are currently supported";

    HTModeViewController() = default;
    ~HTModeViewController() override;
    // Starts observing the centre's settings once the pager is owned.
    static std::shared_ptr<HTModeViewController> make();

    // Pages and selection. The list is in logical order; on screen it is reversed right to left.
    void setViewControllers(const std::vector<std::shared_ptr<PWViewController>>& viewControllers);
    std::vector<std::shared_ptr<PWViewController>> viewControllers() const;
    // Pages in layout order (left to right on screen).
    const std::vector<std::shared_ptr<HTNCColumnViewController>>& _pages() const { return pages_; }
    void addViewController(const std::shared_ptr<PWViewController>& viewController);
    void removeViewController(const std::shared_ptr<PWViewController>& viewController);
    std::shared_ptr<HTNCColumnViewController> selectedViewController() const { return selectedViewController_.lock(); }
    const std::shared_ptr<HTNCColumnViewController>& deselectedViewController() const { return deselectedViewController_; }
    void setSelectedViewController(const std::shared_ptr<PWViewController>& viewController)
    {
        setSelectedViewControllerAnimated(viewController, false);
    }
    void setSelectedViewControllerAnimated(const std::shared_ptr<PWViewController>& viewController, bool animated);
    // The overlay control's and both swipe recognizers' action.
    void handleModeChange(const std::shared_ptr<FNObject>& sender);

    // Header, content and layout.
    int layoutMode() const;
    static std::shared_ptr<PWFont> _buttonTitleFont();
    void _backgroundContrastDidChange();
    const std::shared_ptr<PWScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<PWView>& headerView() const { return headerView_; }
    const std::shared_ptr<HTModeControlManager>& modeControl() const { return modeControl_; }
    const std::shared_ptr<PWSwipeGestureRecognizer>& leftSwipeGestureRecognizer() const { return leftSwipeGestureRecognizer_; }
    const std::shared_ptr<PWSwipeGestureRecognizer>& rightSwipeGestureRecognizer() const { return rightSwipeGestureRecognizer_; }
    const std::shared_ptr<HTNotificationSeparatorView>& separator() const { return separator_; }
    bool isHeaderLayoutValid() const { return headerLayoutValid_; }
    bool isContentLayoutValid() const { return contentLayoutValid_; }
    bool isSegmentLayoutValid() const { return segmentLayoutValid_; }
    bool shouldLoadAllChildViews() const { return shouldLoadAllChildViews_; }

    // Requests and delegates.
    bool isRequestHandlingEnabled() const { return requestHandlingEnabled_; }
    void setRequestHandlingEnabled(bool enabled);
    std::shared_ptr<HTModeViewControllerDelegate> modeViewControllerDelegate() const { return modeViewControllerDelegate_.lock(); }
    void setModeViewControllerDelegate(const std::shared_ptr<HTModeViewControllerDelegate>& delegate);
    std::shared_ptr<HTBulletinActionHandler> bulletinActionHandler() const { return bulletinActionHandler_.lock(); }
    void setBulletinActionHandler(const std::shared_ptr<HTBulletinActionHandler>& handler) { bulletinActionHandler_ = handler; }
    // Where the bulletin's row shows, in the pager's view; zero when the selected page lists no
    // such row.
    FNRect rectForBulletin(const std::shared_ptr<POBulletin>& bulletin);

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    // HTUISizeObservingViewDelegate
    void sizeObservingViewDidChangeSize(HTUISizeObservingView& view, FNSize size) override;
    // _PWSettingsKeyPathObserver
    void settingsChangedValueForKeyPath(const std::shared_ptr<_PWSettings>& settings, const std::string& keyPath) override;
    // HTNotificationCenterWidgetHost
    void hostWillPresent() override;
    void hostDidPresent() override;
    void hostWillDismiss() override;
    void hostDidDismiss() override;
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetDelegate() const override;
    void setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate) override;
    // HTBulletinActionHandler
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>& completion) override;

private:
    std::shared_ptr<HTModeViewController> self() { return std::static_pointer_cast<HTModeViewController>(shared_from_this()); }
    void _loadHeaderView();
    void _loadContentView();
    void _layoutIfNecessary();
    void _layoutHeaderViewIfNecessary();
    void _layoutSegmentsIfNecessary();
    void _layoutContentIfNecessary();
    void _invalidateHeaderLayout();
    void _invalidateSegmentLayout();
    void _invalidateContentLayout();
    double _headerHeight() const;
    FNRect _modeControlFrameForHeaderBounds(const FNRect& bounds) const;
    FNEdgeInsets _contentInsets() const;
    void _addPage(const std::shared_ptr<HTNCColumnViewController>& page);
    void _selectPage(const std::shared_ptr<HTNCColumnViewController>& page, bool animated);
    void _reapplySelection();
    void _moveToOffset(FNPoint offset, bool animated);
    void _scrollAnimationFinished(bool finished);
    void _updateSwipeRecognizers();
    std::size_t _indexOfPage(const PWViewController* page) const;
    std::optional<FNPoint> _offsetForPage(const PWViewController* page) const;
    bool _pageViewLiesInPager(const std::shared_ptr<HTNCColumnViewController>& page) const;
    // Tells the selected page, when its view is in the pager and it is not in that state already.
    void _forwardAppearanceUnless(PWAppearanceState state, const std::function<void(PWViewController&)>& forward);
    template <typename Call> void _forEachHost(Call call) const;

    std::weak_ptr<HTBulletinActionHandler> bulletinActionHandler_;
    std::weak_ptr<HTNCColumnViewController> selectedViewController_;
    std::shared_ptr<HTNCColumnViewController> deselectedViewController_;
    std::shared_ptr<PWScrollView> contentView_;
    std::shared_ptr<PWView> headerView_;
    std::shared_ptr<HTModeControlManager> modeControl_;
    std::shared_ptr<PWSwipeGestureRecognizer> leftSwipeGestureRecognizer_;
    std::shared_ptr<PWSwipeGestureRecognizer> rightSwipeGestureRecognizer_;
    std::shared_ptr<HTNotificationSeparatorView> separator_;
    bool headerLayoutValid_ = false;
    bool contentLayoutValid_ = false;
    bool segmentLayoutValid_ = false;
    bool requestHandlingEnabled_ = false;
    bool shouldLoadAllChildViews_ = false;
    bool delegateProvidesContentInsets_ = false;
    std::vector<std::shared_ptr<HTNCColumnViewController>> pages_;
    std::shared_ptr<_PWSettings> observedSettings_;
    std::weak_ptr<HTModeViewControllerDelegate> modeViewControllerDelegate_;
};
