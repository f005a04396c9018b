/*
 * Lists the tasks that block a logout in a table with one section per application and one row per
 * task. The setter stores the tasks by bundle identifier and derives a sorted list of keys from
 * them; a section number is an index into that list, and tasksInSection turns it back into the
 * tasks. Both members therefore have to change together, followed by a reload if the table is in a
 * window. Cells and headers are reused by identifier and filled again for each request.
 */
#include "login/HTLogoutDebugBlockingViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNStringCompare.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"

#include <algorithm>

namespace {

constexpr const char* kDebugBlockingCellIdentifier = "DebugBlockingViewCell";
constexpr const char* kDebugBlockingHeaderIdentifier = "DebugBlockingViewHeader";
// Left inset of both labels, 20 points.
constexpr double kIndentation = 2 * 10;
// Fits the two labels of a cell: the title covers 4 to 22 and the subtitle 22 to 40, which leaves
// 4 points below. Changing the fonts or label frames means checking this height too.
constexpr double kRowHeight = 44;

// A row in the subtitle style: the task's name over its reason.
class HTLogoutDebugBlockingCell : public PWTableViewCell {
public:
    HTLogoutDebugBlockingCell() : PWTableViewCell(3, kDebugBlockingCellIdentifier)
    {
        title_->setFont(PWFont::systemFontOfSizeWeight(13, GXFontWeight::Bold));
        title_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.75));
        subtitle_->setFont(PWFont::systemFontOfSize(13));
        subtitle_->setTextColor(PWColor::systemGrayColor());
        // The labels can be added during construction because their parent is the content view and
        // not the cell itself, which has no owner yet. The header below adds to itself and so has
        // to wait.
        for (const auto& label : {title_, subtitle_}) {
            label->setTextAlignment(PWLabel::Alignment::Left);
            contentView()->addSubview(label);
        }
        setBackgroundColor(PWColor::clearColor());
    }
    void setTexts(const std::string& title, const std::string& subtitle)
    {
        title_->setText(title);
        subtitle_->setText(subtitle);
    }
    const std::shared_ptr<PWLabel>& title() const { return title_; }
    const std::shared_ptr<PWLabel>& subtitle() const { return subtitle_; }
    void layoutSubviews() override
    {
        PWTableViewCell::layoutSubviews();
        // At a width of 320 the labels get 320 - 20 - 8 = 292 points. Below 28 the difference
        // would be negative, so it is held at 0.
        const double width = std::max(0.0, bounds().size.width - kIndentation - 8);
        title_->setFrame(FNRect::make(kIndentation, 4, width, 18));
        subtitle_->setFrame(FNRect::make(kIndentation, 22, width, 18));
    }

private:
    std::shared_ptr<PWLabel> title_ = std::make_shared<PWLabel>();
    std::shared_ptr<PWLabel> subtitle_ = std::make_shared<PWLabel>();
};

// A section's title: the application's name.
class HTLogoutDebugBlockingHeader : public PWTableViewHeaderFooterView {
public:
    HTLogoutDebugBlockingHeader() : PWTableViewHeaderFooterView(kDebugBlockingHeaderIdentifier)
    {
        label_->setFont(PWFont::systemFontOfSizeWeight(13, GXFontWeight::Bold));
        label_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.9));
    }
    void setTitle(const std::string& title)
    {
        // Added once the header is owned: a view adds subviews only then.
        if (!label_->superview())
            addSubview(label_);
        label_->setText(title);
        setNeedsLayout();
    }
    void layoutSubviews() override
    {
        PWTableViewHeaderFooterView::layoutSubviews();
        // Insets of 16 on both sides: a width of 320 leaves 288 for the label, and anything under
        // 32 leaves 0.
        label_->setFrame(FNRect::make(16, 8, std::max(0.0, bounds().size.width - 32), 20));
    }

private:
    std::shared_ptr<PWLabel> label_ = std::make_shared<PWLabel>();
};

// Falls back to the bundle identifier when no application is known for it, so the section still
// has a title.
std::string debugBlockingSectionTitle(const std::string& bundleIdentifier)
{
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    return application ? application->displayName() : bundleIdentifier;
}

} // namespace

void HTLogoutDebugBlockingViewController::setDebugBlockingTasks(const UZBlockingTasksByBundleID& tasks)
{
    // The lists hold shared pointers, which compare by identity: new task objects count as a
    // change even with the same texts, while a task altered in place does not.
    if (tasks == debugBlockingTasks_)
        return;
    debugBlockingTasks_ = tasks;
    applicationKeys_.clear();
    for (const auto& [identifier, list] : debugBlockingTasks_)
        applicationKeys_.push_back(identifier);
    // Orders the sections by bundle identifier, not by the name shown in the header. Identifiers
    // that differ only in case compare as equal and keep the order they had in the map.
    std::stable_sort(applicationKeys_.begin(), applicationKeys_.end(), [](const std::string& left, const std::string& right) {
        return FNLocalizedCaseInsensitiveCompare(left, right) == FNComparisonResult::Ascending;
    });
    // Outside a window the reload is left to viewWillAppear, which always does one before the
    // table is shown.
    if (isViewLoaded() && viewIfLoaded()->window())
        tableView()->reloadData();
}

std::shared_ptr<PWTableView> HTLogoutDebugBlockingViewController::tableView()
{
    // An unchecked cast that relies on loadView installing a PWTableView; whoever changes the root
    // view must change this as well.
    return std::static_pointer_cast<PWTableView>(view());
}

void HTLogoutDebugBlockingViewController::loadView()
{
    auto table = std::make_shared<PWTableView>();
    table->setBackgroundColor(PWColor::clearColor());
    // Needs the controller to be owned by a shared_ptr before its view is loaded.
    table->setDataSource(std::static_pointer_cast<HTLogoutDebugBlockingViewController>(shared_from_this()));
    setView(table);
}

void HTLogoutDebugBlockingViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    tableView()->reloadData();
}

// Gives null for a section beyond the keys. The pointer leads into debugBlockingTasks_, so it must
// not be kept across a call of setDebugBlockingTasks.
const std::vector<std::shared_ptr<UZUserSwitchBlockingTask>>* HTLogoutDebugBlockingViewController::tasksInSection(std::size_t section) const
{
    if (section >= applicationKeys_.size())
        return nullptr;
    const auto found = debugBlockingTasks_.find(applicationKeys_[section]);
    return found == debugBlockingTasks_.end() ? nullptr : &found->second;
}

std::size_t HTLogoutDebugBlockingViewController::tableViewNumberOfRowsInSection(PWTableView&, std::size_t section)
{
    const auto* tasks = tasksInSection(section);
    return tasks ? tasks->size() : 0;
}

std::shared_ptr<PWTableViewCell> HTLogoutDebugBlockingViewController::tableViewCellForRowAtIndexPath(PWTableView& table,
                                                                                                    const FNIndexPath& indexPath)
{
    // Null when there is nothing to reuse, and also when the reused cell is of another type; both
    // lead to a new cell.
    auto cell = std::dynamic_pointer_cast<HTLogoutDebugBlockingCell>(table.dequeueReusableCellWithIdentifier(kDebugBlockingCellIdentifier));
    if (!cell)
        cell = std::make_shared<HTLogoutDebugBlockingCell>();
    const auto* tasks = tasksInSection(indexPath.indexAtPosition(0));
    const std::size_t row = indexPath.indexAtPosition(1);
    // A null entry still counts as a row in tableViewNumberOfRowsInSection, so a cell has to be
    // returned for it too.
    if (!tasks || row >= tasks->size() || !(*tasks)[row])
        return cell;
    const auto& task = *(*tasks)[row];
    // A task named Sync with the identifier com.example.mail becomes "Sync (com.example.mail)";
    // without an identifier only the name and the space remain.
    std::string title = task.name() + " ";
    if (task.bundleIdentifier())
        title += FNFormat("(%@)", *task.bundleIdentifier());
    cell->setTexts(title, task.reason());
    cell->setFrame(FNRect::make(0, 0, table.bounds().size.width, kRowHeight));
    return cell;
}

std::shared_ptr<PWTableViewHeaderFooterView> HTLogoutDebugBlockingViewController::tableViewViewForHeaderInSection(PWTableView& table,
                                                                                                                std::size_t section)
{
    auto header = std::dynamic_pointer_cast<HTLogoutDebugBlockingHeader>(
        table.dequeueReusableHeaderFooterViewWithIdentifier(kDebugBlockingHeaderIdentifier));
    if (!header)
        header = std::make_shared<HTLogoutDebugBlockingHeader>();
    // By now a shared_ptr owns the header, as setTitle requires for adding its label. A section
    // beyond the keys gets an empty title.
    header->setTitle(section < applicationKeys_.size() ? debugBlockingSectionTitle(applicationKeys_[section]) : std::string());
    return header;
}
