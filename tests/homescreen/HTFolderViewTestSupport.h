#pragma once

#include "HTIconListTestSupport.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTFolderView.h"
#include "keelson/KLSHIDServices.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <string>
#include <vector>
#include "toolkit/PWApplication.h"

// A folder page of four columns and two rows, so the columns of a page can be told apart.
class HTFourColumnFolderIconListView : public HTFolderIconListView {
public:
    using HTFolderIconListView::HTFolderIconListView;
    std::int32_t iconColumnsForInterfaceOrientation(long) const override { return 4; }
    std::int32_t maxVisibleIconRowsInterfaceOrientation(long) const override { return 2; }
};

// A folder view whose 320-point pages fill it, with a settable count of pages before the first
// and an optional title; it is its own delegate and writes down what it is told.
class HTTestFolderView : public HTFolderView, public HTFolderViewDelegate {
public:
    HTTestFolderView(std::shared_ptr<HTFolder> folder, std::shared_ptr<HTIconViewMap> map, long minusPages = 0,
                     bool showsTitle = false)
        : HTFolderView(std::move(folder), 1, std::move(map)), minusPages_(minusPages), showsTitle_(showsTitle)
    {
        setFrame(FNRect::make(0, 0, 320, 400));
    }

    std::vector<std::string> calls;
    std::vector<long> pageChanges;

    HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>&) override
    {
        return HTIconListViewClass::of<HTFourColumnFolderIconListView>();
    }
    void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>&, long index) override
    {
        pageChanges.push_back(index);
    }
    void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>&) override { calls.push_back("will begin"); }
    void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>&) override { calls.push_back("did end"); }
    void folderViewShouldClose(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>&) override {}

    using HTFolderView::_updateIconListFrames;

protected:
    bool _showsTitle() const override { return showsTitle_; }
    double _titleFontSize() const override { return 24; }
    long _minusPageCount() const override { return minusPages_; }
    void _layoutSubviews() override
    {
        if (scrollView()->superview() != scalingView())
            scalingView()->addSubview(scrollView());
        scrollView()->setFrame(bounds());
    }

private:
    const long minusPages_;
    const bool showsTitle_;
};

// A shown window holding a folder view of a folder whose pages are full of icons, on the demo
// phone and the virtual clock.
class HTFolderViewTestCase : public HTIconListDeviceTestCase {
protected:
    void TearDown() override { PWApplication::setUserInterfaceLayoutDirection(0); }

    // A folder of the given number of full pages (eight icons each).
    std::shared_ptr<HTFolder> folderWithPages(std::size_t pages)
    {
        auto folder = HTFolder::create<HTFolder>(std::uint32_t(pages + 1), 8);
        for (std::size_t p = 0; p < pages; ++p) {
            auto list = p == 0 ? folder->listAtIndex(0) : folder->addEmptyList();
            for (int i = 0; i < 8; ++i)
                list->addIcon(icon("P" + std::to_string(p) + "I" + std::to_string(i)));
        }
        folder->setDisplayName(std::string("Games"));
        return folder;
    }

    std::shared_ptr<HTTestFolderView> show(std::size_t pages, long minusPages = 0, bool showsTitle = false)
    {
        view_ = std::make_shared<HTTestFolderView>(folderWithPages(pages), map_, minusPages, showsTitle);
        view_->setDelegate(view_);
        view_->resetIconListViews();
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->setHidden(false);
        window_->addSubview(view_);
        view_->setCurrentPageIndexAnimated(0, false);
        view_->pageChanges.clear();
        // The screen lit, as a booted shell has it: the event-routing server takes the panel's touches.
        KLSHIDServicesSetHIDUILockedState(false, false);
        return view_;
    }

    // Icon views held by the page (none given back to the map).
    std::size_t iconViewsOnPage(long page)
    {
        std::size_t count = 0;
        view_->iconListViewAtIndex(page)->enumerateIconViewsUsingBlock(
            [&](const std::shared_ptr<HTIconView>& view, std::size_t, bool&) { count += view != nullptr; });
        return count;
    }

    // A finger dragging the pages left by the distance, slowly enough to land on the nearest page.
    void drag(double distance, bool lift = true)
    {
        std::vector<PWTouchInjector::Step> steps = {{0, PWTouchInjector::Action::Down, {300, 200}},
                                                    {0.05, PWTouchInjector::Action::Move, {300 - distance / 2, 200}},
                                                    {0.1, PWTouchInjector::Action::Move, {300 - distance, 200}}};
        if (lift)
            steps.push_back({0.6, PWTouchInjector::Action::Up, {300 - distance, 200}});
        panel_.perform(steps);
    }

    // A finger on the panel, moved after the time given; lifting after a rest lands on the nearest page.
    int down(FNPoint point) { return panel_.touchDownAtPoint(point); }
    void move(int finger, FNPoint point, double after = 0.05)
    {
        FNRunLoopTesting::advanceTimeForTesting(after);
        panel_.moveTouchToPoint(finger, point);
    }
    void lift(int finger, double after = 0.5)
    {
        FNRunLoopTesting::advanceTimeForTesting(after);
        panel_.liftTouch(finger);
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<HTTestFolderView> view_;
    PWTouchInjector panel_;
};
