#pragma once

#include "foundation/FNGeometry.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTAttributionWrapperViewController;
class HTSnippetRowInfo;
class HTSnippetSectionInfo;
class HTTodayTableFooterView;
class HTTodayTableHeaderView;
class PWControl;
class HTTodayViewController;
class HTTodayViewSettingsViewController;
class NZSnippetDataSource;
class NZSnippetDatum;

// What the Today page asks of the layout that holds it.
class HTTodayViewControllerDelegate : public HTWidgetHandlingNCColumnViewControllerDelegate {
public:
    virtual void todayViewControllerVisibleContentIsClipping(const HTTodayViewController&, bool) {}
    virtual std::shared_ptr<PWViewController> presentationContextDefininingViewControllerForTodayViewController(const HTTodayViewController&)
    {
        return nullptr;
    }
    // The sections that hold the day's and tomorrow's snippets.
    virtual std::shared_ptr<HTSnippetSectionInfo> todaySectionInfoForTodayViewController(const HTTodayViewController&) { return nullptr; }
    virtual std::shared_ptr<HTSnippetSectionInfo> tomorrowSectionInfoForTodayViewController(const HTTodayViewController&)
    {
        return nullptr;
    }
    // The child sections (traffic conditions) whose snippets show inside the Today section, and
    // the snippets each has delivered, oldest first.
    virtual std::vector<std::string> childSectionIdentifiersForTodayViewController(const HTTodayViewController&) { return {}; }
    virtual std::shared_ptr<HTSnippetSectionInfo> todayViewControllerChildSectionInfoForIdentifier(const HTTodayViewController&,
                                                                                                 const std::string&)
    {
        return nullptr;
    }
    virtual std::vector<std::shared_ptr<NZSnippetDatum>> todayViewControllerSnippetsForChildSectionWithIdentifier(const HTTodayViewController&,
                                                                                                                 const std::string&)
    {
        return {};
    }
};

// The Today page of the notification centre: the widget column of the Today group, with the
// day's and tomorrow's snippet sections among the widgets (traffic conditions' snippets inside
// the day's), each section's snippets in the order of its guide; the two-column layout shifts its
// content to start under its separator. Main thread only.
class HTTodayViewController : public HTWidgetHandlingNCColumnViewController {
public:
    static constexpr const char* kTodayGroup = "TodayGroup";
    static constexpr const char* kTodayOrderResource = "DefaultTodaySnippetBulletinOrder";
    static constexpr const char* kTomorrowOrderResource = "DefaultTomorrowSnippetBulletinOrder";
    // Posted (no object) each time the page will appear.
    static constexpr const char* kWillAppearNotification = "HTNotificationCenterTodayWillAppear";
    // The child section whose snippets show inside the Today section.
    static constexpr const char* kTrafficConditionsIdentifier = "com.varnel.Waymark";

    HTTodayViewController();
    ~HTTodayViewController() override;

    std::string _representedGroup() const override { return kTodayGroup; }
    std::shared_ptr<HTTodayViewControllerDelegate> _todayViewControllerDelegate() const
    {
        return std::dynamic_pointer_cast<HTTodayViewControllerDelegate>(delegate());
    }

    // The transform of the content view; all zero while there is none.
    FNAffineTransform contentTransform() const;
    void setContentTransform(const FNAffineTransform& transform);

    // The sort guides of the two sections' snippets, from the program's resources (empty when a
    // resource is missing or holds no list of strings).
    const std::vector<std::string>& todaySnippetIdentifierOrder() const { return todaySnippetIdentifierOrder_; }
    const std::vector<std::string>& tomorrowSnippetIdentifierOrder() const { return tomorrowSnippetIdentifierOrder_; }

    // The row of a snippet delivered under the Today or Tomorrow section's identifier; none for
    // anything else.
    static std::shared_ptr<HTSnippetRowInfo> interfaceItemForDatumFromDataSourceWithIdentifier(const std::shared_ptr<NZSnippetDatum>& datum,
                                                                                              const std::string& dataSourceIdentifier);
    // A snippet arrived or changed, or went: filed in the section of the source's category.
    void snippetDataSourceReplaceWithDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource, const std::shared_ptr<NZSnippetDatum>& datum);
    void snippetDataSourceRemoveDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource, const std::shared_ptr<NZSnippetDatum>& datum);

    // The section identifier, then "." and the publisher's bulletin identifier when it has one;
    // none without a section identifier.
    static std::optional<std::string> _bulletinOrderStringForSnippetInfo(const std::shared_ptr<HTSnippetRowInfo>& row);
    // Stably by position in the guide; snippets it does not list go after those it does.
    static void _sortSnippetsUsingGuide(std::vector<std::shared_ptr<HTSnippetRowInfo>>& snippets, const std::vector<std::string>& guide);
    std::shared_ptr<HTSnippetSectionInfo> _sectionInfoForSnippetCategory(int category) const;

    // The date over the table; none before the view loads.
    const std::shared_ptr<HTTodayTableHeaderView>& todayTableHeaderView() const { return header_; }
    // Builds the date anew (a new day, another overlay calendar) and resizes the header.
    void forceUpdateTableHeader() { _updateTableHeader(true); }
    // The footer under the table, with the edit button; none before the view loads.
    const std::shared_ptr<HTTodayTableFooterView>& todayTableFooterView() const { return footer_; }
    void updateTableFooter();
    // The footer's attribution area; none before the view loads.
    const std::shared_ptr<HTAttributionWrapperViewController>& attributionViewController() const { return attributionViewController_; }
    // Today, traffic conditions, the enabled widgets and Tomorrow, those enabled and there, in the
    // column's order.
    std::vector<std::shared_ptr<HTInterfaceItemInfo>> _orderedEnabledInterfaceItems() const;
    // Presents the edit screen over the delegate's presentation context, when the delegate also
    // answers the edit screen.
    void widgetsEditButtonTapped(const std::shared_ptr<PWControl>& sender);

    // HTNCTableViewControllerDelegate: a snippet whose bulletin has a default action highlights;
    // choosing it hands the bulletin's default action (or an action of its row) to the column's
    // bulletin action handler, whose answer stands.
    bool notificationCenterTableViewControllerShouldHighlightRowInSection(HTNCTableViewController&, const std::shared_ptr<HTRowInfo>& row,
                                                                          const std::shared_ptr<HTSectionInfo>&) override;
    bool notificationCenterTableViewControllerDidSelectRowInSection(HTNCTableViewController& table, const std::shared_ptr<HTRowInfo>& row,
                                                                    const std::shared_ptr<HTSectionInfo>& section) override;
    bool notificationCenterTableViewControllerDidSelectActionForRowInSection(HTNCTableViewController&, const std::shared_ptr<POAction>& action,
                                                                             const std::shared_ptr<HTRowInfo>& row,
                                                                             const std::shared_ptr<HTSectionInfo>&) override;

    // PWScrollViewDelegate: the delegate hears on every scroll of the column's table whether its
    // content runs under the date's visible top.
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;

    // After an edit: as the base, then the child sections' snippets come into the Today section or
    // leave it as the items name them, and a disabled Today or Tomorrow section goes with its rows.
    void didReorderInterfaceItemsInGroup(const std::vector<std::shared_ptr<HTInterfaceItemInfo>>& items, const std::string& group) override;

    // HTNCColumnViewController: the footer follows the new-widgets count and the lock state.
    void init() override;
    // PWViewController
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

private:
    void _updateTableHeader(bool force);
    bool _isElementWithIdentifierEnabled(const std::string& identifier) const;
    void _insertSnippetSectionIfPossible(const std::shared_ptr<HTSnippetSectionInfo>& section);
    void _removeSnippetSectionIfPossible(const std::shared_ptr<HTSnippetSectionInfo>& section);
    std::shared_ptr<HTSnippetRowInfo> _snippetRowInfoWithIdentifierInSection(const std::string& identifier,
                                                                            const std::shared_ptr<HTSnippetSectionInfo>& section) const;
    void _insertSnippetIfPossibleInSection(const std::shared_ptr<HTSnippetRowInfo>& row, const std::shared_ptr<HTSnippetSectionInfo>& section,
                                           const std::vector<std::string>& guide);
    void _replaceWithSnippetDatumInSection(const std::shared_ptr<NZSnippetDatum>& datum, const std::shared_ptr<HTSnippetSectionInfo>& section);

    std::shared_ptr<HTTodayTableHeaderView> header_;
    int overlayCalendarToken_ = 0;
    std::shared_ptr<HTTodayTableFooterView> footer_;
    std::shared_ptr<HTAttributionWrapperViewController> attributionViewController_;
    std::vector<std::string> todaySnippetIdentifierOrder_;
    std::vector<std::string> tomorrowSnippetIdentifierOrder_;
};
