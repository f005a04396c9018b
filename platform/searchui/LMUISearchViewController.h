#pragma once

#include "searchui/LMUISearchModel.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNCancellable;
class LMUISearchHeader;
class PWView;
class SHSSystemService;

// Posted (the search view controller as object) once the results of a query have loaded: on the
// main queue's next turn after the query changed or was committed with the return key.
inline constexpr const char* LMUISearchResultDidLoadNotification = "SearchResultDidLoad";

// The search framework's header: the height the pull-down reveals before search shows whole.
inline constexpr double kLMUISearchHeaderHeight = 56;

// What the search interface asks of the process that hosts it.
class LMUISearchPluginWrapperInterface {
public:
    virtual ~LMUISearchPluginWrapperInterface() = default;
    virtual double _accessibilityActivationAnimationStartDelay() const = 0;
    // Put search away as the gesture that showed it would.
    virtual void requestGestureResetAnimated(bool animated) = 0;
    virtual std::optional<std::string> displayNameForApplicationWithBundleIdentifier(const std::string& identifier) const = 0;
    virtual void searchViewControllerWillTriggerLaunch() = 0;
    virtual bool needsStatusBarLayoutLayer() const = 0;
    virtual void setNeedsStatusBarLayoutLayer(bool needs) = 0;
    virtual bool needsFakeStatusBarForModalPresentation() const = 0;
    virtual void setNeedsFakeStatusBarForModalPresentation(bool needs) = 0;
    virtual bool isDisplayLayoutElementActive() const = 0;
    virtual void setDisplayLayoutElementActive(bool active) = 0;
};

// How the host moves search on and off screen.
class LMUISearchViewControllerPresentation {
public:
    virtual ~LMUISearchViewControllerPresentation() = default;
    virtual void willBeginPresentingAnimatedFromSource(bool animated, long source) = 0;
    virtual void updatePresentationProgress(float progress) = 0;
    virtual void didFinishPresenting(bool presented) = 0;
    virtual void willBeginDismissing(bool animated) = 0;
};

// The system search interface: a search field over the installed applications whose names match
// what is typed, the results in a scrolling list under it. One per process. It shows from the
// start of a presentation until a presentation finishes unpresented or it is dismissed; while it
// is presented it holds the host's display-layout element and status-bar layout layer. Pulled
// down from the top, its field takes the keyboard as the presentation finishes; a page beside
// the home pages takes it when asked. Main thread.
class LMUISearchViewController : public PWViewController,
                                 public LMUISearchViewControllerPresentation,
                                 public PWTextFieldDelegate,
                                 public PWTableViewDataSource {
public:
    static std::shared_ptr<LMUISearchViewController> sharedInstance();

    void setHost(const std::shared_ptr<LMUISearchPluginWrapperInterface>& host) { host_ = host; }
    std::shared_ptr<LMUISearchPluginWrapperInterface> host() const { return host_.lock(); }

    // 1 top (the pull-down), 2 or 8 for a page beside the first home page.
    std::uint32_t presentsFromEdge() const { return presentsFromEdge_; }
    void setPresentsFromEdge(std::uint32_t edge) { presentsFromEdge_ = edge; }
    bool isVisible() const { return visible_; }
    bool isFadingOut() const { return fadingOut_; }
    bool _hasResults() const { return !resultIdentifiers().empty(); }
    float presentationProgress() const { return presentationProgress_; }

    void dismiss() { dismissAnimatedCompletionBlock(false, nullptr); }
    void dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion);
    // Search's own way out: the keyboard goes and the host puts search away as its gesture would.
    void _dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion);

    void willBeginPresentingAnimatedFromSource(bool animated, long source) override;
    void updatePresentationProgress(float progress) override;
    void didFinishPresenting(bool presented) override;
    void willBeginDismissing(bool animated) override;

    // What the user typed; the results are the installed applications whose names hold it,
    // ignoring case, in name order, kept in the shared search model (the rows follow it).
    const std::string& queryText() const { return query_; }
    void setQueryText(const std::string& text);
    const std::vector<std::string>& resultIdentifiers() const { return LMUISearchModel::sharedInstance()->resultIdentifiers(); }
    // The rows that show the results, in order (those on screen), and the button that puts
    // search away.
    std::vector<std::shared_ptr<PWView>> resultRowViews() const;
    const std::shared_ptr<PWView>& cancelButton() const { return cancelButton_; }
    // The field's strip and the list the results scroll in (the view is loaded for them).
    const std::shared_ptr<LMUISearchHeader>& searchHeader();
    const std::shared_ptr<PWTableView>& searchTableView();
    // The field's text changed: search for it.
    void _searchFieldEditingChanged();
    // The return key: the keyboard goes and the query is searched again in full.
    void _searchFieldReturnPressed();
    // The field takes or gives up the keyboard.
    void _setShowingKeyboard(bool showing);
    // The user chose a result: the host hears of the launch, and the application opens.
    void launchResultAtIndex(std::size_t index);

    void loadView() override;
    void viewDidLayoutSubviews() override;

    // PWTextFieldDelegate
    bool textFieldShouldReturn(const std::shared_ptr<PWTextField>& field) override;
    // PWTableViewDataSource: one section of the results; a row chosen launches its application.
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return 1; }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override;
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;

private:
    void _setPresented(bool presented);
    void _reloadResultViews();
    void _loadResultsOnNextTurn();

    std::weak_ptr<LMUISearchPluginWrapperInterface> host_;
    std::uint32_t presentsFromEdge_ = 1;
    float presentationProgress_ = 0;
    bool visible_ = false;
    bool fadingOut_ = false;
    bool presented_ = false;
    std::string query_;
    std::shared_ptr<LMUISearchHeader> header_;
    std::shared_ptr<PWView> cancelButton_;
    std::shared_ptr<PWTableView> results_;
    std::shared_ptr<FNCancellable> resultLoad_;
    std::shared_ptr<SHSSystemService> systemService_;
};

// The search framework's navigation controller: hosts its root controller's view, filling it.
class LMUINavigationController : public PWViewController {
public:
    static std::shared_ptr<LMUINavigationController> initWithRootViewController(
        const std::shared_ptr<PWViewController>& root);
    const std::shared_ptr<PWViewController>& rootViewController() const { return root_; }
    void loadView() override;
    void viewDidLayoutSubviews() override;
    // The status bar's layout changed: lay the root out again.
    void _updateLayoutForStatusBarAndInterfaceOrientation();

private:
    std::shared_ptr<PWViewController> root_;
};
