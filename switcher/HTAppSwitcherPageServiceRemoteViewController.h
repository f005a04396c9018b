#pragma once

#include "foundation/FNFormat.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"

#include <functional>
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
