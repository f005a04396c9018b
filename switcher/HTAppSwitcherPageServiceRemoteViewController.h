#pragma once

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The page of a switcher service, served by another process: a view controller whose view shows
// what the service draws, so that the switcher showing its card takes it as a child.
class HTAppSwitcherPageServiceRemoteViewController : public PWViewController {
public:
    // The controller, or none and why.
    using ConnectionHandler =
        std::function<void(const std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>&, const std::optional<std::string>& error)>;

    explicit HTAppSwitcherPageServiceRemoteViewController(std::shared_ptr<HTSUIRemoteViewController> remote)
        : remote_(std::move(remote))
    {
    }

    // Asks the service for a page of the view-service class; the handler runs once, on the main queue.
    static void requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(const std::string& className,
                                                                                    const std::string& bundleIdentifier,
                                                                                    ConnectionHandler handler)
    {
        HTSUIRemoteViewService::sharedInstance()->requestViewControllerWithServiceClass(
            bundleIdentifier, className, [className, handler = std::move(handler)](const std::shared_ptr<HTSUIRemoteViewController>& remote) {
                if (!handler)
                    return;
                if (!remote)
                    handler(nullptr, FNFormat("the service offers no view controller of class %@", className));
                else
                    handler(std::make_shared<HTAppSwitcherPageServiceRemoteViewController>(remote), std::nullopt);
            });
    }

    // The pages a switcher keeps, one a service's bundle identifier.
    using Pages = std::map<std::string, std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>>;
    using Install = std::function<void(const std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>&,
                                       const std::shared_ptr<PWView>& cell)>;
    // A service's page into a card's cell: the kept one at once; else the service is asked and its
    // page, kept from then on, is installed when it comes, unless the keeper has gone meanwhile
    // (pages answers none). A service that gives none is logged and leaves the cell empty.
    static void showPageOfServiceInCell(const std::string& className, const std::string& bundleIdentifier,
                                        const std::shared_ptr<PWView>& cell, std::function<std::shared_ptr<Pages>()> pages,
                                        Install install)
    {
        if (auto kept = pages ? pages() : nullptr)
            if (auto found = kept->find(bundleIdentifier); found != kept->end()) {
                install(found->second, cell);
                return;
            }
        std::weak_ptr<PWView> weakCell = cell;
        requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
            className, bundleIdentifier,
            [bundleIdentifier, weakCell, pages = std::move(pages), install = std::move(install)](
                const std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>& controller, const std::optional<std::string>& error) {
                auto kept = pages ? pages() : nullptr;
                if (!kept)
                    return;
                if (!controller) {
                    FNLog("Failed to load remote view service: %@. %@", bundleIdentifier, error.value_or(""));
                    return;
                }
                (*kept)[bundleIdentifier] = controller;
                if (auto cell = weakCell.lock())
                    install(controller, cell);
            });
    }

    const std::shared_ptr<HTSUIRemoteViewController>& remoteViewController() const { return remote_; }
    // Shows the page over the whole of a card's cell, as a child of the parent (when there is one).
    void showInCellAsChildOfViewController(const std::shared_ptr<PWView>& cell, const std::shared_ptr<PWViewController>& parent)
    {
        const bool adopting = parent && parentViewController() != parent;
        if (adopting)
            parent->addChildViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
        const auto& page = view();
        page->removeFromSuperview();
        page->setFrame(cell->bounds());
        cell->addSubview(page);
        if (adopting)
            didMoveToParentViewController(parent);
    }
    // Takes the page out of its card and its parent.
    void leaveCellAndParent()
    {
        willMoveToParentViewController(nullptr);
        if (isViewLoaded())
            view()->removeFromSuperview();
        removeFromParentViewController();
    }
    // The page's operations are not held to the host's fences.
    bool __shouldRemoteViewControllerFenceOperations() const { return false; }

    // PWViewController
    void loadView() override
    {
        auto view = std::make_shared<ContentView>();
        view->content = remote_ ? remote_->contentView() : nullptr;
        if (view->content) {
            view->content->removeFromSuperview();
            view->addSubview(view->content);
        }
        setView(view);
    }

private:
    // Keeps the served content over its whole bounds.
    class ContentView : public PWView {
    public:
        std::shared_ptr<PWView> content;
        void layoutSubviews() override
        {
            PWView::layoutSubviews();
            if (content && content->superview().get() == this)
                content->setFrame(bounds());
        }
    };

    const std::shared_ptr<HTSUIRemoteViewController> remote_;
};
