#pragma once

#include "foundation/FNGeometry.h"
#include "layout/HTLayoutElementContainerView.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <string>

class HTLayoutElement;
class HTLayoutElementViewController;
class HTLayoutState;
class HTWorkspaceEntity;
class PWColor;
class SHDisplayLayoutElement;
class SHSDisplay;

// The next of the nine tints of the debug scene colours at alpha 0.25, starting with blue.
std::shared_ptr<PWColor> HTNextSceneDebugColor();

// What an element view controller asks of the scene layout view controller that holds it.
class HTLayoutElementViewControllerDelegate {
public:
    virtual ~HTLayoutElementViewControllerDelegate() = default;
    virtual void handleDimmingViewTapForLayoutElementViewController(HTLayoutElementViewController& controller) = 0;
    virtual bool shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
        FNPoint location, HTLayoutElementViewController& controller) = 0;
    // Fills in the role, reference frame and level the element is published with.
    virtual void layoutElementViewControllerConfigureDisplayLayoutElement(HTLayoutElementViewController& controller,
                                                                          SHDisplayLayoutElement& element) = 0;
};

// Shows one layout element of a display in a container view, publishes it in the display layout
// while it is visible, and can be reused for another element of its class once prepared.
// Subclasses are registered by class name so that layout elements can name them.
class HTLayoutElementViewController : public PWViewController, public HTLayoutElementContainerViewDelegate {
public:
    using Factory = std::function<std::shared_ptr<HTLayoutElementViewController>(const std::shared_ptr<SHSDisplay>&)>;

    explicit HTLayoutElementViewController(std::shared_ptr<SHSDisplay> display);
    ~HTLayoutElementViewController() override;

    // The class names elements give; the base class is known as "HTLayoutElementViewController".
    static void registerViewControllerClass(const std::string& className, Factory factory);
    static bool isViewControllerClassRegistered(const std::string& className);
    // A new controller of the class for the display; nothing for a class not registered.
    static std::shared_ptr<HTLayoutElementViewController> newViewControllerOfClass(const std::string& className,
                                                                                   const std::shared_ptr<SHSDisplay>& display);
    // The name the controller was made under (the reuse pool files it under this name).
    const std::string& viewControllerClassName() const { return className_; }

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    const std::shared_ptr<HTLayoutElement>& layoutElement() const { return layoutElement_; }
    const std::shared_ptr<HTLayoutState>& layoutState() const { return layoutState_; }
    std::shared_ptr<HTLayoutElementViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLayoutElementViewControllerDelegate>& delegate) { delegate_ = delegate; }
    // The view, as the container it always is.
    std::shared_ptr<HTLayoutElementContainerView> containerView();

    // Stores the element and the layout state; the entity is for subclasses.
    virtual void configureWithEntityForElementLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                          const std::shared_ptr<HTLayoutElement>& element,
                                                          const std::shared_ptr<HTLayoutState>& layoutState);
    virtual bool supportsReuse() const { return true; }
    // Drops delegate, element and published element; the layout state stays.
    virtual void prepareForReuse();
    void invalidate();

    // Breadcrumbs behind, side applications in front.
    double preferredLayoutLevel() const;
    virtual void willBeginTransitionToVisible(bool visible);
    void didEndTransitionToVisible(bool visible);
    void setWantsPinResizeGrabber(bool wants);

    // Publishes the element configured by the delegate (when its role is not 0), or withdraws it.
    void _updateDisplayLayoutElementToVisible(bool visible);
    const std::shared_ptr<SHDisplayLayoutElement>& _displayLayoutElement() const { return displayLayoutElement_; }

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;

    // HTLayoutElementContainerViewDelegate
    void handleReturnActionForLayoutElementContainingView(HTLayoutElementContainerView& view) override;
    bool shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
        FNPoint location, HTLayoutElementContainerView& view) override;
    std::shared_ptr<HTLayoutState> layoutStateForLayoutElementContainingView(HTLayoutElementContainerView& view) override;

    std::string description() const override;

protected:
    // Subclasses make the element they publish.
    void _setDisplayLayoutElement(std::shared_ptr<SHDisplayLayoutElement> element);
    // Publishes the element as it stands when the delegate gave it a role.
    void _activateDisplayLayoutElementIfPlaced();

private:
    const std::shared_ptr<SHSDisplay> display_;
    std::string className_ = "HTLayoutElementViewController";
    std::shared_ptr<HTLayoutElement> layoutElement_;
    std::shared_ptr<HTLayoutState> layoutState_;
    std::shared_ptr<SHDisplayLayoutElement> displayLayoutElement_;
    std::weak_ptr<HTLayoutElementViewControllerDelegate> delegate_;
};
