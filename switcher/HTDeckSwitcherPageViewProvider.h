#pragma once

#include "layout/HTAppView.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTSwitcherAppViewWrapperPageContentView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FNQueue;
class HTAppSwitcherPageServiceRemoteViewController;
class HTAppSwitcherRemoteAlertCellView;
class HTAppSwitcherServiceCellView;
class HTAppSwitcherSnapshotView;
class HTDeckSwitcherPageView;
class HTDeckSwitcherPageViewProvider;
class HTDisplayItem;
class HTLayoutState;
class PWViewController;

// What the provider asks of the deck it makes pages for.
class HTDeckSwitcherPageViewProviderDelegate {
public:
    virtual ~HTDeckSwitcherPageViewProviderDelegate() = default;
    virtual int orientationForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) = 0;
    virtual std::shared_ptr<HTDisplayItem> initialDisplayItemForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) = 0;
    virtual std::shared_ptr<HTDisplayItem>
    nextDisplayItemForInteractiveTransitionForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) = 0;
    virtual std::shared_ptr<HTLayoutState> initialLayoutStateForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) = 0;
    virtual FNSize sizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>& item, HTDeckSwitcherPageViewProvider& provider) = 0;
    virtual FNSize contentSizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>& item,
                                                         HTDeckSwitcherPageViewProvider& provider) = 0;
    virtual std::shared_ptr<PWViewController> containerViewControllerForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) = 0;
};

// Decides what each deck card shows and keeps the costly contents only where needed: the live
// application for the one the switcher was entered from and those on screen, a stored snapshot
// for every other application (held only for a window of cards around the visible ones, made
// ahead in the background), and the one home card.
class HTDeckSwitcherPageViewProvider : public FNObject,
                                       public HTAppSwitcherPageViewDelegate,
                                       public HTSwitcherAppViewWrapperPageContentViewDelegate,
                                       public HTAppViewHostRequester {
public:
    static constexpr const char* kSnapshotQueueLabel = "HTAppSwitcherSnapshotView queue";
    using ItemKey = std::pair<std::string, std::string>;

    explicit HTDeckSwitcherPageViewProvider(const std::shared_ptr<HTDeckSwitcherPageViewProviderDelegate>& delegate);

    std::shared_ptr<HTDeckSwitcherPageViewProviderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTDeckSwitcherPageViewProviderDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<HTDeckSwitcherPageView> pageViewForDisplayItemSynchronously(const std::shared_ptr<HTDisplayItem>& item,
                                                                                bool synchronously);
    void purgePageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    void updateCachedPageViewsWithVisibleItemRangeScrollDirectionAllItems(std::uint32_t location, std::uint32_t length,
                                                                          bool forward,
                                                                          const std::vector<std::shared_ptr<HTDisplayItem>>& items);
    // The items shown live, and their contents.
    const std::map<ItemKey, std::shared_ptr<HTSwitcherAppViewWrapperPageContentView>>& currentlyHostedDisplayItems() const
    {
        return hostedApps_;
    }
    const std::map<ItemKey, std::shared_ptr<HTAppSwitcherSnapshotView>>& _appSnapshots() const { return appSnapshots_; }
    static std::size_t _totalItemsForWhichToKeepAroundSnapshots();
    static bool _useSnapshotsWhenPossible();

    // HTAppSwitcherPageViewDelegate
    int resizingPolicyForPageView(HTAppSwitcherPageView&) override { return HTAppSwitcherPageResizeToBounds; }
    FNAffineTransform contentViewTransformForPageView(HTAppSwitcherPageView&) override { return FNAffineTransform::identity(); }
    // HTSwitcherAppViewWrapperPageContentViewDelegate
    FNSize sizeForAppViewRepresenting(HTSwitcherAppViewWrapperPageContentView& view, const std::shared_ptr<HTDisplayItem>& item) override;
    // HTAppViewHostRequester
    std::string appViewRequesterIdentifier(const HTAppView&) const override { return "HTDeckSwitcherRequester"; }
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 1; }

private:
    static ItemKey _keyForItem(const HTDisplayItem& item);
    bool _shouldHostItemLive(const std::shared_ptr<HTDisplayItem>& item);
    bool _isSnapshotItem(const std::shared_ptr<HTDisplayItem>& item);
    bool _prefersDownscaledSnapshotForItem(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTSwitcherAppViewWrapperPageContentView> _liveContentForItem(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTAppSwitcherServiceCellView> _serviceViewForItem(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTAppSwitcherRemoteAlertCellView> _remoteAlertViewForItem(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTAppSwitcherSnapshotView> _snapshotViewForItem(const std::shared_ptr<HTDisplayItem>& item, bool preferDownscaled,
                                                                    bool synchronously);
    std::shared_ptr<HTDeckSwitcherPageView> _newPageViewForItem(const std::shared_ptr<HTDisplayItem>& item);

    std::weak_ptr<HTDeckSwitcherPageViewProviderDelegate> delegate_;
    std::shared_ptr<FNQueue> snapshotQueue_;
    std::uint32_t lastVisibleLocation_ = 0;
    std::uint32_t lastVisibleLength_ = 0;
    std::shared_ptr<HTDeckSwitcherPageView> homeScreenPageView_;
    std::map<ItemKey, std::shared_ptr<HTSwitcherAppViewWrapperPageContentView>> hostedApps_;
    std::map<ItemKey, std::shared_ptr<HTAppSwitcherSnapshotView>> appSnapshots_;
    // The served pages of switcher services, by bundle identifier, once they arrived.
    std::map<std::string, std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>> serviceViewControllers_;
};
