/*
 * Fills the Today column's table with snippet rows for today and tomorrow, sizes a date header and
 * a footer around them, and answers taps on those rows. A data source hands over a datum; its
 * category picks a section from the delegate, the datum becomes a row, and the row is inserted,
 * replaced or removed through ncTableViewController(). The table holds the rows, so existing ones
 * are looked up there by identifier. The delegate's switches decide whether a section may show,
 * and two guides loaded at construction decide where a new row goes. init() needs an object
 * already owned by a shared_ptr; header and footer exist from viewDidLoad() on, and their update
 * methods return early before that.
 */
#include "notificationcenter/HTTodayViewController.h"

#include "bulletins/HTBulletinAttachmentFactory.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "calendar/CalendarPrefsStore.h"
#include "calendarui/EVMiniMonthView.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNCalendar.h"
#include "core/HTNotifications.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTAttributionWrapperViewController.h"
#include "notificationcenter/HTWidgetSectionInfo.h"
#include "notificationcenter/HTTodayTableHeaderView.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "notificationui/NZSnippetDatum.h"
#include "postwall/POBulletin.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWView.h"

#include <algorithm>

// A resource that is missing, unreadable or not a list of strings leaves the guide empty.
static std::vector<std::string> htTodaySnippetGuideFromResource(const char* name)
{
    std::vector<std::string> guide;
    const auto path = FNBundle::mainBundle()->pathForResource(name, "plist");
    if (!path)
        return guide;
    const auto list = FNPropertyListSerialization::propertyListWithContentsOfFile(*path);
    if (!list || !list->isArray()) {
        FNLog("Snippet order %@ is not a list; snippets keep the order they come in", *path);
        return guide;
    }
    // Entries of another kind are skipped, which does no harm: only the relative order of the
    // remaining strings matters to the sort, not their original index.
    for (std::size_t index = 0; index < list->count(); ++index)
        if ((*list)[index].isString())
            guide.push_back((*list)[index].stringValue());
    return guide;
}

// Both guides are read here, so later sorting and inserting touches no files.
HTTodayViewController::HTTodayViewController()
    : todaySnippetIdentifierOrder_(htTodaySnippetGuideFromResource(kTodayOrderResource)),
      tomorrowSnippetIdentifierOrder_(htTodaySnippetGuideFromResource(kTomorrowOrderResource))
{
}

FNAffineTransform HTTodayViewController::contentTransform() const
{
    const auto& content = contentProvidingView();
    // With no content view the answer is the all-zero matrix, not the identity. Applied to a view
    // it would collapse it to a point, so a caller must not take it for "no transform".
    return content ? content->transform() : FNAffineTransform{0, 0, 0, 0, 0, 0};
}

void HTTodayViewController::setContentTransform(const FNAffineTransform& transform)
{
    // Without a content view the transform is dropped, not kept for a view that comes later.
    if (const auto& content = contentProvidingView())
        content->setTransform(transform);
}

// Today and Tomorrow rows wrap the same kind of datum in different row classes, so the section
// identifier picks the class. A null datum or any other identifier gives null, which callers have
// to check.
std::shared_ptr<HTSnippetRowInfo> HTTodayViewController::interfaceItemForDatumFromDataSourceWithIdentifier(
    const std::shared_ptr<NZSnippetDatum>& datum, const std::string& dataSourceIdentifier)
{
    if (!datum)
        return nullptr;
    std::shared_ptr<HTSnippetRowInfo> row;
    if (dataSourceIdentifier == HTSNotificationCenterTodaySectionIdentifier)
        row = HTInterfaceItemInfo::infoWithRepresentedObject<HTTodaySnippetInfo>(datum);
    else if (dataSourceIdentifier == HTSNotificationCenterTomorrowSectionIdentifier)
        row = HTInterfaceItemInfo::infoWithRepresentedObject<HTTomorrowSnippetInfo>(datum);
    // A bulletin with an icon of its section's own shows it beside the snippet.
    const auto& bulletin = datum->representedBulletin();
    if (row && bulletin && bulletin->sectionIcon())
        row->setIcon(POBulletin_ht_sectionIconImageWithFormat(*bulletin, 5));
    return row;
}

// Builds the key that is looked up in the guides. Section ID "com.example.weather" with publisher
// ID "daily" gives "com.example.weather.daily"; without a publisher ID the section ID stands
// alone. A row with no bulletin or no section ID has no key and sorts with the unlisted rows.
std::optional<std::string> HTTodayViewController::_bulletinOrderStringForSnippetInfo(const std::shared_ptr<HTSnippetRowInfo>& row)
{
    const auto bulletin = row ? row->_representedBulletin() : nullptr;
    if (!bulletin || bulletin->sectionID().empty())
        return std::nullopt;
    if (bulletin->publisherBulletinID().empty())
        return bulletin->sectionID();
    return bulletin->sectionID() + "." + bulletin->publisherBulletinID();
}

// Sorts by each row's index in the guide, and rows the guide does not list go last. With the guide
// {a, b}, the rows x, b, y, a get positions 2, 1, 2, 0 and come out as a, b, x, y.
void HTTodayViewController::_sortSnippetsUsingGuide(std::vector<std::shared_ptr<HTSnippetRowInfo>>& snippets,
                                                    const std::vector<std::string>& guide)
{
    auto position = [&guide](const std::shared_ptr<HTSnippetRowInfo>& row) {
        const auto order = _bulletinOrderStringForSnippetInfo(row);
        // A missing key and a key that is not found both end up as guide.size(), one past the last
        // real position. If the guide lists a key twice, the first entry counts.
        return order ? static_cast<std::size_t>(std::find(guide.begin(), guide.end(), *order) - guide.begin()) : guide.size();
    };
    // The sort must be stable: unlisted rows all share one position, and they keep the order they
    // came in only because equal elements are not swapped. The same holds for all rows when the
    // guide is empty.
    std::stable_sort(snippets.begin(), snippets.end(),
                     [&position](const auto& first, const auto& second) { return position(first) < position(second); });
}

// Without a delegate everything counts as disabled, so nothing new is put in the table while there
// is none to ask.
bool HTTodayViewController::_isElementWithIdentifierEnabled(const std::string& identifier) const
{
    auto asked = delegate();
    return asked && asked->isInterfaceItemWithIdentifierEnabled(identifier);
}

// Category 1 is today and 2 is tomorrow. Any other value, or a missing delegate, gives null, and
// the methods that receive the section accept that.
std::shared_ptr<HTSnippetSectionInfo> HTTodayViewController::_sectionInfoForSnippetCategory(int category) const
{
    auto asked = _todayViewControllerDelegate();
    if (!asked)
        return nullptr;
    if (category == 1)
        return asked->todaySectionInfoForTodayViewController(*this);
    if (category == 2)
        return asked->tomorrowSectionInfoForTodayViewController(*this);
    return nullptr;
}

// Does nothing for a disabled section or one already in the table, so it can be called repeatedly.
// A caller that needs the section must check afterwards whether it is there.
void HTTodayViewController::_insertSnippetSectionIfPossible(const std::shared_ptr<HTSnippetSectionInfo>& section)
{
    if (!section || !_isElementWithIdentifierEnabled(section->identifier()) || ncTableViewController()->indexOfSection(section))
        return;
    _insertSectionSorted(section);
}

void HTTodayViewController::_removeSnippetSectionIfPossible(const std::shared_ptr<HTSnippetSectionInfo>& section)
{
    auto table = ncTableViewController();
    if (!section || !table->indexOfSection(section))
        return;
    // The rows go first, while their section can still be found in the table. The loop runs over a
    // list of its own from value_or, so removing rows from the table does not disturb it.
    for (const auto& row : table->rowsInSectionWithIdentifier(section->identifier()).value_or(std::vector<std::shared_ptr<HTRowInfo>>{}))
        table->removeRowInSection(row, section);
    table->removeSection(section);
}

// Matches by identifier rather than by pointer, because every update of a datum arrives as a newly
// made row object. Rows that are not snippets are passed over.
std::shared_ptr<HTSnippetRowInfo> HTTodayViewController::_snippetRowInfoWithIdentifierInSection(
    const std::string& identifier, const std::shared_ptr<HTSnippetSectionInfo>& section) const
{
    if (identifier.empty() || !section)
        return nullptr;
    for (const auto& row : ncTableViewController()->rowsInSectionWithIdentifier(section->identifier()).value_or(std::vector<std::shared_ptr<HTRowInfo>>{}))
        if (auto snippet = std::dynamic_pointer_cast<HTSnippetRowInfo>(row); snippet && snippet->identifier() == identifier)
            return snippet;
    return nullptr;
}

// Inserts a row at its place in the guide and leaves the rows already shown where they are. The
// section is added first when the table does not have it yet.
void HTTodayViewController::_insertSnippetIfPossibleInSection(const std::shared_ptr<HTSnippetRowInfo>& row,
                                                              const std::shared_ptr<HTSnippetSectionInfo>& section,
                                                              const std::vector<std::string>& guide)
{
    if (!row || !section)
        return;
    auto table = ncTableViewController();
    const auto rows = table->rowsInSectionWithIdentifier(section->identifier());
    if (!rows) {
        _insertSnippetSectionIfPossible(section);
        // The section may have been refused because it is disabled, so its presence is tested
        // again before a row is put in it. A null follower places the row at the end, here as the
        // first row.
        if (table->indexOfSection(section))
            table->insertRowBeforeRowInSection(row, nullptr, section);
        return;
    }
    // A row with the same identifier stays as it is; changing its content is the work of
    // _replaceWithSnippetDatumInSection. This also lets didReorderInterfaceItemsInGroup offer rows
    // that are already shown.
    if (_snippetRowInfoWithIdentifierInSection(row->identifier(), section))
        return;
    std::vector<std::shared_ptr<HTSnippetRowInfo>> sorted;
    for (const auto& existing : *rows)
        if (auto snippet = std::dynamic_pointer_cast<HTSnippetRowInfo>(existing))
            sorted.push_back(snippet);
    // The new row joins last, so the stable sort puts it behind existing rows of equal position.
    // Only this copy is sorted, to find the neighbour: with the guide {a, b, c} and a, c in the
    // table, a new b sorts to a, b, c and is inserted before c.
    sorted.push_back(row);
    _sortSnippetsUsingGuide(sorted, guide);
    auto at = std::find(sorted.begin(), sorted.end(), row);
    // The row was just added to the list, so the search succeeds and stepping one past it stays
    // within range. When it sorted last there is no follower and it goes to the end.
    std::shared_ptr<HTRowInfo> follower = at + 1 != sorted.end() ? *(at + 1) : nullptr;
    table->insertRowBeforeRowInSection(row, follower, section);
}

// Brings the table in line with one datum: its row is removed when the section is disabled,
// swapped when it is already shown, and inserted otherwise.
void HTTodayViewController::_replaceWithSnippetDatumInSection(const std::shared_ptr<NZSnippetDatum>& datum,
                                                              const std::shared_ptr<HTSnippetSectionInfo>& section)
{
    if (!datum || !section)
        return;
    const auto existing = _snippetRowInfoWithIdentifierInSection(datum->datumIdentifier(), section);
    // Snippets carry no extension of their own, so only their section's switch counts.
    if (!_isElementWithIdentifierEnabled(section->identifier())) {
        if (existing) {
            ncTableViewController()->removeRowInSection(existing, section);
            _visibleContentDidChange();
        }
        return;
    }
    const std::string sectionIdentifier = section->identifier();
    // The guide also tells whether the section takes snippets at all: for a section other than
    // today or tomorrow the pointer stays null and the datum is ignored.
    const std::vector<std::string>* guide = sectionIdentifier == HTSNotificationCenterTodaySectionIdentifier ? &todaySnippetIdentifierOrder_
                                            : sectionIdentifier == HTSNotificationCenterTomorrowSectionIdentifier
                                                ? &tomorrowSnippetIdentifierOrder_
                                                : nullptr;
    if (!guide)
        return;
    auto row = interfaceItemForDatumFromDataSourceWithIdentifier(datum, sectionIdentifier);
    if (!row)
        return;
    // An update swaps the row without consulting the guide. The number of rows stays the same, so
    // no change of visible content is reported, unlike after a removal or an insertion.
    if (existing) {
        ncTableViewController()->replaceWithRowRowInSection(row, existing, section);
        return;
    }
    _insertSnippetIfPossibleInSection(row, section, *guide);
    _visibleContentDidChange();
}

void HTTodayViewController::snippetDataSourceReplaceWithDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                                              const std::shared_ptr<NZSnippetDatum>& datum)
{
    if (dataSource)
        _replaceWithSnippetDatumInSection(datum, _sectionInfoForSnippetCategory(dataSource->snippetDataSourceCategory()));
}

// Removal does not ask whether the section is enabled, so a row can be taken out after its section
// was switched off. A datum that has no row is passed over silently.
void HTTodayViewController::snippetDataSourceRemoveDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                                         const std::shared_ptr<NZSnippetDatum>& datum)
{
    if (!dataSource || !datum)
        return;
    const auto section = _sectionInfoForSnippetCategory(dataSource->snippetDataSourceCategory());
    if (!section) {
        FNLog("Failed to retrieve a section info for the argument data source (%@)", dataSource->dataSourceIdentifier());
        return;
    }
    if (auto row = _snippetRowInfoWithIdentifierInSection(datum->datumIdentifier(), section)) {
        ncTableViewController()->removeRowInSection(row, section);
        _visibleContentDidChange();
    }
}

void HTTodayViewController::init()
{
    HTWidgetHandlingNCColumnViewController::init();
    // shared_from_this() works only once a shared_ptr owns the object, so this registration cannot
    // move into the constructor. The handlers hold a weak reference and do nothing once the
    // controller is gone.
    std::weak_ptr<HTTodayViewController> weak = std::static_pointer_cast<HTTodayViewController>(shared_from_this());
    for (const char* name : {HTNotificationCenterAvailableWidgetsUpdatedNotification, HTAggregateLockStateDidChangeNotification})
        FNNotificationCenter::defaultCenter()->addObserverForName(weak, name, nullptr, nullptr, [weak](const auto&) {
            // The footer hears the same news; its new size is read once it has taken it.
            FNQueue::main()->async([weak] {
                if (auto column = weak.lock())
                    column->updateTableFooter();
            });
        });
    // A new day or another overlay calendar changes the date shown.
    FNNotificationCenter::defaultCenter()->addObserverForName(weak, HTSignificantTimeChangedNotification, nullptr, nullptr,
                                                             [weak](const auto&) {
                                                                 if (auto column = weak.lock())
                                                                     column->forceUpdateTableHeader();
                                                             });
    // A failed registration is stored as 0, which the destructor reads as nothing to cancel.
    overlayCalendarToken_ = FCNotifyCenter::sharedInstance()
                                ->registerDispatch(CalendarPrefsStoreNotification_OverlayCalendarID, FNQueue::main(),
                                                   [weak](int) {
                                                       if (auto column = weak.lock())
                                                           column->forceUpdateTableHeader();
                                                   })
                                .value_or(0);
}

HTTodayViewController::~HTTodayViewController()
{
    if (overlayCalendarToken_ != 0)
        FCNotifyCenter::sharedInstance()->cancel(overlayCalendarToken_);
}

void HTTodayViewController::viewWillAppear(bool animated)
{
    HTWidgetHandlingNCColumnViewController::viewWillAppear(animated);
    FNNotificationCenter::defaultCenter()->postNotificationName(kWillAppearNotification);
}

void HTTodayViewController::viewDidLoad()
{
    HTWidgetHandlingNCColumnViewController::viewDidLoad();
    header_ = HTTodayTableHeaderView::make();
    ncTableViewController()->tableView()->setTableHeaderView(header_);
    auto tableController = ncTableViewController();
    attributionViewController_ = HTAttributionWrapperViewController::make();
    attributionViewController_->setWidgetDelegate(std::dynamic_pointer_cast<HTWidgetViewControllerDelegate>(shared_from_this()));
    // The attribution controller joins the table controller before its footer is placed, and is
    // told that the move is complete only after the footer is in the table. Keep that order.
    tableController->addChildViewController(attributionViewController_);
    footer_ = HTTodayTableFooterView::make(FNRect::make(0, 0, 0, 0));
    footer_->setAttributionViewController(attributionViewController_);
    std::weak_ptr<HTTodayViewController> weak = std::static_pointer_cast<HTTodayViewController>(shared_from_this());
    // The closure holds the controller weakly. The controller owns the footer and the footer keeps
    // the closure, so a strong reference here would keep both alive for good.
    footer_->addTargetAction(shared_from_this(), [weak](const std::shared_ptr<PWControl>& sender) {
        if (auto column = weak.lock())
            column->widgetsEditButtonTapped(sender);
    });
    const auto table = ncTableViewController()->tableView();
    const double width = table->bounds().size.width;
    // The footer gets a first frame at the table's present width before the table receives it;
    // viewWillLayoutSubviews() measures it again when the width may have changed.
    const FNSize size = footer_->sizeThatFits({width, 1000});
    footer_->setFrame(FNRect::make(0, 0, width, size.height));
    table->setTableFooterView(footer_);
    attributionViewController_->didMoveToParentViewController(tableController);
    // Today's date header and footer scroll with its rows.
    table->_setHeaderAndFooterViewsFloat(false);
}

void HTTodayViewController::viewWillLayoutSubviews()
{
    HTWidgetHandlingNCColumnViewController::viewWillLayoutSubviews();
    // This runs on every layout pass, so the header keeps its content here;
    // forceUpdateTableHeader() serves the cases where the date itself changed.
    _updateTableHeader(false);
    updateTableFooter();
}

// Measures and places the header, shows or hides the month view beside it, and then tells the
// table if the height differs from before. With force the header first drops its content, so that
// it is made anew.
void HTTodayViewController::_updateTableHeader(bool force)
{
    if (!header_)
        return;
    if (force)
        header_->invalidateContent();
    const double before = header_->frame().size.height;
    // Kept as a lambda because it may run twice: the size must be taken again after the month view
    // has been added. The layout mode goes in before measuring, so that the size fits the mode.
    auto place = [this] {
        header_->setLayoutMode(layoutMode());
        const FNSize size = header_->sizeThatFits(viewIfLoaded()->bounds().size);
        header_->setFrame(FNRect::make(0, 0, size.width, size.height));
    };
    place();
    auto screen = PWScreen::mainScreen();
    // The bound is exclusive: a tablet with a reference height of 1024 does not count as large,
    // one with 1366 does.
    const bool largePad = HTDeviceIsTablet() && screen && screen->_referenceBounds().size.height > 1024;
    auto miniMonth = std::dynamic_pointer_cast<EVMiniMonthView>(header_->miniMonthView());
    if (largePad && layoutMode() == HTModalLayoutModePadWide) {
        // The month view is made on first need and from then on only hidden and shown.
        if (!miniMonth) {
            auto calendar = FNCalendar::currentCalendar();
            miniMonth = EVMiniMonthView::make(calendar, calendar->componentsFromDate(FNDate::now()));
            header_->addSubview(miniMonth);
            header_->setMiniMonthView(miniMonth);
            const FNSize size = miniMonth->sizeThatFits({});
            // The month view sits at the trailing edge. In a header 1000 wide, a month view of 300
            // starts at x 700; in a right-to-left layout it starts at the header's left edge.
            const double x = PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? header_->frame().minX()
                                                                                         : header_->frame().size.width - size.width;
            miniMonth->setFrame(FNRect::make(x, 16, size.width, size.height));
            header_->invalidateContent();
            place();
        }
        miniMonth->setHidden(false);
        // The date is set on every pass, not just at creation, so a month view kept from an
        // earlier day moves on to the current one.
        miniMonth->setDateComponents(miniMonth->calendar()->componentsFromDate(FNDate::now()));
    } else if (miniMonth) {
        miniMonth->setHidden(true);
    }
    const double height = header_->frame().size.height;
    // The height at entry is compared with the final one, so two placements still give one report,
    // and a layout pass that changes nothing does not make the table adjust its rows.
    if (height != before)
        ncTableViewController()->tableView()->tableHeaderHeightDidChangeToHeight(height);
}

// Mode and widget list are handed to the footer before it is measured, so the size reflects both.
// As with the header, the table hears only of a height that differs from the current frame.
void HTTodayViewController::updateTableFooter()
{
    if (!footer_)
        return;
    const auto table = ncTableViewController()->tableView();
    footer_->setLayoutMode(layoutMode());
    std::vector<std::string> identifiers;
    for (const auto& item : _orderedEnabledInterfaceItems())
        identifiers.push_back(item->identifier());
    footer_->setVisibleWidgetsIDs(identifiers);
    const double before = footer_->frame().size.height;
    const FNSize size = footer_->sizeThatFits({table->bounds().size.width, 1000});
    if (size.height != before)
        table->tableFooterHeightDidChangeToHeight(size.height);
}

// Gathers the enabled items of the column and sorts them. The today, traffic and tomorrow items
// come from the delegate whether or not the table shows them, while widgets count only if their
// section is in the table. Null items and those without an identifier are left out.
std::vector<std::shared_ptr<HTInterfaceItemInfo>> HTTodayViewController::_orderedEnabledInterfaceItems() const
{
    std::vector<std::shared_ptr<HTInterfaceItemInfo>> items;
    auto asked = _todayViewControllerDelegate();
    if (!asked)
        return items;
    const auto add = [&](const std::shared_ptr<HTInterfaceItemInfo>& item) {
        if (item && !item->identifier().empty() && _isElementWithIdentifierEnabled(item->identifier()))
            items.push_back(item);
    };
    add(asked->todaySectionInfoForTodayViewController(*this));
    add(asked->todayViewControllerChildSectionInfoForIdentifier(*this, kTrafficConditionsIdentifier));
    for (const auto& section : ncTableViewController()->orderedSections())
        if (std::dynamic_pointer_cast<HTWidgetSectionInfo>(section))
            add(section);
    add(asked->tomorrowSectionInfoForTodayViewController(*this));
    _sortInterfaceItems(items);
    return items;
}

// Applies a new arrangement to the snippets. Each child of the today section has its rows inserted
// if it is among the items and removed if it is not; a section that was switched off goes as a
// whole. The section from the delegate may be null, which the helper methods accept.
void HTTodayViewController::didReorderInterfaceItemsInGroup(const std::vector<std::shared_ptr<HTInterfaceItemInfo>>& items,
                                                            const std::string& group)
{
    HTWidgetHandlingNCColumnViewController::didReorderInterfaceItemsInGroup(items, group);
    auto asked = _todayViewControllerDelegate();
    if (!asked)
        return;
    const auto today = asked->todaySectionInfoForTodayViewController(*this);
    if (_isElementWithIdentifierEnabled(HTSNotificationCenterTodaySectionIdentifier)) {
        for (const auto& identifier : asked->childSectionIdentifiersForTodayViewController(*this)) {
            const auto child = asked->todayViewControllerChildSectionInfoForIdentifier(*this, identifier);
            if (!child)
                continue;
            const bool listed = std::any_of(items.begin(), items.end(), [&child](const auto& item) {
                return item && item->identifier() == child->identifier();
            });
            for (const auto& datum : asked->todayViewControllerSnippetsForChildSectionWithIdentifier(*this, identifier)) {
                if (!datum)
                    continue;
                if (!listed) {
                    if (auto row = _snippetRowInfoWithIdentifierInSection(datum->datumIdentifier(), today))
                        ncTableViewController()->removeRowInSection(row, today);
                    continue;
                }
                if (auto row = interfaceItemForDatumFromDataSourceWithIdentifier(datum, HTSNotificationCenterTodaySectionIdentifier))
                    _insertSnippetIfPossibleInSection(row, today, todaySnippetIdentifierOrder_);
            }
        }
    } else {
        _removeSnippetSectionIfPossible(today);
    }
    // Tomorrow is only taken out here. Its section comes back through
    // _insertSnippetIfPossibleInSection, when a datum for it arrives.
    if (!_isElementWithIdentifierEnabled(HTSNotificationCenterTomorrowSectionIdentifier))
        _removeSnippetSectionIfPossible(asked->tomorrowSectionInfoForTodayViewController(*this));
    // Reported once after all rows have been handled, not for each row.
    _visibleContentDidChange();
}

void HTTodayViewController::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    HTWidgetHandlingNCColumnViewController::scrollViewDidScroll(scrollView);
    auto table = ncTableViewController();
    // Scroll events of any view other than the table's are ignored, since their offset says
    // nothing about the header.
    if (!table || !table->isViewLoaded() || scrollView != table->view())
        return;
    const double visibleMinY = header_ ? header_->visibleMinY() : 0;
    // Content clips once it has scrolled past the top of the header's visible part: with
    // visibleMinY 20, an offset of 20 is not yet clipping and 21 is.
    if (auto delegate = _todayViewControllerDelegate())
        delegate->todayViewControllerVisibleContentIsClipping(*this, scrollView->contentOffset().y - visibleMinY > 0);
}

// Opens the settings screen over the context the delegate names. Nothing happens without a
// settings delegate or a context, or while the context already presents something.
void HTTodayViewController::widgetsEditButtonTapped(const std::shared_ptr<PWControl>& sender)
{
    auto today = _todayViewControllerDelegate();
    auto settings = std::dynamic_pointer_cast<HTTodayViewSettingsViewControllerDelegate>(delegate());
    auto context = today ? today->presentationContextDefininingViewControllerForTodayViewController(*this) : nullptr;
    if (!settings || !context || context->presentedViewController())
        return;
    std::weak_ptr<PWViewController> weakContext = context;
    std::weak_ptr<PWControl> weakSender = sender;
    HTTodayViewSettingsViewController::makeWithSettingsViewControllerDelegateCompletion(
        settings, [weakContext, weakSender](const std::shared_ptr<HTTodayViewSettingsViewController>& screen) {
            auto presenter = weakContext.lock();
            // The screen arrives through a completion, and by then the context may be gone or
            // presenting another screen, for instance after a second quick tap. The earlier test
            // is therefore repeated here.
            if (!presenter || presenter->presentedViewController())
                return;
            screen->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
            if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
                centre->registerPresentedViewController(screen);
            presenter->presentViewControllerAnimatedCompletion(screen, true, [weakSender] {
                // The button stays highlighted until the presentation has finished.
                if (auto button = weakSender.lock())
                    button->setHighlighted(false);
            });
        });
}

// Gives null for rows that are not snippets, so the three table callbacks below treat such rows as
// having nothing to act on.
static std::shared_ptr<POBulletin> htTodaySnippetBulletinOfRow(const std::shared_ptr<HTRowInfo>& row)
{
    auto snippet = std::dynamic_pointer_cast<HTSnippetRowInfo>(row);
    return snippet ? snippet->_representedBulletin() : nullptr;
}

bool HTTodayViewController::notificationCenterTableViewControllerShouldHighlightRowInSection(HTNCTableViewController&,
                                                                                           const std::shared_ptr<HTRowInfo>& row,
                                                                                           const std::shared_ptr<HTSectionInfo>&)
{
    const auto bulletin = htTodaySnippetBulletinOfRow(row);
    // Only a row whose bulletin has a default action lights up under the finger.
    return bulletin && bulletin->defaultAction();
}

bool HTTodayViewController::notificationCenterTableViewControllerDidSelectRowInSection(HTNCTableViewController& table,
                                                                                     const std::shared_ptr<HTRowInfo>& row,
                                                                                     const std::shared_ptr<HTSectionInfo>& section)
{
    const auto bulletin = htTodaySnippetBulletinOfRow(row);
    // A plain tap takes the same path as a chosen action. For a row without a bulletin the action
    // is null, and the callee returns false because it looks the bulletin up again.
    return notificationCenterTableViewControllerDidSelectActionForRowInSection(table, bulletin ? bulletin->ht_nonPluginDefaultAction() : nullptr,
                                                                              row, section);
}

bool HTTodayViewController::notificationCenterTableViewControllerDidSelectActionForRowInSection(HTNCTableViewController&,
                                                                                              const std::shared_ptr<POAction>& action,
                                                                                              const std::shared_ptr<HTRowInfo>& row,
                                                                                              const std::shared_ptr<HTSectionInfo>&)
{
    auto handler = bulletinActionHandler();
    const auto bulletin = htTodaySnippetBulletinOfRow(row);
    // The result is true only when there is a handler and a bulletin and the handler accepts the
    // action. The action is passed on unchecked, so the handler may receive null.
    return handler && bulletin && handler->handleActionForBulletinWithCompletion(action, bulletin, nullptr);
}
