/*
 * Makes controllers by class name from a process-wide factory table and ties each one's display
 * layout element to its visibility. A controller is created by name, configured with an element
 * and layout state, then told when transitions begin and end. Each of those steps refreshes or
 * withdraws the published element, whose contents the weakly held delegate fills in. Container
 * view callbacks are passed on to that same delegate, or answered with a default when it is gone.
 */
#include "layout/HTLayoutElementViewController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "toolkit/PWColor.h"

#include <array>
#include <map>

namespace {

// Builds a fresh table on each call, so that the first use and a later reset start from the same
// content.
std::map<std::string, HTLayoutElementViewController::Factory> builtInFactories()
{
    return {
        {"HTLayoutElementViewController",
         [](const std::shared_ptr<SHSDisplay>& display) { return std::make_shared<HTLayoutElementViewController>(display); }},
    };
}

// The table is a function-local static, so it is ready even when a static initialiser elsewhere
// registers a class before this file's own statics exist.
std::map<std::string, HTLayoutElementViewController::Factory>& factories()
{
    static std::map<std::string, HTLayoutElementViewController::Factory> registered = builtInFactories();
    return registered;
}

// Running this callback drops the registered classes and leaves just the base class.
const FNProcessStateReset kResetFactories([] { factories() = builtInFactories(); });

} // namespace

std::shared_ptr<PWColor> HTNextSceneDebugColor()
{
    static const std::array<std::shared_ptr<PWColor>, 9> colors = {
        PWColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 1),     // orange
        PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1),       // blue
        PWColor::colorWithRedGreenBlueAlpha(1, 0, 1, 1),       // magenta
        PWColor::colorWithRedGreenBlueAlpha(1, 0, 1, 1),       // magenta
        PWColor::colorWithRedGreenBlueAlpha(0, 1, 0, 1),       // green
        PWColor::colorWithRedGreenBlueAlpha(0.6, 0.4, 0.2, 1), // brown
        PWColor::colorWithWhiteAlpha(0.5, 1),                  // gray
        PWColor::colorWithRedGreenBlueAlpha(1, 1, 0, 1),       // yellow
        PWColor::colorWithRedGreenBlueAlpha(0.5, 0, 0.5, 1),
    };
    static std::size_t index = 0;
    // Steps before reading, so the first call takes index 1 and orange at index 0 comes up on the
    // ninth call. The position is shared by all callers.
    index = (index + 1) % colors.size();
    const auto& color = colors[index];
    double first = 0, second = 0, third = 0;
    // A colour that can report a white value is rebuilt from it; otherwise the three colour
    // components are read. Either way the alpha becomes 0.25.
    if (color->getWhiteAlpha(&first, nullptr))
        return PWColor::colorWithWhiteAlpha(first, 0.25);
    color->getRedGreenBlueAlpha(&first, &second, &third, nullptr);
    return PWColor::colorWithRedGreenBlueAlpha(first, second, third, 0.25);
}

HTLayoutElementViewController::HTLayoutElementViewController(std::shared_ptr<SHSDisplay> display)
    : display_(std::move(display))
{
}

// Withdraws the published element, so that it does not stay active after its controller is gone.
HTLayoutElementViewController::~HTLayoutElementViewController()
{
    if (displayLayoutElement_)
        displayLayoutElement_->deactivate();
}

void HTLayoutElementViewController::registerViewControllerClass(const std::string& className, Factory factory)
{
    FN_PARAMETER_ASSERT(factory != nullptr);
    // Registering a name a second time replaces its factory; controllers already made are
    // unaffected.
    factories()[className] = std::move(factory);
}

bool HTLayoutElementViewController::isViewControllerClassRegistered(const std::string& className)
{
    return factories().contains(className);
}

std::shared_ptr<HTLayoutElementViewController> HTLayoutElementViewController::newViewControllerOfClass(
    const std::string& className, const std::shared_ptr<SHSDisplay>& display)
{
    auto found = factories().find(className);
    if (found == factories().end())
        return nullptr;
    auto controller = found->second(display);
    // A factory may return null, which is handed on to the caller. Otherwise the lookup name
    // replaces the default one, so a subclass made directly, without this method, keeps the base
    // class name.
    if (controller)
        controller->className_ = className;
    return controller;
}

// The cast is unchecked: a subclass that overrides loadView() must still install an
// HTLayoutElementContainerView.
std::shared_ptr<HTLayoutElementContainerView> HTLayoutElementViewController::containerView()
{
    return std::static_pointer_cast<HTLayoutElementContainerView>(view());
}

void HTLayoutElementViewController::loadView()
{
    // Keeps a view that was set beforehand instead of replacing it.
    if (!isViewLoaded())
        setView(std::make_shared<HTLayoutElementContainerView>());
}

void HTLayoutElementViewController::viewDidLoad()
{
    auto container = containerView();
    if (HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->debugSceneColors())
        container->setBackgroundColor(HTNextSceneDebugColor());
    // shared_from_this() needs the controller to be owned by a shared_ptr already, so the view
    // must not be loaded from a constructor.
    container->setDelegate(std::static_pointer_cast<HTLayoutElementViewController>(shared_from_this()));
}

void HTLayoutElementViewController::configureWithEntityForElementLayoutState(
    const std::shared_ptr<HTWorkspaceEntity>&, const std::shared_ptr<HTLayoutElement>& element,
    const std::shared_ptr<HTLayoutState>& layoutState)
{
    layoutElement_ = element;
    layoutState_ = layoutState;
}

void HTLayoutElementViewController::prepareForReuse()
{
    delegate_.reset();
    layoutElement_ = nullptr;
    // Deactivated before the reference is dropped, since afterwards nothing here could reach the
    // element to withdraw it.
    if (displayLayoutElement_)
        displayLayoutElement_->deactivate();
    displayLayoutElement_ = nullptr;
}

void HTLayoutElementViewController::invalidate()
{
    prepareForReuse();
    // Does nothing after the base prepareForReuse(), which has cleared the element; it matters
    // when an override leaves one set.
    _updateDisplayLayoutElementToVisible(false);
}

double HTLayoutElementViewController::preferredLayoutLevel() const
{
    // Without an element the role counts as undefined, which gives level 0, the same as a primary
    // element.
    const HTLayoutRole role = layoutElement_ ? layoutElement_->role() : HTLayoutRoleUndefined;
    if (role == HTLayoutRoleBreadcrumb)
        return -1.0;
    return role == HTLayoutRoleSide ? 1.0 : 0.0;
}

// An element on its way out is withdrawn here, as the transition starts, while one coming in is
// published now and configured afresh when the transition ends.
void HTLayoutElementViewController::willBeginTransitionToVisible(bool visible)
{
    containerView()->willBeginTransition();
    _updateDisplayLayoutElementToVisible(visible);
}

void HTLayoutElementViewController::didEndTransitionToVisible(bool visible)
{
    containerView()->didEndTransition();
    _updateDisplayLayoutElementToVisible(visible);
}

void HTLayoutElementViewController::setWantsPinResizeGrabber(bool wants)
{
    containerView()->setWantsPinResizeGrabber(wants);
}

// Handing in the element already held leaves its activation alone; another one, or null, first
// deactivates the old. The new element is not activated until a visibility update or
// _activateDisplayLayoutElementIfPlaced().
void HTLayoutElementViewController::_setDisplayLayoutElement(std::shared_ptr<SHDisplayLayoutElement> element)
{
    if (displayLayoutElement_ && displayLayoutElement_ != element)
        displayLayoutElement_->deactivate();
    displayLayoutElement_ = std::move(element);
}

void HTLayoutElementViewController::_updateDisplayLayoutElementToVisible(bool visible)
{
    if (!displayLayoutElement_)
        return;
    if (!visible) {
        displayLayoutElement_->deactivate();
        return;
    }
    // Holding the delegate in a local keeps it alive through the builder callback. Without a
    // delegate the element keeps the values it had, and the role test below works on those.
    auto owner = delegate();
    displayLayoutElement_->updateWithBuilder([&](SHDisplayLayoutElement& element) {
        if (owner)
            owner->layoutElementViewControllerConfigureDisplayLayoutElement(*this, element);
    });
    _activateDisplayLayoutElementIfPlaced();
}

void HTLayoutElementViewController::_activateDisplayLayoutElementIfPlaced()
{
    // Role 0 skips activation; HTDisplayLayoutRoleForLayoutRole() yields it for a breadcrumb, for
    // example.
    if (displayLayoutElement_ && displayLayoutElement_->layoutRole() != 0)
        displayLayoutElement_->activate();
}

void HTLayoutElementViewController::handleReturnActionForLayoutElementContainingView(HTLayoutElementContainerView&)
{
    if (auto owner = delegate())
        owner->handleDimmingViewTapForLayoutElementViewController(*this);
}

bool HTLayoutElementViewController::shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
    FNPoint location, HTLayoutElementContainerView&)
{
    // With no delegate the swipe is refused.
    auto owner = delegate();
    return owner && owner->shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(location, *this);
}

std::shared_ptr<HTLayoutState> HTLayoutElementViewController::layoutStateForLayoutElementContainingView(
    HTLayoutElementContainerView&)
{
    return layoutState_;
}

std::string HTLayoutElementViewController::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(className_, "class");
    builder->appendObject(layoutElement_, "layoutElement", true);
    return builder->build();
}
