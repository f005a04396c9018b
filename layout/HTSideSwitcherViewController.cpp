#include "layout/HTSideSwitcherViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "compositing/LYLayer.h"
#include "foundation/FNProcessState.h"
#include "hearthuiservices/HTUICommon.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTIconModel.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTLowQualityDarkBlurEffect.h"
#include "layout/HTSceneDimmingView.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSideAppState.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "switcher/HTAppSwitcherModel.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWVisualEffectView.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

constexpr double kHTSideSwitcherPageCornerRadius = 14;
constexpr double kHTSideSwitcherIconSize = 60;
constexpr int kHTSideSwitcherIconFormat = 2;

} // namespace

// The container.

HTSideSwitcherContainerView::HTSideSwitcherContainerView(const FNRect& frame) : HTLayoutElementContainerView(frame) {}

const std::shared_ptr<HTOrientationTransformWrapperView>& HTSideSwitcherContainerView::_backgroundWrapperView()
{
    if (!backgroundWrapperView_) {
        backgroundWrapperView_ = std::make_shared<HTOrientationTransformWrapperView>(bounds());
        backgroundWrapperView_->setContentOrientation(orientation());
        addSubview(backgroundWrapperView_);
    }
    return backgroundWrapperView_;
}

void HTSideSwitcherContainerView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    if (view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (backgroundView_)
        _backgroundWrapperView()->addContentView(backgroundView_);
    setNeedsLayout();
}

FNRect HTSideSwitcherContainerView::contentRectForLayout() const
{
    FNSize size = bounds().size;
    if (orientation() == 3 || orientation() == 4)
        std::swap(size.width, size.height);
    return FNRect::make(0, 0, size.width, size.height);
}

void HTSideSwitcherContainerView::layoutSubviews()
{
    HTLayoutElementContainerView::layoutSubviews();
    auto& wrapper = _backgroundWrapperView();
    wrapper->setContentOrientation(orientation());
    wrapper->setFrame(bounds());
    sendSubviewToBack(wrapper);
}

std::shared_ptr<PWView> HTSideSwitcherContainerView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = HTLayoutElementContainerView::hitTestWithEvent(point, event);
    if (dimmingLevel() != 0 || !hit || hit != adornmentView()->dimmingView() || !contentView())
        return hit;
    auto found = contentView()->hitTestWithEvent(convertPointToView(point, contentView().get()), event);
    return found ? found : hit;
}

// A page.

HTSideSwitcherPageView::HTSideSwitcherPageView(const FNRect& frame, std::shared_ptr<HTDisplayItem> item, bool showsIconOverlay)
    : PWView(frame), displayItem_(std::move(item))
{
    if (showsIconOverlay)
        overlayView_ = std::make_shared<PWImageView>();
}

void HTSideSwitcherPageView::prepare()
{
    if (contentView_)
        return;
    setClipsToBounds(true);
    contentView_ = std::make_shared<PWView>(bounds());
    contentView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    addSubview(contentView_);
    if (overlayView_) {
        auto icons = HTIconController::sharedInstance();
        auto model = icons ? icons->model() : nullptr;
        auto icon = model ? model->expectedIconForDisplayIdentifier(displayItem_->displayIdentifier()) : nullptr;
        if (icon)
            overlayView_->setImage(icon->getIconImage(kHTSideSwitcherIconFormat));
        addSubview(overlayView_);
    }
    tap_ = std::make_shared<PWTapGestureRecognizer>();
    std::weak_ptr<HTSideSwitcherPageView> weak = std::static_pointer_cast<HTSideSwitcherPageView>(shared_from_this());
    tap_->addTargetAction(shared_from_this(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto page = weak.lock();
        auto delegate = page ? page->delegate() : nullptr;
        if (!delegate || recognizer->state() != PWGestureRecognizerState::Recognized)
            return;
        if (delegate->canSelectPageView(*page, 1))
            delegate->selectedPageView(*page);
    });
    addGestureRecognizer(tap_);
}

void HTSideSwitcherPageView::layoutSubviews()
{
    if (contentView_) {
        contentView_->setFrame(bounds());
        contentView_->layer()->setCornerRadius(kHTSideSwitcherPageCornerRadius);
    }
    if (overlayView_) {
        const FNRect b = bounds();
        overlayView_->setFrame(FNRect::make(b.origin.x + (b.size.width - kHTSideSwitcherIconSize) / 2,
                                            b.origin.y + (b.size.height - kHTSideSwitcherIconSize) / 2, kHTSideSwitcherIconSize,
                                            kHTSideSwitcherIconSize));
    }
}

// The switcher.

HTSideSwitcherViewController::HTSideSwitcherViewController(std::shared_ptr<SHSDisplay> display)
    : HTLayoutElementViewController(std::move(display))
{
}

std::shared_ptr<HTSideSwitcherViewController> HTSideSwitcherViewController::sharedInstance()
{
    static FNProcessWide<HTSideSwitcherViewController> shared(
        [] { return std::make_shared<HTSideSwitcherViewController>(SHDisplayManager::mainDisplay()); });
    return shared.get();
}

std::shared_ptr<PWColor> HTSideSwitcherViewController::grabberColorForGrabberStatePressed(int style, bool pressed)
{
    if (style == 1)
        return PWColor::colorWithWhiteAlpha(pressed ? 0.7 : 0.52, 1);
    return PWColor::colorWithWhiteAlpha(pressed ? 0.8 : 0.4, 1);
}

int HTSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(int style, bool)
{
    return style == 1 ? 3 : 1;
}

bool HTSideSwitcherViewController::_supportsHighQualityBlurInOverlayMode()
{
    return HTUIGraphicsQuality() >= kHTUIGraphicsQualityFull;
}

std::shared_ptr<HTSideSwitcherContainerView> HTSideSwitcherViewController::sideSwitcherContainerView()
{
    return std::static_pointer_cast<HTSideSwitcherContainerView>(view());
}

void HTSideSwitcherViewController::loadView()
{
    auto container = std::make_shared<HTSideSwitcherContainerView>();
    // The side switcher shows no grabber of its own.
    container->setSideSwitcherGrabberStyle(2);
    setView(container);
}

void HTSideSwitcherViewController::viewDidLoad()
{
    HTLayoutElementViewController::viewDidLoad();
    _configureBackgroundView();
    listView_ = std::make_shared<PWView>();
    sideSwitcherContainerView()->setContentView(listView_);
}

void HTSideSwitcherViewController::willBeginTransitionToVisible(bool visible)
{
    if (!_displayLayoutElement()) {
        const int displayType = display() ? static_cast<int>(display()->type()) : 0;
        _setDisplayLayoutElement(
            std::make_shared<SHDisplayLayoutElement>(displayType, HTSDisplayLayoutElementSideSwitcherIdentifier, "HTSDisplayLayoutElement"));
    }
    HTLayoutElementViewController::willBeginTransitionToVisible(visible);
    // The list is built when the switcher comes on screen, whether or not appearance is forwarded.
    if (visible && !viewCurrentlyAppeared_)
        viewWillAppear(false);
}

void HTSideSwitcherViewController::viewWillLayoutSubviews()
{
    if (listView_)
        listView_->setFrame(sideSwitcherContainerView()->contentRectForLayout());
    _layoutPageViews();
}

void HTSideSwitcherViewController::viewWillAppear(bool animated)
{
    HTLayoutElementViewController::viewWillAppear(animated);
    hasActivatedItemWhileVisible_ = false;
    scrollEnabled_ = true;
    _configureBackgroundView();
    for (auto& page : pageViews_)
        page->removeFromSuperview();
    pageViews_.clear();
    displayItems_ = _initialDisplayItemsList();
    viewCurrentlyAppeared_ = true;
    view()->setNeedsLayout();
}

void HTSideSwitcherViewController::viewWillDisappear(bool animated)
{
    viewCurrentlyAppeared_ = false;
    for (auto& page : pageViews_)
        page->removeFromSuperview();
    pageViews_.clear();
    displayItems_.clear();
    HTLayoutElementViewController::viewWillDisappear(animated);
}

std::vector<std::shared_ptr<HTDisplayItem>> HTSideSwitcherViewController::_initialDisplayItemsList() const
{
    auto switcherModel = HTAppSwitcherModel::sharedInstance();
    auto applications = HTApplicationController::sharedInstance();
    auto icons = HTIconController::sharedInstance();
    auto iconModel = icons ? icons->model() : nullptr;
    auto top = HTWorkspaceTopApplication();
    const std::string primary = top ? top->bundleIdentifier() : std::string();

    auto eligible = [&](const std::shared_ptr<HTDisplayItem>& item) {
        if (!item || item->type() != HTDisplayItemTypeApp || item->displayIdentifier() == primary)
            return false;
        auto application = applications->applicationWithBundleIdentifier(item->displayIdentifier());
        if (!application || !application->isMosaicCapable())
            return false;
        auto icon = iconModel ? iconModel->expectedIconForDisplayIdentifier(item->displayIdentifier()) : nullptr;
        return icon && iconModel->isIconVisible(icon);
    };

    std::vector<std::shared_ptr<HTDisplayItem>> list;
    std::set<std::string> listed;
    auto append = [&](const std::vector<std::shared_ptr<HTDisplayItem>>& source) {
        for (const auto& item : source)
            if (eligible(item) && listed.insert(item->uniqueStringRepresentation()).second)
                list.push_back(item);
    };
    if (switcherModel) {
        append(switcherModel->displayItemsForAppsOfRoles({HTLayoutRoleSide, HTLayoutRoleExternallyManagedSide}));
        append(switcherModel->mainSwitcherDisplayItems());
    }
    auto installed = applications->allApplications();
    std::stable_sort(installed.begin(), installed.end(), [](const auto& a, const auto& b) {
        return strcasecmp(a->displayName().c_str(), b->displayName().c_str()) < 0;
    });
    std::vector<std::shared_ptr<HTDisplayItem>> byName;
    for (const auto& application : installed)
        byName.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, application->bundleIdentifier()));
    append(byName);
    return list;
}

bool HTSideSwitcherViewController::_sideSwitcherIsPinned() const
{
    auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(HTMainWorkspace::sharedInstance()->layoutState());
    return state && state->sideAppState() && state->sideAppState()->isPinned();
}

void HTSideSwitcherViewController::_configureBackgroundView()
{
    auto container = sideSwitcherContainerView();
    if (_sideSwitcherIsPinned()) {
        container->setBackgroundView(nullptr);
        return;
    }
    if (container->backgroundView())
        return;
    std::shared_ptr<PWBlurEffect> effect;
    if (_supportsHighQualityBlurInOverlayMode())
        effect = PWBlurEffect::effectWithStyle(2);
    else
        effect = HTLowQualityDarkBlurEffect::effect();
    container->setBackgroundView(std::make_shared<PWVisualEffectView>(effect));
}

FNSize HTSideSwitcherViewController::_itemSize() const
{
    const FNRect bounds = PWScreen::mainScreen()->bounds();
    return {HTFloatRoundForMainScreenScale(bounds.size.width * kFinalItemSizeFraction),
            HTFloatRoundForMainScreenScale(bounds.size.height * kFinalItemSizeFraction)};
}

FNSize HTSideSwitcherViewController::_nativeItemSize()
{
    auto content = sideSwitcherContainerView()->contentView();
    return content ? content->bounds().size : FNSize{};
}

FNRect HTSideSwitcherViewController::_frameForItemAtIndex(std::size_t index, double listHeight) const
{
    const FNSize size = _itemSize();
    const double c = kDistanceBetweenItems;
    const double n = static_cast<double>(displayItems_.size());
    const double width = listView_ ? listView_->bounds().size.width : 0;
    const double centreX = HTFloatRoundForMainScreenScale(width / 2);
    const double centreY = HTFloatRoundForMainScreenScale(c + size.height / 2 + (n - 1 - static_cast<double>(index)) * (c + size.height));
    // The list rests scrolled to its bottom, where item 0 is.
    const double contentHeight = std::max(n * size.height + (n - 1) * c + 2 * c, listHeight);
    const double offset = contentHeight - listHeight;
    return FNRect::make(centreX - size.width / 2, centreY - size.height / 2 - offset, size.width, size.height);
}

std::shared_ptr<HTSideSwitcherPageView> HTSideSwitcherViewController::pageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    for (const auto& page : pageViews_)
        if (page->displayItem()->isEqual(item.get()))
            return page;
    return nullptr;
}

void HTSideSwitcherViewController::_layoutPageViews()
{
    if (!listView_ || !viewCurrentlyAppeared_)
        return;
    const double listHeight = listView_->bounds().size.height;
    auto self = std::static_pointer_cast<HTSideSwitcherViewController>(shared_from_this());
    for (std::size_t i = 0; i < displayItems_.size(); ++i) {
        const FNRect frame = _frameForItemAtIndex(i, listHeight);
        auto page = pageViewForDisplayItem(displayItems_[i]);
        const bool visible = frame.origin.y + frame.size.height > 0 && frame.origin.y < listHeight;
        if (!visible) {
            if (page) {
                page->removeFromSuperview();
                pageViews_.erase(std::find(pageViews_.begin(), pageViews_.end(), page));
            }
            continue;
        }
        if (!page) {
            page = std::make_shared<HTSideSwitcherPageView>(FNRect::make(0, 0, 100, 100), displayItems_[i],
                                                            displayItems_[i]->type() == HTDisplayItemTypeApp);
            page->setDelegate(self);
            page->prepare();
            listView_->addSubview(page);
            pageViews_.push_back(page);
        }
        page->setFrame(frame);
        page->setNeedsLayout();
    }
}

bool HTSideSwitcherViewController::canSelectPageView(const HTSideSwitcherPageView&, unsigned) const
{
    // The list does not scroll yet, so no tap waits for it to slow down.
    return viewCurrentlyAppeared_ && !hasActivatedItemWhileVisible_;
}

void HTSideSwitcherViewController::_allowChoosingAgain()
{
    hasActivatedItemWhileVisible_ = false;
    scrollEnabled_ = true;
}

void HTSideSwitcherViewController::selectedPageView(const HTSideSwitcherPageView& page)
{
    if (!canSelectPageView(page, 1))
        return;
    const auto item = page.displayItem();
    auto application = item && item->type() == HTDisplayItemTypeApp
                           ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item->displayIdentifier())
                           : nullptr;
    if (!application)
        return;
    hasActivatedItemWhileVisible_ = true;
    scrollEnabled_ = false;
    std::weak_ptr<HTSideSwitcherViewController> weak = std::static_pointer_cast<HTSideSwitcherViewController>(shared_from_this());
    const bool accepted = HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        0,
        [application](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setSource(HTMainWorkspaceTransitionSourceSideAppSwitcher);
            request->setEventLabelWithFormat("ActivateSideApplication = %@", application->bundleIdentifier());
            auto entity = HTWorkspaceApplication::entityForApplication(application);
            request->modifyApplicationContext([&entity](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(entity, HTLayoutRoleSide);
            });
        },
        [weak](const std::shared_ptr<HTWorkspaceTransitionRequest>&) {
            auto state = HTMainWorkspace::sharedInstance()->layoutState();
            if (state && state->elementWithRole(HTLayoutRolePrimary))
                return true;
            // Refused when it came to run: another page may be chosen.
            if (auto controller = weak.lock())
                controller->_allowChoosingAgain();
            return false;
        });
    if (!accepted)
        _allowChoosingAgain();
}
