#include "searchui/LMUISearchViewController.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNStringCompare.h"
#include "foundation/FNValue.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSSystemService.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <algorithm>

namespace {

constexpr double kLMUISearchFieldInset = 8;
constexpr double kLMUISearchFieldHeight = 36;
constexpr double kLMUISearchCancelWidth = 64;
constexpr double kLMUISearchRowHeight = 44;
// Results shown at most; a query matching more keeps the first ones in name order.
constexpr std::size_t kLMUISearchMaximumResults = 24;
// A query longer than any name matches nothing; it is kept only this long.
constexpr std::size_t kLMUISearchMaximumQueryLength = 256;

} // namespace

std::shared_ptr<LMUISearchViewController> LMUISearchViewController::sharedInstance()
{
    static FNProcessWide<LMUISearchViewController> shared;
    return shared.get();
}

void LMUISearchViewController::dismissAnimatedCompletionBlock(bool, std::function<void()> completion)
{
    const bool wasShowing = visible_;
    visible_ = false;
    fadingOut_ = false;
    presentationProgress_ = 0;
    if (wasShowing)
        _setPresented(false);
    if (completion)
        completion();
}

void LMUISearchViewController::willBeginPresentingAnimatedFromSource(bool, long)
{
    visible_ = true;
    fadingOut_ = false;
}

void LMUISearchViewController::updatePresentationProgress(float progress)
{
    presentationProgress_ = progress;
    if (isViewLoaded())
        view()->setAlpha(std::clamp(double(progress), 0.0, 1.0));
}

void LMUISearchViewController::didFinishPresenting(bool presented)
{
    fadingOut_ = false;
    visible_ = presented;
    if (isViewLoaded())
        view()->setAlpha(presented ? 1 : 0);
    _setPresented(presented);
}

void LMUISearchViewController::willBeginDismissing(bool) { fadingOut_ = visible_; }

void LMUISearchViewController::_setPresented(bool presented)
{
    if (presented == presented_)
        return;
    presented_ = presented;
    auto host = host_.lock();
    if (!host)
        return;
    host->setDisplayLayoutElementActive(presented);
    // The pull-down lays the status bar out over search; a page beside the home pages lays it out itself.
    if (presentsFromEdge_ == 1)
        host->setNeedsStatusBarLayoutLayer(presented);
}

void LMUISearchViewController::setQueryText(const std::string& text)
{
    query_ = text.substr(0, kLMUISearchMaximumQueryLength);
    std::vector<std::string> results;
    auto host = host_.lock();
    if (!query_.empty() && host) {
        const std::string wanted = FNLowercasedString(query_);
        std::vector<std::pair<std::string, std::string>> matches;
        for (const auto& application : SHApplicationLibrary::sharedInstance()->allInstalledApplications()) {
            const auto name = host->displayNameForApplicationWithBundleIdentifier(application->bundleIdentifier());
            if (name && FNLowercasedString(*name).find(wanted) != std::string::npos)
                matches.emplace_back(*name, application->bundleIdentifier());
        }
        std::sort(matches.begin(), matches.end());
        for (const auto& match : matches) {
            if (results.size() == kLMUISearchMaximumResults)
                break;
            results.push_back(match.second);
        }
    }
    if (isViewLoaded())
        fieldLabel_->setText(query_.empty() ? std::string("Search") : query_);
    // The rows follow the model's change.
    LMUISearchModel::sharedInstance()->setResultIdentifiers(std::move(results));
}

void LMUISearchViewController::launchResultAtIndex(std::size_t index)
{
    const std::vector<std::string>& results = resultIdentifiers();
    if (index >= results.size())
        return;
    const std::string identifier = results[index];
    if (auto host = host_.lock())
        host->searchViewControllerWillTriggerLaunch();
    if (!systemService_)
        systemService_ = std::make_shared<SHSSystemService>();
    systemService_->openApplicationOptionsWithResult(identifier, FNValue::dictionary({}), [identifier](std::optional<FNError> error) {
        if (error)
            FNLog("Search could not open %@: %@", identifier, error->description);
    });
}

void LMUISearchViewController::loadView()
{
    auto root = std::make_shared<PWView>(PWScreen::mainScreen()->bounds());
    root->setAlpha(visible_ ? 1 : 0);
    field_ = std::make_shared<PWView>(FNRect{});
    field_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.3));
    field_->layer()->setCornerRadius(10);
    fieldLabel_ = std::make_shared<PWLabel>(FNRect{});
    fieldLabel_->setFont(PWFont::systemFontOfSize(17));
    fieldLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.8));
    fieldLabel_->setText(query_.empty() ? std::string("Search") : query_);
    field_->addSubview(fieldLabel_);
    root->addSubview(field_);
    auto cancel = std::make_shared<PWButton>(FNRect{});
    cancel->setTitleForState(std::string("Cancel"), PWControlStateNormal);
    cancel->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
    std::weak_ptr<LMUISearchViewController> weakSelf = std::static_pointer_cast<LMUISearchViewController>(shared_from_this());
    cancel->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            auto strong = weakSelf.lock();
            if (auto host = strong ? strong->host_.lock() : nullptr)
                host->requestGestureResetAnimated(true);
        },
        PWControlEventTouchUpInside);
    cancelButton_ = cancel;
    root->addSubview(cancelButton_);
    setView(root);
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, LMUISearchModelDidChangeNotification, nullptr, nullptr,
                                                              [weakSelf](const auto&) {
                                                                  if (auto strong = weakSelf.lock())
                                                                      strong->_reloadResultViews();
                                                              });
    _reloadResultViews();
}

void LMUISearchViewController::viewDidLayoutSubviews()
{
    const FNRect bounds = view()->bounds();
    const double top = kLMUISearchHeaderHeight - kLMUISearchFieldHeight - kLMUISearchFieldInset;
    field_->setFrame(FNRect::make(kLMUISearchFieldInset, top,
                                  std::max(0.0, bounds.width() - 2 * kLMUISearchFieldInset - kLMUISearchCancelWidth),
                                  kLMUISearchFieldHeight));
    fieldLabel_->setFrame(FNRect::make(12, 0, std::max(0.0, field_->bounds().width() - 24), kLMUISearchFieldHeight));
    cancelButton_->setFrame(FNRect::make(field_->frame().maxX(), top, kLMUISearchCancelWidth + kLMUISearchFieldInset,
                                         kLMUISearchFieldHeight));
    double y = kLMUISearchHeaderHeight + kLMUISearchFieldInset;
    for (const auto& row : rows_) {
        row->setFrame(FNRect::make(0, y, bounds.width(), kLMUISearchRowHeight));
        y += kLMUISearchRowHeight;
    }
}

void LMUISearchViewController::_reloadResultViews()
{
    for (const auto& row : rows_)
        row->removeFromSuperview();
    rows_.clear();
    auto host = host_.lock();
    std::weak_ptr<LMUISearchViewController> weakSelf = std::static_pointer_cast<LMUISearchViewController>(shared_from_this());
    const std::vector<std::string> results = resultIdentifiers();
    for (std::size_t index = 0; index < results.size(); ++index) {
        auto row = std::make_shared<PWButton>(FNRect{});
        const auto name = host ? host->displayNameForApplicationWithBundleIdentifier(results[index]) : std::nullopt;
        row->setTitleForState(name.value_or(results[index]), PWControlStateNormal);
        row->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
        row->addTargetActionForControlEvents(
            shared_from_this(),
            [weakSelf, index](const std::shared_ptr<PWControl>&) {
                if (auto strong = weakSelf.lock())
                    strong->launchResultAtIndex(index);
            },
            PWControlEventTouchUpInside);
        view()->addSubview(row);
        rows_.push_back(row);
    }
    view()->setNeedsLayout();
}

std::shared_ptr<LMUINavigationController>
LMUINavigationController::initWithRootViewController(const std::shared_ptr<PWViewController>& root)
{
    auto controller = std::make_shared<LMUINavigationController>();
    controller->root_ = root;
    if (root)
        controller->addChildViewController(root);
    return controller;
}

void LMUINavigationController::loadView()
{
    auto root = std::make_shared<PWView>(PWScreen::mainScreen()->bounds());
    if (root_) {
        root->addSubview(root_->view());
        root_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    }
    setView(root);
}

void LMUINavigationController::viewDidLayoutSubviews()
{
    if (root_ && root_->isViewLoaded())
        root_->view()->setFrame(view()->bounds());
}

void LMUINavigationController::_updateLayoutForStatusBarAndInterfaceOrientation()
{
    if (!isViewLoaded())
        return;
    view()->setNeedsLayout();
    if (root_ && root_->isViewLoaded())
        root_->view()->setNeedsLayout();
}
