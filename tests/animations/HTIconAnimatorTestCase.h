/*
 * Builds the home screen that the icon animator tests share, along with list and folder views
 * whose grid does not depend on the device. The fixture's constructor sets up the window, then the
 * root folder with its pages and dock, and last the controller that shows them. Tests obtain icons
 * by name through icon and finish animations by stepping the test clock with runAnimations.
 * Derived fixtures can rely on controller_, context_ and window_ in their own constructors.
 */
#pragma once

#include "animations/HTAnimationTestCase.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolderWithDock.h"
#include "toolkit/PWWindow.h"

#include "support/HTDemoDevice.h"

#include <memory>
#include <string>
#include <vector>

// A page list of a fixed grid, whatever the device.
class HTFixedGridIconListView : public HTIconListView {
public:
    HTFixedGridIconListView(std::shared_ptr<HTIconListModel> model, std::int32_t rows, std::int32_t columns)
        : HTIconListView(std::move(model), 1), rows_(rows), columns_(columns)
    {
    }
    // The orientation argument is ignored here and below, so rotating does not change the grid.
    std::int32_t maxVisibleIconRowsInterfaceOrientation(long) const override { return rows_; }
    std::int32_t iconColumnsForInterfaceOrientation(long) const override { return columns_; }
    double topIconInset() const override { return 20; }
    double sideIconInset() const override { return 16; }

private:
    const std::int32_t rows_;
    const std::int32_t columns_;
};

// A folder view whose pages fill it, made as fixed grids of the given shape.
class HTFixedGridFolderView : public HTFolderView, public HTFolderViewDelegate {
public:
    HTFixedGridFolderView(std::shared_ptr<HTFolder> folder, const FNRect& frame, std::int32_t rows, std::int32_t columns)
        : HTFolderView(std::move(folder), 1, nullptr), rows_(rows), columns_(columns)
    {
        setFrame(frame);
    }
    HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>&) override
    {
        // The factory copies the row and column counts instead of capturing this, so it stays
        // valid if it outlives the folder view. The cast fixes the lambda's return type to the
        // base list view pointer.
        return {[rows = rows_, columns = columns_](std::shared_ptr<HTIconListModel> model, long, std::shared_ptr<HTIconViewMap>) {
            return std::static_pointer_cast<HTIconListView>(std::make_shared<HTFixedGridIconListView>(std::move(model), rows, columns));
        }};
    }
    void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>&, long) override {}
    void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldClose(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>&) override {}

protected:
    void _layoutSubviews() override
    {
        // Layout can run many times, so the scroll view is attached only when it is not already in
        // the scaling view. Its frame is taken from this view's bounds, which fills the scaling
        // view as long as the two are the same size.
        if (scrollView()->superview() != scalingView())
            scalingView()->addSubview(scrollView());
        scrollView()->setFrame(bounds());
    }

private:
    const std::int32_t rows_;
    const std::int32_t columns_;
};

// On the demo phone, a home screen in a window of a smaller phone's size: two pages of the root folder (24 icons on the
// first, 3 on the second) and a dock of 4, shown by a root folder controller.
class HTIconAnimatorTestCase : public HTAnimationTestCase {
protected:
    HTIconAnimatorTestCase()
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->setHidden(false);
        window_->addSubview(fallback_);
        root_ = HTFolder::create<HTRootFolderWithDock>(5, 24);
        // The dock has to be set before the loop below adds icons through root_->dock().
        root_->_setDock(HTIconListModel::withFolderMaxIconCount(root_, 4));
        for (int i = 0; i < 24; ++i)
            root_->addIcon(icon("P" + std::to_string(i)));
        // The new list gets index 1, which derived fixtures use to reach the second page.
        auto second = root_->addEmptyList();
        for (int i = 0; i < 3; ++i)
            second->addIcon(icon("Q" + std::to_string(i)));
        for (int i = 0; i < 4; ++i)
            root_->dock()->addIcon(icon("D" + std::to_string(i)));
        context_ = std::make_shared<HTFolderControllerAnimationContext>(nullptr, window_, fallback_);
        controller_ = HTFolderController::controllerForFolder(root_, context_);
        window_->addSubview(controller_->contentView());
    }

    // Returns the same object whenever a name is repeated, so a test can fetch an icon already
    // placed on a page. Dereferencing the identifier is fine because each entry in icons_ was made
    // with one.
    std::shared_ptr<HTIcon> icon(const std::string& name)
    {
        for (const auto& made : icons_)
            if (*made->leafIdentifier() == name)
                return made;
        icons_.push_back(HTLeafIcon::withLeafIdentifierApplicationBundleID(name, name));
        return icons_.back();
    }
    // Lets the main queue and the clock run until every animation has ended.
    void runAnimations()
    {
        // Covers 40 * 0.25 = 10 seconds of clock time. Draining the queue after each step lets
        // work posted by one completion start within the remaining steps; anything running longer
        // would still be unfinished.
        for (int i = 0; i < 40; ++i) {
            advance(0.25);
            runUntilIdle();
        }
    }

    // Members are built in the order declared, so the demo device is in place before the window
    // and views are made, and it is removed after they are gone.
    FNTemporaryDevice device_{kDemoPhone};
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWView> fallback_ = std::make_shared<PWView>(FNRect::make(0, 0, 320, 568));
    std::vector<std::shared_ptr<HTIcon>> icons_;
    std::shared_ptr<HTRootFolderWithDock> root_;
    std::shared_ptr<HTFolderControllerAnimationContext> context_;
    std::shared_ptr<HTFolderController> controller_;
};
