#include "homescreen/HTFolderController.h"

#include "animations/HTCenterIconZoomAnimator.h"
#include "animations/HTFolderIconFadeAnimator.h"
#include "animations/HTFolderIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "core/HTCommon.h"
#include "core/HTIconLogger.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTFolderContext.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconController.h"
#include "layout/HTPIPController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"
#include "homescreen/root/HTIconContentView.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppLaunchSettings.h"
#include "settings/HTFolderCloseSettings.h"
#include "settings/HTFolderOpenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTUnlockSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<PWView> folderHostContentView()
{
    auto icons = HTIconController::sharedInstance();
    return icons ? icons->contentView() : nullptr;
}

} // namespace

namespace {

constexpr const char* kGrabbedIconCoalesceID = "HTGrabbedIconCoalesceID";
constexpr double kFolderDragPauseDelay = 0.04;
constexpr double kFolderDragPauseSlop = 3;
constexpr double kFolderCloseDelay = 0.25;
constexpr double kFolderAutoScrollDelay = 0.7;
constexpr double kFolderMultipleListsAutoScrollDelay = 1.4;
constexpr double kFolderRepeatedAutoScrollDelay = 0.5;

std::shared_ptr<HTRootAnimationSettings> folderRootAnimationSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->rootAnimationSettings();
}

std::shared_ptr<HTIconContentView> folderIconContentView()
{
    return std::dynamic_pointer_cast<HTIconContentView>(folderHostContentView());
}

// The position of a path, or the not-found index when the path is shorter.
std::size_t folderPathIndexAt(const FNIndexPathRef& path, std::size_t position)
{
    return path && path->length() > position ? path->indexAtPosition(position) : std::size_t(HTFolderView::kNoPage);
}

} // namespace

std::shared_ptr<HTFolderController>
HTFolderController::controllerForFolder(std::shared_ptr<HTFolder> folder,
                                        std::shared_ptr<HTFolderControllerAnimationContext> context)
{
    std::shared_ptr<HTFolderController> controller;
    if (std::dynamic_pointer_cast<HTRootFolder>(folder))
        controller = make<HTRootFolderController>(std::move(folder), 1);
    else
        controller = make<HTFolderController>(std::move(folder), 1);
    controller->setAnimationContext(std::move(context));
    if (auto window = controller->animationContext() ? controller->animationContext()->animationWindow() : nullptr)
        controller->contentView()->setFrame(window->bounds());
    controller->setCurrentPageIndexAnimated(0, false);
    return controller;
}

std::shared_ptr<HTFolderController>
HTFolderController::controllerWithContentViewForTesting(std::shared_ptr<HTFolder> folder,
                                                        std::shared_ptr<HTFolderControllerAnimationContext> context,
                                                        std::shared_ptr<HTFolderView> contentView)
{
    auto controller = std::shared_ptr<HTFolderController>(new HTFolderController());
    controller->contentView_ = std::move(contentView);
    controller->viewMap_ = controller->contentView_->viewMap();
    controller->folder_ = std::move(folder);
    controller->folder_->addFolderObserver(controller);
    controller->open_ = controller->folder_->isOpen();
    controller->setAnimationContext(std::move(context));
    return controller;
}

void HTFolderController::_initWithFolderOrientationViewMap(std::shared_ptr<HTFolder> folder, long orientation,
                                                            std::shared_ptr<HTIconViewMap> viewMap)
{
    orientation_ = orientation;
    if (!viewMap)
        if (auto icons = HTIconController::sharedInstance())
            viewMap = icons->homescreenIconViewMap();
    viewMap_ = std::move(viewMap);
    contentView_ = _newContentView(folder, viewMap_);
    ownsContentView_ = true;
    setFolder(std::move(folder));
    contentView_->setIconPageIndicatorImageSetCache(HTIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache());
    contentView_->setDelegate(std::static_pointer_cast<HTFolderController>(shared_from_this()));
    _resetIconLists();
}

std::shared_ptr<HTFolderView> HTFolderController::_newContentView(const std::shared_ptr<HTFolder>& folder,
                                                                  const std::shared_ptr<HTIconViewMap>& viewMap)
{
    return std::make_shared<HTFloatyFolderView>(folder, orientation_, viewMap, PWScreen::mainScreen()->bounds());
}

HTFolderController::~HTFolderController()
{
    if (contentView_ && ownsContentView_) {
        contentView_->setDelegate(nullptr);
        contentView_->removeFromSuperview();
    }
    if (folder_)
        folder_->removeFolderObserver(this);
    if (innerFolderController_) {
        innerFolderController_->setDelegate(nullptr);
        innerFolderController_->outerFolderController_.reset();
    }
    for (auto* timer : {&autoScrollTimer_, &dragPauseTimer_, &closeFolderTimer_})
        if (*timer)
            (*timer)->invalidate();
}

std::shared_ptr<HTFolderController> HTFolderController::self()
{
    return std::static_pointer_cast<HTFolderController>(shared_from_this());
}

HTIconListViewClass HTFolderController::listViewClass() const { return HTIconListViewClass::of<HTFolderIconListView>(); }

std::uint32_t HTFolderController::_depth() const
{
    auto outer = outerFolderController();
    return outer ? outer->_depth() + 1 : 1;
}

float HTFolderController::wallpaperScaleForDepth(std::uint32_t depth)
{
    const float step = 0.2f;
    return std::min(1 + step * float(maxFolderDepth()), std::max(1.0f, 1 + step * float(depth)));
}

void HTFolderController::setFolder(std::shared_ptr<HTFolder> folder)
{
    if (folder == folder_)
        return;
    if (folder_) {
        folder_->setOpen(false);
        folder_->removeFolderObserver(this);
    }
    folder_ = std::move(folder);
    if (folder_) {
        if (folder_->listCount() == 0)
            folder_->addEmptyList();
        folder_->addFolderObserver(self());
        open_ = folder_->isOpen();
    }
    contentView_->setFolder(folder_);
    _resetIconLists();
}

void HTFolderController::_resetIconLists()
{
    if (!contentView_->delegate())
        return; // not set up yet: the initialisation resets them once the view has its delegate
    contentView_->resetIconListViews();
    if (innerFolderController_)
        innerFolderController_->_resetIconLists();
}

void HTFolderController::prepareToTearDown()
{
    if (innerFolderController_)
        innerFolderController_->prepareToTearDown();
    contentView_->tearDownListViews();
}

void HTFolderController::folderDidAddList(const std::shared_ptr<HTFolder>& folder, const std::shared_ptr<HTIconListModel>& list)
{
    HTIconLogger::sharedInstance()->logOperation("folderDidAddList", "%@ --> %@; index = %lu", folder, list,
                                                 static_cast<unsigned long>(folder->indexOfList(list)));
    contentView_->updateIconListViews();
}

void HTFolderController::folderDidRemoveListsAtIndexes(const std::shared_ptr<HTFolder>& folder,
                                                       const std::vector<std::shared_ptr<HTIconListModel>>& lists,
                                                       const std::set<std::size_t>& indexes)
{
    std::string described;
    for (std::size_t index : indexes)
        described += (described.empty() ? "" : ",") + std::to_string(index);
    std::string listsDescribed;
    for (const auto& list : lists)
        listsDescribed += (listsDescribed.empty() ? "" : ", ") + list->description();
    HTIconLogger::sharedInstance()->logOperation("folderDidRemoveListsAtIndexes", "%@ --> %@; indexes = %@", folder,
                                                 "(" + listsDescribed + ")", "[" + described + "]");
    contentView_->updateIconListViews();
}

// Pages.

long HTFolderController::currentPageIndex() const { return contentView_->currentPageIndex(); }
bool HTFolderController::isScrolling() const { return contentView_->isScrolling(); }

const std::vector<std::shared_ptr<HTIconListView>>& HTFolderController::iconListViews() const
{
    return contentView_->iconListViews();
}

std::size_t HTFolderController::iconListViewCount() const { return contentView_->iconListViewCount(); }

std::shared_ptr<HTIconListView> HTFolderController::iconListViewAtIndex(long index) const
{
    return contentView_->iconListViewAtIndex(index);
}

std::shared_ptr<HTIconListView> HTFolderController::iconListViewForTouch(const std::shared_ptr<PWTouch>& touch) const
{
    return contentView_->iconListViewForTouch(touch);
}

bool HTFolderController::doesPageContainIconListView(long index) const
{
    return contentView_->doesPageContainIconListView(index);
}

bool HTFolderController::setCurrentPageIndexAnimated(long index, bool animated)
{
    return contentView_->setCurrentPageIndexAnimated(index, animated);
}

std::shared_ptr<HTIconListView> HTFolderController::currentIconListView() const
{
    const long page = currentPageIndex();
    return page < 0 ? nullptr : contentView_->iconListViewAtIndex(page);
}

std::shared_ptr<HTIconListView> HTFolderController::iconListViewContainingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    if (!folder_ || !icon)
        return nullptr;
    return contentView_->iconListViewAtIndex(long(folder_->indexOfList(folder_->listContainingIcon(icon))));
}

bool HTFolderController::isDisplayingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    if (!folder_ || !icon)
        return false;
    auto list = folder_->listContainingIcon(icon);
    return list && long(folder_->indexOfList(list)) == currentPageIndex();
}

bool HTFolderController::setCurrentPageIndexToListContainingIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated)
{
    if (!icon || !folder_)
        return false;
    if (isDisplayingIcon(icon))
        return true;
    auto list = folder_->listContainingIcon(icon);
    const std::size_t index = list ? folder_->indexOfList(list) : kHTIconIndexNotFound;
    if (!list || index >= iconListViewCount())
        return false;
    return setCurrentPageIndexAnimated(long(index), animated);
}

bool HTFolderController::_iconAppearsOnCurrentPage(const std::shared_ptr<HTIcon>& icon) const
{
    FNIndexPathRef path = folder_ && icon ? folder_->indexPathForIcon(icon) : nullptr;
    return path && path->length() == 2 && _listIndexIsVisible(long(path->indexAtPosition(0)));
}

void HTFolderController::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force)
{
    contentView_->layoutIconListsDominoForceRelayout(duration, domino, force);
}

std::shared_ptr<HTIconListView> HTFolderController::_addEmptyListForce(bool force)
{
    const auto& lists = iconListViews();
    if (!force && !lists.empty() && lists.back()->isEmpty())
        return nullptr;
    if (!folder_ || lists.size() >= folder_->maxListCount())
        return nullptr;
    const std::size_t before = lists.size();
    folder_->addEmptyList();
    FN_ASSERT(iconListViewCount() == before + 1, "a new list view should have been added");
    return iconListViews().back();
}

void HTFolderController::willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings)
{
    contentView_->willAnimateWithSettings(settings);
}

void HTFolderController::didAnimate() { contentView_->didAnimate(); }
void HTFolderController::fadeContentForMagnificationFraction(double f) { contentView_->fadeContentForMagnificationFraction(f); }
void HTFolderController::fadeContentForMinificationFraction(double f) { contentView_->fadeContentForMinificationFraction(f); }
void HTFolderController::prepareForZoomAnimation() { contentView_->prepareForZoomAnimation(); }
void HTFolderController::cleanUpAfterZoomAnimation() { contentView_->cleanUpAfterZoomAnimation(); }
void HTFolderController::prepareToOpen() { contentView_->prepareToOpen(); }
void HTFolderController::noteUserIsInteractingWithIcons() { contentView_->noteUserIsInteractingWithIcons(); }

void HTFolderController::handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                                       std::function<void()> completion)
{
    contentView_->handleReachabilityActivatedAnimatedCompletion(activated, animated, completion);
}

// The chain.

std::shared_ptr<HTFolderController> HTFolderController::deepestFolderController() const
{
    auto deepest = innerFolderController_;
    while (deepest && deepest->innerFolderController_)
        deepest = deepest->innerFolderController_;
    return deepest;
}

std::shared_ptr<HTFolderController> HTFolderController::folderControllerForFolder(const std::shared_ptr<HTFolder>& folder)
{
    if (folder && folder == folder_)
        return self();
    return innerFolderController_ ? innerFolderController_->folderControllerForFolder(folder) : nullptr;
}

bool HTFolderController::pushFolderAnimatedCompletion(const std::shared_ptr<HTFolder>& folder, bool animated,
                                                      Completion completion)
{
    constexpr const char* kOperation = "pushFolderAnimatedCompletion";
    if (!open_) {
        HTIconLogger::sharedInstance()->log("%s Unable to open folder %@ because we aren't actually open!", kOperation, folder);
        return false;
    }
    if (innerFolderController_)
        return innerFolderController_->pushFolderAnimatedCompletion(folder, animated, std::move(completion));
    std::shared_ptr<HTFolderIcon> icon = folder ? folder->icon() : nullptr;
    if (!icon || !_iconAppearsOnCurrentPage(icon)) {
        HTIconLogger::sharedInstance()->log("%s Folder icon %@ cannot be opened because it does not exist on the current page.",
                                            kOperation, icon);
        return false;
    }
    if (!viewMap_ || !viewMap_->mappedIconViewForIcon(icon)) {
        HTIconLogger::sharedInstance()->log("%s No folder icon view for %@", kOperation, icon);
        return false;
    }
    auto delegate = this->delegate();
    HTFolderControllerClass controllerClass =
        delegate ? delegate->controllerClassForFolder(folder) : HTFolderControllerClass::of<HTFolderController>();
    if (!controllerClass.make)
        controllerClass = HTFolderControllerClass::of<HTFolderController>();
    setInnerFolderController(controllerClass.make(folder, orientation_, viewMap_));
    _setInnerFolderOpenAnimatedCompletion(true, animated, std::move(completion));
    return true;
}

bool HTFolderController::popFolderAnimatedCompletion(bool animated, Completion completion)
{
    if (!innerFolderController_)
        return false;
    if (innerFolderController_->innerFolderController_)
        return innerFolderController_->popFolderAnimatedCompletion(animated, std::move(completion));
    // Saved before the close: without animation its end lets the folder go before the controller is.
    _saveEditingContextForInnerFolderController(innerFolderController_);
    std::weak_ptr<HTFolderController> closing = innerFolderController_;
    _setInnerFolderOpenAnimatedCompletion(false, animated, [closing, completion](bool finished) {
        if (auto inner = closing.lock())
            inner->_invalidate();
        if (completion)
            completion(finished);
    });
    setInnerFolderController(nullptr);
    return true;
}

void HTFolderController::setInnerFolderController(std::shared_ptr<HTFolderController> controller)
{
    if (controller == innerFolderController_)
        return;
    if (auto old = innerFolderController_) {
        _saveEditingContextForInnerFolderController(old);
        old->setDelegate(nullptr);
        old->outerFolderController_.reset();
        old->noteGrabbedIconDidChange(nullptr);
    }
    innerFolderController_ = std::move(controller);
    if (!innerFolderController_)
        return;
    innerFolderController_->setAnimationContext(animationContext_);
    innerFolderController_->setLegibilitySettings(legibilitySettings_);
    innerFolderController_->setDelegate(self());
    innerFolderController_->outerFolderController_ = self();
    _updateAssociatedControllerStateAnimated(false);
    if (auto found = editingContextsByFolder_.find(innerFolderController_->folder_); found != editingContextsByFolder_.end()) {
        HTIconLogger::sharedInstance()->logOperation("setInnerFolderController", "Opening folder with previous context: %@",
                                                     found->second);
        innerFolderController_->_restoreFromContext(found->second);
        editingContextsByFolder_.erase(found);
    }
}

void HTFolderController::_saveEditingContextForInnerFolderController(const std::shared_ptr<HTFolderController>& old)
{
    // A folder's context is dropped when it reopens, so one already there was saved by this close.
    if (!editing_ || !old || !old->folder_ || editingContextsByFolder_.count(old->folder_))
        return;
    auto context = old->_createContext();
    editingContextsByFolder_[old->folder_] = context;
    HTIconLogger::sharedInstance()->logOperation("setInnerFolderController", "Saving context for previous folder: %@", context);
}

std::shared_ptr<HTFolderContext> HTFolderController::_createContext() const
{
    return std::make_shared<HTFolderContext>(std::uint32_t(std::max(0L, currentPageIndex())));
}

void HTFolderController::_restoreFromContext(const std::shared_ptr<HTFolderContext>& context)
{
    if (!context)
        return;
    // Pages of a view not laid out yet have no width, and the first layout would take the page back.
    contentView_->layoutIfNeeded();
    setCurrentPageIndexAnimated(long(context->currentPageIndex()), false);
}

void HTFolderController::_updateAssociatedControllerStateAnimated(bool animated)
{
    if (!innerFolderController_)
        return;
    innerFolderController_->setOpen(open_);
    innerFolderController_->setEditingAnimated(editing_, animated);
    innerFolderController_->noteGrabbedIconDidChange(grabbedIcon_);
}

void HTFolderController::_setInnerFolderOpenAnimatedCompletion(bool open, bool animated, Completion completion)
{
    auto inner = innerFolderController_;
    if (!inner)
        return;
    auto innerView = inner->contentView_;
    inner->setOpen(open);
    auto content = folderIconContentView();
    if (open) {
        if (content)
            content->pushFolderContentView(innerView);
        if (inner->outerFolderController() != self()) {
            if (completion)
                completion(false);
            return;
        }
    }
    auto appearing = open ? inner : self();
    auto leaving = open ? self() : inner;
    appearing->prepareToOpen();
    leaving->prepareToClose();
    auto hiddenView = open ? contentView_ : innerView;

    // Both controllers live until the folder has finished opening or closing, even when the chain
    // let the inner one go at the start of a close.
    auto me = self();
    auto finish = [me, inner, hiddenView, innerView, open, animated, completion] {
        // An open that a close overtook leaves this view as the close showed it.
        const bool overtaken = open && me->innerFolderController_ != inner;
        if (!overtaken) {
            hiddenView->cleanupAfterClosing();
            const std::uint32_t depth = open ? inner->_depth() : me->_depth();
            HTWallpaperController::sharedInstance()->setHomescreenWallpaperScale(wallpaperScaleForDepth(depth));
        }
        me->animating_ = false;
        inner->animating_ = false;
        if (open) {
            me->_compactFolder();
            if (auto icons = HTIconController::sharedInstance())
                icons->clearHighlightedIcon();
        } else if (auto view = folderIconContentView()) {
            view->popFolderContentView(innerView);
        }
        if (completion)
            completion(animated);
    };

    double overlayDuration = 0;
    if (animated) {
        animating_ = true;
        inner->animating_ = true;
        auto root = folderRootAnimationSettings();
        std::shared_ptr<HTIconAnimationSettings> settings;
        if (HTReduceMotionEnabled())
            settings = root->reducedMotionSettings();
        else if (open)
            settings = root->folderOpenSettings();
        else
            settings = root->folderCloseSettings();
        auto recentre = GWUIAnimationFactory::factoryWithSettings(settings->centralAnimationSettings()->GWAnimationSettings());
        _animateFloatyFolderOpenSettingsCompletion(open, settings, finish);
        GWUIAnimationFactory::animateWithFactoryActions(recentre, [] { PWView::_recenterMotionEffects(); });
        overlayDuration = recentre->duration();
    } else {
        finish();
        auto backlight = HTBacklightController::sharedInstanceIfExists();
        if (backlight && !backlight->screenIsOn())
            overlayDuration = 0;
        else
            overlayDuration = HTIconListDeviceFacts::current().isTabletClass() ? 0.5 : 0.4;
    }
    if (HTPIPController::isPictureInPictureSupported()) {
        FNEdgeInsets insets;
        if (!open)
            insets.bottom = HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
        if (auto manager = HTMainDisplaySceneManager::sharedInstance())
            manager->applyWindowOverlayInsetsFromSourceDuration(insets, HTWindowOverlayInsetsSourceHomeScreen, overlayDuration);
    }
}

void HTFolderController::_animateFloatyFolderOpenSettingsCompletion(bool open,
                                                                    const std::shared_ptr<HTIconAnimationSettings>& settings,
                                                                    std::function<void()> completion)
{
    // Closing runs before the inner controller is let go of, so it is the one closing either way.
    auto inner = innerFolderController_;
    std::shared_ptr<HTFolderIcon> folderIcon = inner && inner->folder_ ? inner->folder_->icon() : nullptr;
    auto iconView = folderIcon && viewMap_ ? std::dynamic_pointer_cast<HTFolderIconView>(viewMap_->iconViewForIcon(folderIcon))
                                           : nullptr;
    if (open) {
        if (iconView)
            inner->setCurrentPageIndexAnimated(long(iconView->visibleMiniIconListIndex()), false);
    } else if (iconView) {
        const std::size_t page = std::size_t(std::max(0L, inner->currentPageIndex()));
        if (editing_)
            iconView->scrollToGapOrTopIfFullOfPageAnimated(page, false);
        else
            iconView->scrollToTopOfPageAnimated(page, false);
    }
    std::shared_ptr<HTIconAnimator> animator;
    if (HTReduceMotionEnabled() || !folderIcon)
        animator = std::make_shared<HTFolderIconFadeAnimator>(self(), inner);
    else
        animator = std::make_shared<HTFolderIconZoomAnimator>(self(), inner, folderIcon);
    animator->setSettings(settings);

    const std::uint32_t depth = open ? inner->_depth() : _depth();
    std::weak_ptr<HTFolderController> weakSelf = self();
    GWUIAnimationFactory::animateWithFactoryActions(animator->centralAnimationFactory(), [weakSelf, depth] {
        const float scale = std::clamp(1 + 0.2f * float(depth), 1.0f, 1.6f);
        HTWallpaperController::sharedInstance()->setHomescreenWallpaperScale(scale);
        if (auto me = weakSelf.lock())
            me->addAdditionalInnerFolderAnimations();
    });

    animator->prepare();
    animator->setFraction(open ? 0 : 1);
    // The animator lives until its animation ends, then lets go of itself.
    auto holder = std::make_shared<std::shared_ptr<HTIconAnimator>>(animator);
    const bool editing = editing_;
    std::weak_ptr<HTFolderIconView> weakIconView = iconView;
    animator->animateToFractionAfterDelayWithCompletion(open ? 1 : 0, 0, [holder, open, editing, weakIconView, completion](bool) {
        if (auto running = std::exchange(*holder, nullptr))
            running->cleanup();
        if (!open)
            if (auto view = weakIconView.lock()) {
                if (editing)
                    view->scrollToFirstGapAnimated(true);
                else
                    view->scrollToTopOfFirstPageAnimated(true);
            }
        if (completion)
            completion();
    });
}

// Editing, open state and settings.

void HTFolderController::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    if (folder_)
        folder_->setOpen(open);
    _updateAssociatedControllerStateAnimated(false);
}

void HTFolderController::setEditingAnimated(bool editing, bool animated)
{
    if (editing == editing_)
        return;
    editing_ = editing;
    if (editing) {
        _addEmptyListForce(false);
    } else {
        if (folder_)
            folder_->compactIconsAndLists();
        editingContextsByFolder_.clear();
    }
    contentView_->setEditingAnimated(editing, animated);
    _updateAssociatedControllerStateAnimated(animated);
}

void HTFolderController::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (settings == legibilitySettings_ || (settings && legibilitySettings_ && settings->isEqual(legibilitySettings_.get())))
        return;
    legibilitySettings_ = settings;
    contentView_->setLegibilitySettings(settings);
    if (innerFolderController_)
        innerFolderController_->setLegibilitySettings(settings);
}

void HTFolderController::prepareToLaunchTappedIconCompletionHandler(const std::shared_ptr<HTIcon>& icon,
                                                                    std::function<void()> handler)
{
    if (isDisplayingIcon(icon)) {
        if (handler)
            handler();
        return;
    }
    postScrollingAction_ = handler;
    if (!setCurrentPageIndexToListContainingIconAnimated(icon, true)) {
        postScrollingAction_ = nullptr;
        if (handler)
            handler();
    }
}

void HTFolderController::_compactFolder()
{
    if (folder_)
        folder_->compactIconsAndLists();
}

// Index paths of the open chain.

FNIndexPathRef HTFolderController::currentIndexPath() const
{
    const std::size_t page = std::size_t(currentPageIndex());
    if (!innerFolderController_)
        return FNIndexPath::indexPathWithIndex(page);
    FNIndexPathRef inner = innerFolderController_->currentIndexPath();
    auto innerFolder = innerFolderController_->folder_;
    FNIndexPathRef prefix = folder_ && innerFolder ? folder_->indexPathForNodeIdentifier(innerFolder->nodeIdentifier()) : nullptr;
    return prefix ? HTIconIndex::indexPathWithPrefixPath(inner, prefix) : inner;
}

void HTFolderController::popToIndexPath(const FNIndexPathRef& path)
{
    const std::size_t listIndex = folderPathIndexAt(path, 0);
    const std::size_t iconIndex = folderPathIndexAt(path, 1);
    std::shared_ptr<HTIcon> icon;
    if (folder_ && listIndex < folder_->listCount())
        if (auto list = folder_->listAtIndex(listIndex); list && iconIndex < list->numberOfIcons())
            icon = list->iconAtIndex(iconIndex);
    FNIndexPathRef rest;
    if (path && path->length() > 2)
        rest = FNIndexPath::indexPathWithIndexes(std::vector<std::size_t>(path->indexes().begin() + 2, path->indexes().end()));
    std::shared_ptr<HTFolder> target = icon && icon->isFolderIcon() && rest ? icon->folder() : nullptr;
    const bool listFound = listIndex != std::size_t(HTFolderView::kNoPage);
    const bool otherPage = listFound && long(listIndex) != currentPageIndex();
    if (innerFolderController_) {
        const bool sameFolder = target && innerFolderController_->folder_ == target;
        if (!sameFolder || otherPage)
            while (popFolderAnimatedCompletion(false, nullptr)) {
            }
    }
    if (otherPage)
        setCurrentPageIndexAnimated(long(listIndex), false);
    if (!target)
        return;
    if (!innerFolderController_ || innerFolderController_->folder_ != target)
        pushFolderAnimatedCompletion(target, false, nullptr);
    if (innerFolderController_ && innerFolderController_->folder_ == target)
        innerFolderController_->popToIndexPath(rest);
}

// Requests of an inner controller, passed on.

HTFolderControllerClass HTFolderController::controllerClassForFolder(const std::shared_ptr<HTFolder>& folder)
{
    auto delegate = this->delegate();
    return delegate ? delegate->controllerClassForFolder(folder) : HTFolderControllerClass::of<HTFolderController>();
}

bool HTFolderController::folderControllerDraggedIconDidPauseAtLocationInListView(
    const std::shared_ptr<HTFolderController>& controller, FNPoint location, const std::shared_ptr<HTIconListView>& listView)
{
    auto delegate = this->delegate();
    return delegate && delegate->folderControllerDraggedIconDidPauseAtLocationInListView(controller, location, listView);
}

bool HTFolderController::folderControllerDraggedIconDidMoveFromListViewToListView(
    const std::shared_ptr<HTFolderController>& controller, const std::shared_ptr<HTIconListView>& from,
    const std::shared_ptr<HTIconListView>& to)
{
    auto delegate = this->delegate();
    return delegate && delegate->folderControllerDraggedIconDidMoveFromListViewToListView(controller, from, to);
}

bool HTFolderController::folderControllerDraggedIconMightDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                                          const std::shared_ptr<HTIconListView>& listView)
{
    auto delegate = this->delegate();
    return delegate && delegate->folderControllerDraggedIconMightDropFromListView(controller, listView);
}

void HTFolderController::folderControllerDraggedIconShouldDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                                           const std::shared_ptr<HTIconListView>& listView)
{
    if (auto delegate = this->delegate())
        delegate->folderControllerDraggedIconShouldDropFromListView(controller, listView);
}

void HTFolderController::folderControllerShouldClose(const std::shared_ptr<HTFolderController>& controller)
{
    if (auto delegate = this->delegate())
        delegate->folderControllerShouldClose(controller);
}

void HTFolderController::folderControllerShouldBeginEditing(const std::shared_ptr<HTFolderController>& controller)
{
    if (auto delegate = this->delegate())
        delegate->folderControllerShouldBeginEditing(controller);
}

void HTFolderController::folderControllerDidEndScrolling(const std::shared_ptr<HTFolderController>& controller)
{
    if (auto delegate = this->delegate())
        delegate->folderControllerDidEndScrolling(controller);
}

void HTFolderController::folderControllerDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderController>& controller)
{
    if (auto delegate = this->delegate())
        delegate->folderControllerDidReceiveCancelReachabilityAction(controller);
}

// HTFolderViewDelegate

HTIconListViewClass HTFolderController::iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>&)
{
    return listViewClass();
}

void HTFolderController::folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>&)
{
    if (auto window = contentView_->window())
        window->updateInterfaceOrientationFromDeviceOrientation(true);
    if (auto action = std::exchange(postScrollingAction_, nullptr))
        action();
    if (auto delegate = this->delegate())
        delegate->folderControllerDidEndScrolling(self());
}

void HTFolderController::folderViewShouldClose(const std::shared_ptr<HTFolderView>&)
{
    if (!_allowUserInteraction())
        return;
    if (auto delegate = this->delegate())
        delegate->folderControllerShouldClose(self());
}

void HTFolderController::folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>&)
{
    if (auto delegate = this->delegate())
        delegate->folderControllerShouldBeginEditing(self());
}

void HTFolderController::folderViewDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderView>&)
{
    if (auto delegate = this->delegate())
        delegate->folderControllerDidReceiveCancelReachabilityAction(self());
}

// Drag of a grabbed icon.

bool HTFolderController::_allowUserInteraction() const
{
    return !contentView_->isScrolling() && !animating_ && !rotating_;
}

void HTFolderController::_cancelAllInteractionTimers()
{
    _cancelAutoScroll();
    _cancelDragPauseTimer();
    _cancelCloseFolderTimer();
}

void HTFolderController::noteGrabbedIconDidChange(const std::shared_ptr<HTIcon>& icon)
{
    if (icon == grabbedIcon_)
        return;
    grabbedIcon_ = icon;
    HTIconLogger::sharedInstance()->logOperation("noteGrabbedIconDidChange", "%@", icon);
    dragPausePoint_ = FNPoint{};
    grabbedIconHasEverEnteredFolderView_ = false;
    contentView_->noteUserIsInteractingWithIcons();
    contentView_->noteUserHasGrabbedIcon(icon != nullptr);
    _cancelAllInteractionTimers();
    if (icon && editing_ && !iconListViews().empty() && currentPageIndex() == long(iconListViewCount()) - 1)
        _addEmptyListForce(true);
    if (icon) {
        if (folder_)
            folder_->startCoalescingContentChangesWithRequestID(kGrabbedIconCoalesceID);
        _updateAssociatedControllerStateAnimated(false);
        dropDestinationPageIndex_ = currentPageIndex();
    } else {
        if (folder_)
            folder_->stopCoalescingContentChangesForRequestID(kGrabbedIconCoalesceID);
        _updateAssociatedControllerStateAnimated(false);
    }
}

void HTFolderController::noteGrabbedIconLocationDidChangeWithTouch(const std::shared_ptr<HTIcon>& icon,
                                                                   const std::shared_ptr<PWTouch>& touch)
{
    if (innerFolderController_) {
        innerFolderController_->noteGrabbedIconLocationDidChangeWithTouch(icon, touch);
        return;
    }
    if (!_allowUserInteraction()) {
        _cancelAllInteractionTimers();
        return;
    }
    _updateAutoScrollForTouch(touch);
    _updateDragPauseForTouch(touch);
    _updateCloseFolderForTouch(touch);
    _updateDropDestinationForTouch(touch);
}

void HTFolderController::_updateDropDestinationForTouch(const std::shared_ptr<PWTouch>& touch)
{
    auto list = touch ? iconListViewForTouch(touch) : nullptr;
    const auto& lists = iconListViews();
    auto found = std::find(lists.begin(), lists.end(), list);
    dropDestinationPageIndex_ = list && found != lists.end() ? long(found - lists.begin()) : 0;
}

void HTFolderController::_relayoutIfAnswered(bool answer, double duration)
{
    if (answer)
        layoutIconListsDominoForceRelayout(duration, true, true);
}

void HTFolderController::_updateDragPauseForTouch(const std::shared_ptr<PWTouch>& touch)
{
    auto list = touch ? iconListViewForTouch(touch) : nullptr;
    if (!list) {
        _cancelDragPauseTimer();
        return;
    }
    const FNPoint location = touch->locationInView(list);
    if (std::hypot(location.x - dragPausePoint_.x, location.y - dragPausePoint_.y) > kFolderDragPauseSlop) {
        _resetDragPauseTimerForPointInIconListView(location, list);
        dragPausePoint_ = location;
    }
}

void HTFolderController::_resetDragPauseTimerForPointInIconListView(FNPoint point, const std::shared_ptr<HTIconListView>& listView)
{
    _cancelDragPauseTimer();
    std::weak_ptr<HTFolderController> weak = self();
    std::weak_ptr<HTIconListView> weakList = listView;
    dragPauseTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kFolderDragPauseDelay, false,
                                                                          [weak, weakList, point](FNTimer&) {
                                                                              if (auto me = weak.lock())
                                                                                  me->_dragPauseTimerFired(point, weakList);
                                                                          });
}

void HTFolderController::_dragPauseTimerFired(FNPoint point, const std::weak_ptr<HTIconListView>& weakList)
{
    auto list = weakList.lock();
    if (_canDropIconInListView(list))
        if (auto delegate = this->delegate())
            _relayoutIfAnswered(delegate->folderControllerDraggedIconDidPauseAtLocationInListView(self(), point, list), 0.225);
    _cancelDragPauseTimer();
}

bool HTFolderController::_canDropIconInListView(const std::shared_ptr<HTIconListView>& listView) const
{
    return listView && folder_ && !folder_->isFull() && _allowUserInteraction();
}

void HTFolderController::_cancelDragPauseTimer()
{
    if (dragPauseTimer_)
        std::exchange(dragPauseTimer_, nullptr)->invalidate();
}

void HTFolderController::_updateCloseFolderForTouch(const std::shared_ptr<PWTouch>& touch)
{
    if (!touch)
        return;
    const FNPoint location = touch->locationInView(contentView_);
    if (contentView_->locationCountsAsInsideFolder(location)) {
        grabbedIconHasEverEnteredFolderView_ = true;
        _cancelCloseFolderTimer();
        return;
    }
    if (!folder_ || !folder_->canRemoveIcons())
        return;
    if (auto delegate = this->delegate())
        _relayoutIfAnswered(delegate->folderControllerDraggedIconMightDropFromListView(self(), currentIconListView()), 0.15);
    if (grabbedIconHasEverEnteredFolderView_)
        _setCloseFolderTimerIfNecessary();
}

void HTFolderController::_setCloseFolderTimerIfNecessary()
{
    if (closeFolderTimer_)
        return;
    std::weak_ptr<HTFolderController> weak = self();
    closeFolderTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kFolderCloseDelay, false, [weak](FNTimer&) {
        if (auto me = weak.lock())
            me->_closeFolderTimerFired();
    });
}

void HTFolderController::_closeFolderTimerFired()
{
    _cancelCloseFolderTimer();
    if (auto delegate = this->delegate())
        delegate->folderControllerDraggedIconShouldDropFromListView(self(), currentIconListView());
}

void HTFolderController::_cancelCloseFolderTimer()
{
    if (closeFolderTimer_)
        std::exchange(closeFolderTimer_, nullptr)->invalidate();
}

void HTFolderController::_updateAutoScrollForTouch(const std::shared_ptr<PWTouch>& touch)
{
    if (!touch) {
        _cancelAutoScroll();
        return;
    }
    const long page = currentPageIndex();
    auto list = currentIconListView();
    const FNPoint inContent = touch->locationInView(contentView_);
    const FNRect exclusion = _autoscrollExclusionRegion();
    const bool multiple = contentView_->isDisplayingMultipleIconLists();
    double delay = multiple ? kFolderMultipleListsAutoScrollDelay : kFolderAutoScrollDelay;
    if (didAutoScroll_)
        delay = kFolderRepeatedAutoScrollDelay;
    int direction = 0;
    bool keepRunning = false;
    const FNPoint inList = list ? touch->locationInView(list) : FNPoint{};
    const FNRect bounds = list ? list->bounds() : FNRect{};
    const bool inListRows = list && inList.y >= bounds.origin.y && inList.y <= bounds.origin.y + bounds.size.height;
    if (inListRows && !exclusion.containsPoint(inContent)) {
        const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
        if (inList.x <= kAutoScrollEdgeBand && (rightToLeft || page > 0))
            direction = rightToLeft ? 1 : -1;
        else if (inList.x > bounds.size.width - kAutoScrollEdgeBand)
            direction = rightToLeft ? -1 : 1;
    } else if (multiple && !exclusion.containsPoint(inContent)) {
        const auto& lists = iconListViews();
        keepRunning = true;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const FNPoint point = touch->locationInView(lists[i]);
            const FNRect listBounds = lists[i]->bounds();
            if (point.y >= listBounds.origin.y && point.y <= listBounds.origin.y + listBounds.size.height) {
                direction = long(i) < page ? -1 : 1;
                break;
            }
        }
    }
    if (!direction) {
        if (!keepRunning)
            _cancelAutoScroll();
        return;
    }
    if (autoScrollTimer_)
        return;
    std::weak_ptr<HTFolderController> weak = self();
    autoScrollTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(delay, false, [weak, direction, touch](FNTimer&) {
        auto me = weak.lock();
        if (!me)
            return;
        me->autoScrollTimer_.reset();
        me->_doAutoScrollByPageCount(direction);
        me->_updateAutoScrollForTouch(touch);
    });
}

void HTFolderController::_cancelAutoScroll()
{
    if (!autoScrollTimer_ && !didAutoScroll_)
        return;
    if (autoScrollTimer_)
        std::exchange(autoScrollTimer_, nullptr)->invalidate();
    didAutoScroll_ = false;
}

void HTFolderController::_doAutoScrollByPageCount(int count)
{
    HTIconLogger::sharedInstance()->logOperation("_doAutoScrollByPageCount", "%d", count);
    _cancelAutoScroll();
    _cancelDragPauseTimer();
    const long from = currentPageIndex();
    long target = from + count;
    if (target < 0 && editing_)
        target = 0;
    auto fromList = currentIconListView();
    if (!setCurrentPageIndexAnimated(target, true))
        return;
    if (auto delegate = this->delegate())
        _relayoutIfAnswered(
            delegate->folderControllerDraggedIconDidMoveFromListViewToListView(self(), fromList, iconListViewAtIndex(target)),
            0.15);
}

// Rotation.

void HTFolderController::willRotateToInterfaceOrientationDuration(long orientation, double duration)
{
    HTIconLogger::sharedInstance()->logOperation("willRotateToInterfaceOrientationDuration", "%ld", orientation);
    rotating_ = true;
    contentView_->willRotateToInterfaceOrientation(orientation);
    if (innerFolderController_)
        innerFolderController_->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void HTFolderController::willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration)
{
    HTIconLogger::sharedInstance()->logOperation("willAnimateRotationToInterfaceOrientationDuration", "%ld", orientation);
    orientation_ = orientation;
    contentView_->handleReachabilityActivatedAnimatedCompletion(false, false, nullptr);
    contentView_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (innerFolderController_)
        innerFolderController_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

void HTFolderController::didRotateFromInterfaceOrientation(long fromOrientation)
{
    HTIconLogger::sharedInstance()->logOperation("didRotateFromInterfaceOrientation", "%ld", fromOrientation);
    contentView_->didRotateFromInterfaceOrientation(fromOrientation);
    if (innerFolderController_)
        innerFolderController_->didRotateFromInterfaceOrientation(fromOrientation);
    rotating_ = false;
}

// Unscatter.

void HTFolderController::unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay, Completion completion)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUnscatterAnimationWillBeginNotification, nullptr);
    _clearIconAnimator();
    if (!animated)
        return;
    iconAnimator_ = _newAnimatorForZoomUp(false);
    iconAnimator_->setAnimatesInnerFolderViews(true);
    iconAnimator_->prepare();
    iconAnimator_->setFraction(1);
    std::weak_ptr<HTFolderController> weak = self();
    std::weak_ptr<HTIconAnimator> started = iconAnimator_;
    iconAnimator_->animateToFractionAfterDelayWithCompletion(0, delay, [weak, started, completion](bool finished) {
        if (auto me = weak.lock(); me && me->iconAnimator_ == started.lock())
            me->_clearIconAnimator();
        if (completion)
            completion(finished);
    });
}

void HTFolderController::_clearIconAnimator()
{
    auto animator = std::exchange(iconAnimator_, nullptr);
    if (!animator)
        return;
    animator->cleanup();
    // The cover a reduced-motion fade lifted off the folder is ours: left in place, it would take
    // every touch meant for the icons under it.
    if (auto fade = std::dynamic_pointer_cast<HTIconFadeAnimator>(animator))
        if (const auto& cover = fade->crossfadeView(); cover && cover->superview() == contentView_)
            cover->removeFromSuperview();
}

std::shared_ptr<HTIconAnimator> HTFolderController::_newAnimatorForZoomUp(bool zoomUp)
{
    auto settings = folderRootAnimationSettings();
    std::shared_ptr<HTIconAnimator> animator;
    if (HTReduceMotionEnabled()) {
        // The fade uncovers the icons: a plain cover over the folder goes from shown to gone.
        auto cover = std::make_shared<PWView>(contentView_->bounds());
        contentView_->addSubview(cover);
        animator = std::make_shared<HTIconFadeAnimator>(self(), cover);
        animator->setSettings(settings->reducedMotionSettings());
    } else {
        animator = std::make_shared<HTCenterIconZoomAnimator>(self());
        if (zoomUp)
            animator->setSettings(settings->centerLaunchSettings());
        else
            animator->setSettings(settings->unlockSettings());
    }
    return animator;
}
