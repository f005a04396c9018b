/*
 * Shows a table in permanent editing mode where notification centre items are enabled, disabled
 * and put in order. A factory method builds the screen, waits briefly to learn whether traffic
 * conditions are supported, fills the item lists from the delegate and then hands the screen to
 * its completion. Three lists are the model behind the table: enabled Today items, enabled widgets
 * and disabled items. Table callbacks move shared item pointers between these lists, and the
 * delegate hears of the result when the user taps Done. Cancelling drops the edits but still marks
 * the widgets as seen. Both ways out end in one dismissal step that can run once.
 */
#include "notificationcenter/HTTodayViewSettingsViewController.h"

#include "toolkit/PWTableViewController.h"

#include "compositing/LYLayer.h"
#include "core/HTDefaults.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNStringCompare.h"
#include "foundation/FNTimedSemaphore.h"
#include "foundation/FNValue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "location/WYRoutineManager.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterNavigationBarBackgroundView.h"
#include "notificationcenter/HTNotificationCenterWidgetController.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTWidgetsSettingsTableViewCell.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWNavigationController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableViewHeaderFooterView.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

static constexpr const char* kHTTodaySettingsCellIdentifier = "WidgetCell";
static constexpr const char* kHTTodaySettingsHeaderIdentifier = "WidgetHeader";
static constexpr double kHTTodaySettingsHeaderHeight = 38;
static constexpr double kHTTodaySettingsUntitledHeaderHeight = 18;

static std::string htTodaySettingsString(const char* key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

// Modes 2 and 3 show the edit panel as a narrower, centred box with rounded corners and no
// vertical scroll indicator; in other modes the panel fills the view.
static bool htTodaySettingsIsPadMode(int mode) { return mode == 2 || mode == 3; }

// A section header: its title in the separators' colour.
class HTTodaySettingsHeaderView : public PWTableViewHeaderFooterView {
public:
    explicit HTTodaySettingsHeaderView(std::optional<std::string> reuseIdentifier)
        : PWTableViewHeaderFooterView(std::move(reuseIdentifier)), label_(std::make_shared<PWLabel>())
    {
        label_->setFont(PWFont::systemFontOfSize(13));
        contentView()->addSubview(label_);
    }
    const std::shared_ptr<PWLabel>& label() const { return label_; }
    void layoutSubviews() override
    {
        PWTableViewHeaderFooterView::layoutSubviews();
        const FNRect bounds = contentView()->bounds();
        // The label is 20 high and ends 4 above the bottom edge: in a titled header of height 38
        // it spans 14 to 34. The max keeps the width from going negative while the view is
        // narrower than its two margins.
        label_->setFrame(FNRect::make(HTWidgetsSettingsTableViewCell::kLeadingMargin, bounds.size.height - 24,
                                      std::max(0.0, bounds.size.width - 2 * HTWidgetsSettingsTableViewCell::kLeadingMargin), 20));
        // The label spans the full width between the margins, so its alignment is what moves the
        // text to the other side in right-to-left layouts.
        label_->setTextAlignment(_shouldReverseLayoutDirection() ? PWLabel::Alignment::Right : PWLabel::Alignment::Left);
    }

private:
    std::shared_ptr<PWLabel> label_;
};

// The delegate is used at once, so it must not be null; the factory method checks that first. No
// answer about groups means a screen with the Today group alone, which also decides the title, the
// section count and the headers.
HTTodayViewSettingsViewController::HTTodayViewSettingsViewController(std::shared_ptr<HTTodayViewSettingsViewControllerDelegate> delegate)
    : delegate_(delegate)
{
    if (auto groups = delegate->groupsForTodayViewSettingsViewController(*this))
        groupIDs_ = std::move(*groups);
    else
        groupIDs_ = {kTodayGroup};
}

HTTodayViewSettingsViewController::~HTTodayViewSettingsViewController()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

// Without a delegate it returns at once and never calls the completion. Otherwise the completion
// gets a screen whose items are loaded, whether or not the support question was answered in time.
void HTTodayViewSettingsViewController::makeWithSettingsViewControllerDelegateCompletion(
    const std::shared_ptr<HTTodayViewSettingsViewControllerDelegate>& delegate,
    std::function<void(const std::shared_ptr<HTTodayViewSettingsViewController>&)> completion)
{
    if (!delegate)
        return;
    std::shared_ptr<HTTodayViewSettingsViewController> screen(new HTTodayViewSettingsViewController(delegate));
    // This runs after construction because it calls shared_from_this, which needs a shared_ptr
    // that already owns the screen.
    screen->_buildNavigation();
    // The answer is read only on the main queue, and only when it came within the wait: a later
    // one finds nobody listening.
    auto answer = std::make_shared<std::atomic<bool>>(false);
    auto semaphore = FNTimedSemaphore::make();
    // The handler shares ownership of the flag and the semaphore and does not touch the screen, so
    // an answer that comes after the wait still writes to live memory.
    WYRoutineManager::defaultManager()->fetchPOPluginSupportedWithHandler([answer, semaphore](bool supported) {
        answer->store(supported);
        semaphore->signal();
    });
    // The waiting block holds the screen strongly and so keeps it alive until the wait ends. A
    // timeout leaves signalled false, and traffic conditions then count as unavailable.
    semaphore->waitOnMainQueue(kWaymarkAvailabilityTimeout, [screen, answer, completion = std::move(completion)](bool signalled) {
        screen->waymarkIsAvailable_ = signalled && answer->load();
        screen->_loadInterfaceItems();
        if (screen->tableView_)
            screen->tableView_->reloadData();
        if (completion)
            completion(screen);
    });
}

// Builds the navigation controller, the table and the two buttons ahead of viewDidLoad, which
// relies on them being there.
void HTTodayViewSettingsViewController::_buildNavigation()
{
    setTitle(htTodaySettingsString(groupIDs_.size() < 2 ? "NOTIFICATION_CENTER_MODE_TODAY" : "TODAY_EDIT_TITLE"));
    // The screen owns the buttons whose actions are made here, so a strong pointer in those
    // actions would form a cycle and the screen would never be freed.
    std::weak_ptr<HTTodayViewSettingsViewController> weak = std::static_pointer_cast<HTTodayViewSettingsViewController>(shared_from_this());
    cancelItem_ = PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem::Cancel, [weak] {
        if (auto screen = weak.lock())
            screen->_cancelWidgetsSettings();
    });
    doneItem_ = PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem::Done, [weak] {
        if (auto screen = weak.lock())
            screen->_dismissWidgetsSettings();
    });
    tableViewController_ = std::make_shared<PWTableViewController>();
    tableView_ = tableViewController_->tableView();
    // The table stays in editing mode for good, so rows show their insert, delete and move
    // controls without an Edit button.
    tableView_->setEditing(true);
    tableViewController_->setTitle(title());
    tableViewController_->navigationItem()->setLeftBarButtonItem(cancelItem_);
    tableViewController_->navigationItem()->setRightBarButtonItem(doneItem_);
    navigationController_ = PWNavigationController::initWithRootViewController(tableViewController_);
    addChildViewController(navigationController_);
    // If the notification centre is about to close while this screen is up, the edit ends as a
    // cancel: changes not yet confirmed with Done are dropped.
    FNNotificationCenter::defaultCenter()->addObserverForName(weak, HTNotificationCenterControllerWillDismissNotification, nullptr,
                                                              nullptr, [weak](const auto&) {
                                                                  if (auto screen = weak.lock())
                                                                      screen->_cancelWidgetsSettings();
                                                              });
}

// Asks the delegate afresh on each call, so layout follows a changed mode. Once the delegate is
// gone the mode is 0, which is not one of the narrow-panel modes.
int HTTodayViewSettingsViewController::_layoutMode() const
{
    const auto delegate = delegate_.lock();
    return delegate ? delegate->layoutModeForTodayViewSettingsViewController(*this) : 0;
}

void HTTodayViewSettingsViewController::viewDidLoad()
{
    const int mode = _layoutMode();
    const bool pad = htTodaySettingsIsPadMode(mode);
    auto root = view();
    root->setBackgroundColor(PWColor::clearColor());
    backgroundView_ = std::make_shared<_PWBackdropView>(root->bounds(), _PWBackdropViewSettings::settingsForPrivateStyle(
                                                                             HTNotificationCenterNavigationBarBackgroundView::kBackdropStyle));
    backgroundView_->setGroupName(HTNotificationCenterNavigationBarBackgroundView::kBackdropGroupName);
    // Index 0 keeps the backdrop under the panel that is added below.
    root->insertSubviewAtIndex(backgroundView_, 0);

    auto self = std::static_pointer_cast<HTTodayViewSettingsViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setBackgroundColor(PWColor::clearColor());
    tableView_->setShowsHorizontalScrollIndicator(false);
    if (pad)
        tableView_->setShowsVerticalScrollIndicator(false);

    auto panel = navigationController_->view();
    // Black at 15 percent in mode 3 and fully transparent in the others. In modes 2 and 3 the bar
    // background gets the same colour, so bar and panel match.
    const auto panelColor = PWColor::colorWithWhiteAlpha(0, mode == 3 ? 0.15 : 0);
    panel->setBackgroundColor(panelColor);
    panel->setClipsToBounds(true);
    if (pad)
        panel->layer()->setCornerRadius(8);
    root->addSubview(panel);
    // Completes the containment that addChildViewController began in _buildNavigation, now that
    // the panel is in the view tree.
    navigationController_->didMoveToParentViewController(self);

    // White title and buttons over the centre's own bar ground.
    auto bar = navigationController_->navigationBar();
    bar->setBarStyle(1);
    bar->setBackgroundColor(PWColor::clearColor());
    barBackgroundView_ = HTNotificationCenterNavigationBarBackgroundView::withFrameForLayoutMode(bar->bounds(), mode);
    if (pad)
        barBackgroundView_->setBackgroundColor(panelColor);
    // The background goes in at the bottom of the bar so that the title and buttons draw over it.
    bar->insertSubviewAtIndex(barBackgroundView_, 0);
    tableView_->reloadData();
}

std::shared_ptr<PWView> HTTodayViewSettingsViewController::navigationView() const
{
    // Uses viewIfLoaded so that merely asking for the view does not load it.
    return navigationController_ ? navigationController_->viewIfLoaded() : nullptr;
}

std::shared_ptr<PWNavigationBar> HTTodayViewSettingsViewController::navigationBar() const
{
    return navigationController_ ? navigationController_->navigationBar() : nullptr;
}

std::shared_ptr<PWLabel> HTTodayViewSettingsViewController::titleLabel() const
{
    auto bar = navigationBar();
    return bar ? bar->titleLabel() : nullptr;
}

void HTTodayViewSettingsViewController::viewWillAppear(bool)
{
    if (const auto delegate = delegate_.lock())
        delegate->todayViewSettingsViewControllerWillPresent(*this);
}

// Does nothing until both this view and the navigation view are loaded, since the backdrop and bar
// background it sizes are made in viewDidLoad.
void HTTodayViewSettingsViewController::viewWillLayoutSubviews()
{
    auto root = viewIfLoaded();
    if (!root || !navigationController_->isViewLoaded())
        return;
    const FNRect bounds = root->bounds();
    backgroundView_->setFrame(bounds);
    FNRect panel = bounds;
    if (htTodaySettingsIsPadMode(_layoutMode())) {
        const auto screen = PWScreen::mainScreen();
        const double scale = screen->scale();
        // Multiplying by the scale, rounding and dividing again puts the edge on a whole pixel.
        // With a reference height of 1024 at scale 2 the panel is 512 wide, and in bounds 768 wide
        // it starts at x = 128.
        const double width = std::round(screen->_referenceBounds().size.height / 2 * scale) / scale;
        const double top = screen->_userInterfaceIdiom() == 1 ? 16 : 0;
        const double x = std::round((bounds.size.width - width) / 2 * scale) / scale;
        // The extra 8 equals the corner radius, so the rounded lower corners fall below the
        // visible edge. With bounds 1024 high and a top of 16, the height is 1016 and the panel
        // ends at 1032.
        panel = FNRect::make(bounds.minX() + x, top, width, bounds.size.height - top + 8);
        // The panel reaches 8 past the bottom, so the last rows scroll up clear of it, once.
        if (!insetRaised_) {
            // Layout runs many times and the inset is added to the current value, so without this
            // flag the bottom space would grow with each pass.
            insetRaised_ = true;
            FNEdgeInsets inset = tableView_->contentInset();
            inset.bottom += screen->_userInterfaceIdiom() == 1 ? 30 : 8;
            tableView_->setContentInset(inset);
        }
    }
    auto navigation = navigationController_->view();
    navigation->setFrame(panel);
    // The bar must have its new size before the next line copies its bounds to the background.
    navigation->layoutIfNeeded();
    barBackgroundView_->setFrame(navigationController_->navigationBar()->bounds());
}

// Loading.

void HTTodayViewSettingsViewController::_loadInterfaceItems()
{
    enabledTodayItems_.clear();
    enabledWidgetItems_.clear();
    disabledItems_.clear();
    todayItem_ = tomorrowItem_ = waymarkItem_ = nullptr;
    const auto delegate = delegate_.lock();
    if (!delegate)
        return;
    std::vector<std::pair<std::string, Items>> keyed;
    // A group the delegate gives no answer for counts as an empty one.
    for (const auto& group : groupIDs_)
        keyed.emplace_back(group, delegate->todayViewSettingsViewControllerInterfaceItemsForGroup(*this, group).value_or(Items{}));
    keyed.emplace_back(kDisabledKey, delegate->disabledInterfaceItemsForTodayViewSettingsViewController(*this));
    const bool showInternal = HTDefaults::localDefaults()->notificationCenterDefaults()->showInternalWidgets();
    for (const auto& entry : keyed) {
        const std::string& key = entry.first;
        for (const auto& item : entry.second) {
            if (!item)
                continue;
            const std::string identifier = item->identifier();
            if (!showInternal && HTNotificationCenterWidgetController::isInternalWidgetBundleIdentifier(identifier))
                continue;
            // The pointers to the fixed items are kept even when the item is disabled, because the
            // rest of the screen recognises these items by pointer and not by identifier.
            if (identifier == kWaymarkIdentifier)
                waymarkItem_ = item;
            else if (identifier == HTSNotificationCenterTodaySectionIdentifier)
                todayItem_ = item;
            else if (identifier == HTSNotificationCenterTomorrowSectionIdentifier)
                tomorrowItem_ = item;
            // The delegate's enabled state decides the list, not where the item came from: a
            // disabled item that is listed under a group still lands among the disabled ones.
            if (!delegate->todayViewSettingsViewControllerIsInterfaceItemWithIdentifierEnabled(*this, identifier)) {
                disabledItems_.push_back(item);
                continue;
            }
            // An enabled item whose key has no enabled list is left out of the table.
            if (Items* list = _enabledItemsForGroupID(key))
                list->push_back(item);
        }
    }
    // From here on the disabled list is kept in this order: later insertions find their place by
    // binary search instead of sorting again.
    std::stable_sort(disabledItems_.begin(), disabledItems_.end(), [this](const auto& first, const auto& second) {
        return _compareInterfaceItemConsideringIsNew(*first, *second) < 0;
    });
    // Traffic conditions may not show at all: it stays out of every section.
    if (waymarkItem_ && !waymarkIsAvailable_) {
        // The waymarkItem_ pointer stays set although the row is gone, so code that counts fixed
        // rows must check waymarkIsAvailable_ as well.
        std::erase(enabledTodayItems_, waymarkItem_);
        std::erase(disabledItems_, waymarkItem_);
    }
    // Does nothing for an item that is missing or not among the enabled Today items, so a disabled
    // Today or Tomorrow stays where it is. The insertion point is taken after the erase, which
    // invalidates earlier iterators.
    auto moveTo = [this](const std::shared_ptr<HTInterfaceItemInfo>& item, bool front) {
        if (!item || std::find(enabledTodayItems_.begin(), enabledTodayItems_.end(), item) == enabledTodayItems_.end())
            return;
        std::erase(enabledTodayItems_, item);
        enabledTodayItems_.insert(front ? enabledTodayItems_.begin() : enabledTodayItems_.end(), item);
    };
    moveTo(todayItem_, true);
    if (waymarkItem_ && waymarkIsAvailable_) {
        for (Items* list : {&enabledTodayItems_, &disabledItems_}) {
            if (std::find(list->begin(), list->end(), waymarkItem_) == list->end())
                continue;
            // The item is taken out before its place is looked up, so that the index fits the list
            // it is put back into.
            std::erase(*list, waymarkItem_);
            list->insert(list->begin() + static_cast<std::ptrdiff_t>(_indexForInsertingItem(waymarkItem_, *list)), waymarkItem_);
        }
    }
    // Tomorrow moves last; done before the traffic-conditions insertion, that row could have ended
    // up below it.
    moveTo(tomorrowItem_, false);
}

// Returns a pointer to the live member list, so changes through it change the model. An unknown
// group gives null.
HTTodayViewSettingsViewController::Items* HTTodayViewSettingsViewController::_enabledItemsForGroupID(const std::string& group)
{
    if (group == kTodayGroup)
        return &enabledTodayItems_;
    if (group == kWidgetGroup)
        return &enabledWidgetItems_;
    return nullptr;
}

bool HTTodayViewSettingsViewController::_isNewInterfaceItem(const HTInterfaceItemInfo& item) const
{
    const auto delegate = delegate_.lock();
    return delegate && delegate->todayViewSettingsViewControllerIsInterfaceItemWithIdentifierNew(*this, item.identifier());
}

// Negative when first belongs before second. The items' own compare decides first, then new items
// precede known ones, then the localized name ignoring case. With equal compare results, a new
// "Weather" therefore comes before a known "Calendar". A missing name compares as an empty one.
int HTTodayViewSettingsViewController::_compareInterfaceItemConsideringIsNew(const HTInterfaceItemInfo& first,
                                                                              const HTInterfaceItemInfo& second) const
{
    if (const int order = first.compare(second); order != 0)
        return order;
    const bool firstNew = _isNewInterfaceItem(first), secondNew = _isNewInterfaceItem(second);
    if (firstNew != secondNew)
        return firstNew ? -1 : 1;
    return static_cast<int>(FNLocalizedCaseInsensitiveCompare(first.settingsDisplayName().value_or(""), second.settingsDisplayName().value_or("")));
}

// The binary search needs a list in which the items that stay ahead of the new one all precede
// those that follow it. Items that compare equal stay ahead. Among known items with equal compare
// results named Calendar and Stocks, Notes gets index 1.
std::size_t HTTodayViewSettingsViewController::_indexForInsertingItem(const std::shared_ptr<HTInterfaceItemInfo>& item,
                                                                      const Items& items) const
{
    // The first place whose item sorts after the new one.
    return static_cast<std::size_t>(
        std::upper_bound(items.begin(), items.end(), item,
                         [this](const auto& inserted, const auto& listed) { return _compareInterfaceItemConsideringIsNew(*inserted, *listed) < 0; }) -
        items.begin());
}

// Sections and rows.

std::size_t HTTodayViewSettingsViewController::_sectionIndexForGroupKey(const std::string& group) const
{
    // The widget group has a section of its own only when there are at least two groups. Otherwise
    // the result is the largest size_t, which callers must test for before using it as an index.
    if (group == kTodayGroup)
        return 0;
    if (group == kWidgetGroup && groupIDs_.size() >= 2)
        return 1;
    return static_cast<std::size_t>(-1);
}

HTTodayViewSettingsViewController::Items* HTTodayViewSettingsViewController::_interfaceItemsInSection(std::size_t section)
{
    // Reuses the const overload; the cast removes only the const added here, as the object itself
    // is not const.
    return const_cast<Items*>(static_cast<const HTTodayViewSettingsViewController*>(this)->_interfaceItemsInSection(section));
}

const HTTodayViewSettingsViewController::Items* HTTodayViewSettingsViewController::_interfaceItemsInSection(std::size_t section) const
{
    if (section == _disabledSection())
        return &disabledItems_;
    if (section == 0)
        return &enabledTodayItems_;
    if (section == 1 && groupIDs_.size() >= 2)
        return &enabledWidgetItems_;
    return nullptr;
}

// Gives null for a path that is not a section and row pair, for a section without a list and for a
// row past the end, so callers need just one check.
std::shared_ptr<HTInterfaceItemInfo> HTTodayViewSettingsViewController::_interfaceItemForIndexPath(const FNIndexPath& indexPath) const
{
    if (indexPath.length() != 2)
        return nullptr;
    const Items* items = _interfaceItemsInSection(indexPath.indexAtPosition(0));
    const std::size_t row = indexPath.indexAtPosition(1);
    return items && row < items->size() ? (*items)[row] : nullptr;
}

// Compares pointers, so it holds for the item objects collected by the latest _loadInterfaceItems.
bool HTTodayViewSettingsViewController::_isFixedSnippetsItem(const std::shared_ptr<HTInterfaceItemInfo>& item) const
{
    return item && (item == todayItem_ || item == tomorrowItem_ || item == waymarkItem_);
}

// Tests only for absence from the disabled list. It is therefore also true for traffic conditions
// that were removed from the lists as unavailable.
bool HTTodayViewSettingsViewController::_isPresentAndEnabled(const std::shared_ptr<HTInterfaceItemInfo>& item) const
{
    return item && std::find(disabledItems_.begin(), disabledItems_.end(), item) == disabledItems_.end();
}

std::size_t HTTodayViewSettingsViewController::_indexOfFirstEnabledWidgetInSection(std::size_t section) const
{
    if (section != 0)
        return 0;
    // Counts the fixed rows on top, which widgets may not be moved above. With Today and traffic
    // conditions both enabled the first widget row is 2; if traffic conditions are unavailable it
    // is 1.
    return (_isPresentAndEnabled(todayItem_) ? 1 : 0) + (waymarkIsAvailable_ && _isPresentAndEnabled(waymarkItem_) ? 1 : 0);
}

// -1 when the section has no row above its fixed bottom one, so that one past it is row 0.
long HTTodayViewSettingsViewController::_indexOfLastEnabledWidgetInSection(std::size_t section) const
{
    const Items* items = _interfaceItemsInSection(section);
    const long count = items ? static_cast<long>(items->size()) : 0;
    // Tomorrow, when enabled, holds the bottom row of section 0. For Today, A, Tomorrow the result
    // is 3 - 1 - 1 = 1, the row of A; for Tomorrow alone it is -1.
    const long fixedBelow = section == 0 && _isPresentAndEnabled(tomorrowItem_) ? 1 : 0;
    return count - fixedBelow - 1;
}

// One section for each group and one for the disabled items: three with two groups, two with Today
// alone.
std::size_t HTTodayViewSettingsViewController::numberOfSectionsInTableView(PWTableView&) { return groupIDs_.size() + 1; }

std::size_t HTTodayViewSettingsViewController::tableViewNumberOfRowsInSection(PWTableView&, std::size_t section)
{
    const Items* items = _interfaceItemsInSection(section);
    return items ? items->size() : 0;
}

std::shared_ptr<PWTableViewCell> HTTodayViewSettingsViewController::tableViewCellForRowAtIndexPath(PWTableView& table,
                                                                                                   const FNIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<HTWidgetsSettingsTableViewCell>(table.dequeueReusableCellWithIdentifier(kHTTodaySettingsCellIdentifier));
    if (!cell)
        cell = std::make_shared<HTWidgetsSettingsTableViewCell>(0, kHTTodaySettingsCellIdentifier);
    const auto item = _interfaceItemForIndexPath(indexPath);
    if (!item)
        return cell;
    const bool disabledSection = indexPath.indexAtPosition(0) == _disabledSection();
    cell->textLabel()->setText(item->settingsDisplayName());
    cell->setIcon(item->settingsIcon());
    // Cells are recycled between sections, so the enabled look and the dot are set both ways each
    // time. The dot marks new items in the disabled section only.
    cell->setWidgetEnabled(!disabledSection);
    cell->setShowsDot(disabledSection && _isNewInterfaceItem(*item));
    return cell;
}

void HTTodayViewSettingsViewController::tableViewWillDisplayCellForRowAtIndexPath(PWTableView&,
                                                                                  const std::shared_ptr<PWTableViewCell>& cell,
                                                                                  const FNIndexPath& indexPath)
{
    // Enabled rows run together over their ground; only the last of a section keeps its line.
    const bool hides = !PWAccessibilityIsEnhanceBackgroundContrastEnabled() && indexPath.indexAtPosition(0) != _disabledSection() &&
                       (cell->sectionLocation() & 3) != 0;
    // Written for both cases because a recycled cell keeps its former style. With enhanced
    // background contrast switched on no row loses its line.
    cell->setSeparatorStyle(hides ? 0 : 1);
}

// With a single group the Today section has no title and so gets the lower header height of 18
// instead of 38. The disabled section is titled in either case.
std::optional<std::string> HTTodayViewSettingsViewController::_titleForHeaderInSection(std::size_t section) const
{
    if (section == _disabledSection())
        return htTodaySettingsString("WIDGETS_EDIT_DISABLED");
    if (groupIDs_.size() >= 2 && section == 0)
        return htTodaySettingsString("TODAY_EDIT_GROUP_TODAY");
    if (groupIDs_.size() >= 2 && section == 1)
        return htTodaySettingsString("TODAY_EDIT_GROUP_WIDGETS");
    return std::nullopt;
}

std::shared_ptr<PWTableViewHeaderFooterView> HTTodayViewSettingsViewController::tableViewViewForHeaderInSection(PWTableView& table,
                                                                                                               std::size_t section)
{
    auto header = std::dynamic_pointer_cast<HTTodaySettingsHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(kHTTodaySettingsHeaderIdentifier));
    if (!header)
        header = std::make_shared<HTTodaySettingsHeaderView>(kHTTodaySettingsHeaderIdentifier);
    // A recycled header may still show another section's title; passing on the empty optional
    // replaces it in an untitled section.
    header->label()->setText(_titleForHeaderInSection(section));
    header->label()->setTextColor(HTNotificationSeparatorView::separatorForCurrentState()->color());
    return header;
}

double HTTodayViewSettingsViewController::tableViewHeightForHeaderInSection(PWTableView&, std::size_t section)
{
    return _titleForHeaderInSection(section) ? kHTTodaySettingsHeaderHeight : kHTTodaySettingsUntitledHeaderHeight;
}

// Editing.

int HTTodayViewSettingsViewController::tableViewEditingStyleForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    return indexPath.indexAtPosition(0) == _disabledSection() ? PWTableViewCellEditingStyleInsert : PWTableViewCellEditingStyleDelete;
}

std::string HTTodayViewSettingsViewController::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(PWTableView&, const FNIndexPath&)
{
    return htTodaySettingsString("WIDGET_EDIT_REMOVE");
}

void HTTodayViewSettingsViewController::tableViewCommitEditingStyleForRowAtIndexPath(PWTableView& table, int style,
                                                                                    const FNIndexPath& indexPath)
{
    if (style == PWTableViewCellEditingStyleDelete)
        _disableItemAtIndexPath(indexPath, table);
    else if (style == PWTableViewCellEditingStyleInsert)
        _enableItemAtIndexPath(indexPath, table);
}

// Moves an enabled item into its sorted place among the disabled ones. Nothing reaches the
// delegate until Done.
void HTTodayViewSettingsViewController::_disableItemAtIndexPath(const FNIndexPath& indexPath, PWTableView& table)
{
    const auto item = _interfaceItemForIndexPath(indexPath);
    if (!item || indexPath.indexAtPosition(0) == _disabledSection())
        return;
    std::erase(enabledTodayItems_, item);
    std::erase(enabledWidgetItems_, item);
    const std::size_t index = _indexForInsertingItem(item, disabledItems_);
    disabledItems_.insert(disabledItems_.begin() + static_cast<std::ptrdiff_t>(index), item);
    // The lists are changed before this point because the table compares its row counts with the
    // data source when the updates end. The deleted path uses the old position and the inserted
    // one the new position.
    table.beginUpdates();
    table.deleteRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(indexPath.indexAtPosition(1), indexPath.indexAtPosition(0))},
                                                 PWTableViewRowAnimationAutomatic);
    table.insertRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(index, _disabledSection())}, PWTableViewRowAnimationAutomatic);
    table.endUpdates();
}

// A fixed item goes back into the Today section by the sort order. Another item goes to the end of
// its default group's section, but above Tomorrow.
void HTTodayViewSettingsViewController::_enableItemAtIndexPath(const FNIndexPath& indexPath, PWTableView& table)
{
    const auto item = _interfaceItemForIndexPath(indexPath);
    if (!item || indexPath.indexAtPosition(0) != _disabledSection())
        return;
    std::erase(disabledItems_, item);
    std::size_t section = 0, index = 0;
    if (_isFixedSnippetsItem(item)) {
        index = _indexForInsertingItem(item, enabledTodayItems_);
    } else {
        const auto delegate = delegate_.lock();
        section = delegate ? _sectionIndexForGroupKey(delegate->todayViewSettingsViewControllerDefaultGroupForInterfaceItem(*this, *item))
                           : static_cast<std::size_t>(-1);
        // Without a usable answer from the delegate, the item joins the widgets if they have a
        // section, or else Today.
        if (section == static_cast<std::size_t>(-1))
            section = groupIDs_.size() >= 2 ? 1 : 0;
        // One past the last widget row: with Today, A, Tomorrow in section 0 the last is row 1, so
        // the new item gets index 2 and Tomorrow moves down to 3.
        index = static_cast<std::size_t>(std::max(0L, _indexOfLastEnabledWidgetInSection(section) + 1));
    }
    Items* items = _interfaceItemsInSection(section);
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(std::min(index, items->size())), item);
    table.beginUpdates();
    table.deleteRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(indexPath.indexAtPosition(1), indexPath.indexAtPosition(0))},
                                                 PWTableViewRowAnimationAutomatic);
    table.insertRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(index, section)}, PWTableViewRowAnimationAutomatic);
    table.endUpdates();
}

// Moving.

bool HTTodayViewSettingsViewController::tableViewCanMoveRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    // Disabled rows keep their sorted order, so they cannot be dragged; they come back through the
    // insert control.
    if (indexPath.indexAtPosition(0) == _disabledSection())
        return false;
    const auto item = _interfaceItemForIndexPath(indexPath);
    const auto delegate = delegate_.lock();
    return item && delegate && delegate->todayViewSettingsViewControllerCanReorderInterfaceItem(*this, *item);
}

// Corrects the drop position while a row is dragged, so that widgets stay between the fixed rows
// at the top and Tomorrow at the bottom.
std::shared_ptr<FNIndexPath> HTTodayViewSettingsViewController::tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(
    PWTableView&, const FNIndexPath& from, const FNIndexPath& proposed)
{
    const std::size_t section = proposed.indexAtPosition(0);
    // Dropping among the disabled rows ignores the proposed row and goes to the sorted place. The
    // dragged item is still in an enabled list here, so the index needs no correction.
    if (section == _disabledSection())
        return PWIndexPathForRowInSection(_indexForInsertingItem(_interfaceItemForIndexPath(from), disabledItems_), section);
    // Signed: a section of fixed items alone has its last movable row before its first.
    const long first = static_cast<long>(_indexOfFirstEnabledWidgetInSection(section));
    long last = _indexOfLastEnabledWidgetInSection(section);
    // Target rows count as if the dragged row had already been taken out. In Today, A, B,
    // Tomorrow, last falls from 2 to 1, so dragging A to row 3 gives row 2, just above Tomorrow. A
    // row from another section leaves last at 2 and may land on row 3.
    if (from.indexAtPosition(0) == section)
        --last;
    const long row = static_cast<long>(proposed.indexAtPosition(1));
    long target = row;
    if (row < first)
        target = first;
    else if (row > last)
        target = std::max(first, last + 1);
    return PWIndexPathForRowInSection(static_cast<std::size_t>(target), section);
}

// Brings the lists in line with a move the table has already shown, so it issues no row updates.
// Dropping a row in the disabled section disables the item once Done is tapped.
void HTTodayViewSettingsViewController::tableViewMoveRowAtIndexPathToIndexPath(PWTableView&, const FNIndexPath& from, const FNIndexPath& to)
{
    Items* source = _interfaceItemsInSection(from.indexAtPosition(0));
    Items* destination = _interfaceItemsInSection(to.indexAtPosition(0));
    const std::size_t row = from.indexAtPosition(1);
    if (!source || !destination || row >= source->size())
        return;
    // Copies the shared pointer, since the erase destroys the list's own element.
    const auto item = (*source)[row];
    source->erase(source->begin() + static_cast<std::ptrdiff_t>(row));
    // The target row counts after the removal, so within one section the erase must come first.
    destination->insert(destination->begin() + static_cast<std::ptrdiff_t>(std::min(to.indexAtPosition(1), destination->size())), item);
}

void HTTodayViewSettingsViewController::tableViewDidEndReorderingRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath)
{
    // The moved row takes the look of its new section.
    table.beginUpdates();
    table.reloadRowsAtIndexPathsWithRowAnimation({PWIndexPathForRowInSection(indexPath.indexAtPosition(1), indexPath.indexAtPosition(0))},
                                                 PWTableViewRowAnimationNone);
    table.endUpdates();
}

// Leaving.

void HTTodayViewSettingsViewController::_cancelWidgetsSettings()
{
    if (dismissing_)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->todayViewSettingsViewControllerWillDismiss(*this);
    _acknowledgeInterfaceItemsAndResetNewWidgetsCount();
    _dismiss();
}

// Sends the enabled states before the arrangement, so the delegate has been told which items are
// on by the time it receives the new order.
void HTTodayViewSettingsViewController::_dismissWidgetsSettings()
{
    if (dismissing_)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->todayViewSettingsViewControllerWillDismiss(*this);
    _saveInterfaceItemsState();
    _saveInterfaceItemsArrangement();
    _dismiss();
}

// Sends the enabled items of both groups in one call, Today's first, and the disabled ones in a
// second. The calls are made even when a list is empty.
void HTTodayViewSettingsViewController::_saveInterfaceItemsState()
{
    Items enabled = enabledTodayItems_;
    enabled.insert(enabled.end(), enabledWidgetItems_.begin(), enabledWidgetItems_.end());
    if (const auto delegate = delegate_.lock()) {
        delegate->todayViewSettingsViewControllerSetEnabledForInterfaceItems(*this, true, enabled);
        delegate->todayViewSettingsViewControllerSetEnabledForInterfaceItems(*this, false, disabledItems_);
    }
    _acknowledgeInterfaceItemsAndResetNewWidgetsCount();
}

// Each group's enabled items go out in table order with the fixed rows included; groups without a
// list are skipped.
void HTTodayViewSettingsViewController::_saveInterfaceItemsArrangement()
{
    const auto delegate = delegate_.lock();
    if (!delegate)
        return;
    for (const auto& group : groupIDs_)
        if (const Items* items = _enabledItemsForGroupID(group))
            delegate->todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(*this, *items, group);
}

// Collects widgets from the enabled and disabled lists alike, leaving out the fixed items. The
// zero count is posted even when the delegate is gone, so observers can still clear their
// new-widgets display.
void HTTodayViewSettingsViewController::_acknowledgeInterfaceItemsAndResetNewWidgetsCount()
{
    Items seen;
    for (const Items* list : {&enabledTodayItems_, &enabledWidgetItems_, &disabledItems_})
        for (const auto& item : *list)
            if (!_isFixedSnippetsItem(item))
                seen.push_back(item);
    if (const auto delegate = delegate_.lock())
        delegate->todayViewSettingsViewControllerAcknowledgeInterfaceItems(*this, seen);
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTNotificationCenterAvailableWidgetsUpdatedNotification, shared_from_this(),
        FNValue::dictionary({{HTNotificationCenterNewWidgetsCountKey, FNValue(static_cast<std::int64_t>(0))}}));
}

void HTTodayViewSettingsViewController::_dismiss()
{
    // Set before the animated dismissal starts, so a second tap or a closing notification during
    // the animation returns early and the delegate is not told twice.
    dismissing_ = true;
    auto self = std::static_pointer_cast<HTTodayViewSettingsViewController>(shared_from_this());
    // The strong pointer keeps the screen alive until the dismissal has finished, as the centre
    // needs it to unregister. The centre is looked up only if it exists, so leaving does not
    // create one.
    dismissViewControllerAnimatedCompletion(true, [self] {
        if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
            centre->unregisterPresentedViewController(self);
    });
}
