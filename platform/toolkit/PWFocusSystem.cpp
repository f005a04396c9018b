/*
 * Keeps one focus system per screen and decides which view of its focus window gets presses and
 * wheel turns. Update requests are gathered into one pending environment, which
 * updateFocusIfNeeded() resolves to a view by following preferences first and reading order
 * second. Moves instead collect the focusable views within the window's bounds and choose by
 * geometry or reading order. Both paths end in _focusView(), which swaps the ring and tells the
 * environments around the old and new views. Screen, window and views are held weakly, so they are
 * locked again at use and may be gone.
 */
#include "toolkit/PWFocusSystem.h"

#include "compositing/LYLayer.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

namespace {

// A preferred view that names another preferred view, and so on, ends here.
constexpr int kPWFocusMaximumPreferenceDepth = 16;
constexpr double kPWFocusRingWidth = 3;
// The screen's interaction-model bit of a rotary control.
constexpr std::int64_t kPWFocusRotaryInteractionModel = 0x2;

std::map<const PWScreen*, std::shared_ptr<PWFocusSystem>>& PWFocusSystemsByScreen()
{
    // Allocated once and not deleted, so no destructor runs at exit. The keys are bare addresses,
    // which is why lookups also check the system's own screen_.
    static auto* systems = new std::map<const PWScreen*, std::shared_ptr<PWFocusSystem>>();
    return *systems;
}

PWFocusEnvironment* PWFocusEnvironmentOfView(const PWView& view)
{
    // The const is cast away because hooks such as preferredFocusedView() are not const. Null when
    // the view's class does not derive from PWFocusEnvironment.
    return dynamic_cast<PWFocusEnvironment*>(const_cast<PWView*>(&view));
}

// The view controller whose view this is, when it takes part.
PWFocusEnvironment* PWFocusEnvironmentOfController(const PWView& view)
{
    auto controller = view._viewDelegate();
    return controller ? dynamic_cast<PWFocusEnvironment*>(controller.get()) : nullptr;
}

bool PWFocusIsAncestorOrSelf(const PWView* ancestor, const PWView* view)
{
    // Starts at the view itself, so a view counts as its own ancestor; a null view gives false.
    for (auto current = view; current; current = current->superview().get())
        if (current == ancestor)
            return true;
    return false;
}

// The environments of a view, innermost first: the view, its controller, then its superviews'.
void PWFocusCollectEnvironments(const std::shared_ptr<PWView>& view, std::vector<PWFocusEnvironment*>& environments)
{
    for (auto current = view; current; current = current->superview()) {
        // _focusView() collects for the old view and then the new one into the same list; skipping
        // duplicates is what makes a shared ancestor hear of the move once.
        for (PWFocusEnvironment* environment : {PWFocusEnvironmentOfView(*current), PWFocusEnvironmentOfController(*current)})
            if (environment && std::find(environments.begin(), environments.end(), environment) == environments.end())
                environments.push_back(environment);
    }
}

// A control that draws no focus of its own shows it as a ring.
void PWFocusSetRing(PWView& view, bool focused)
{
    if (PWFocusEnvironmentOfView(view) || !dynamic_cast<PWControl*>(&view))
        return;
    const auto& layer = view.layer();
    if (focused) {
        if (auto color = PWColorToGXColor(PWColor::externalDisplayTealColor()))
            layer->setBorderColor(*color);
        layer->setBorderWidth(kPWFocusRingWidth);
    } else {
        layer->setBorderWidth(0);
    }
}

// Screenfuls left to right, then rows top to bottom, then left to right.
std::tuple<double, double, double> PWFocusReadingOrderKey(const FNRect& rect, double width)
{
    // With a width of 800, a view at (700, 300) gets {0, 300, 700} and one at (850, 10) gets {1,
    // 10, 850}, so the first is read earlier though it lies lower. Rows are exact minY values: two
    // views a fraction apart vertically are in different rows, whatever their x.
    return {std::floor(rect.minX() / width), rect.minY(), rect.minX()};
}

double PWFocusReadingWidth(const PWWindow& window)
{
    // At least 1, so the key's division stays defined for a window with no width.
    return std::max(window.bounds().size.width, 1.0);
}

bool PWFocusRectsIntersect(const FNRect& a, const FNRect& b)
{
    // The comparisons are strict, so rects that merely share an edge do not intersect.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

} // namespace

std::shared_ptr<PWFocusSystem> PWFocusSystem::focusSystemForScreen(const std::shared_ptr<PWScreen>& screen)
{
    if (!screen)
        return nullptr;
    auto& systems = PWFocusSystemsByScreen();
    // Entries are removed nowhere else, so systems of screens that are gone stay in the map until
    // the next call here.
    std::erase_if(systems, [](const auto& entry) { return entry.second->screen_.expired(); });
    auto found = systems.find(screen.get());
    // A screen made again at the same address starts afresh.
    if (found != systems.end() && found->second->screen_.lock() == screen)
        return found->second;
    auto system = std::make_shared<PWFocusSystem>(screen);
    systems[screen.get()] = system;
    return system;
}

std::shared_ptr<PWFocusSystem> PWFocusSystem::focusSystemForView(const PWView& view)
{
    auto window = view.window();
    return window ? focusSystemForScreen(window->screen()) : nullptr;
}

std::shared_ptr<PWFocusSystem> PWFocusSystem::_focusSystemIfExistsForScreen(const PWScreen* screen)
{
    auto& systems = PWFocusSystemsByScreen();
    auto found = systems.find(screen);
    if (found == systems.end() || found->second->screen_.lock().get() != screen)
        return nullptr;
    return found->second;
}

void PWFocusSystem::setFocusWindow(const std::shared_ptr<PWWindow>& window)
{
    if (window == focusWindow_.lock())
        return;
    focusWindow_ = window;
    // A request from the old window must not reach the new one. If an update is already queued and
    // no window follows, it finds no environment and changes nothing.
    pendingEnvironment_.reset();
    // Reads the stored view, not focusedView(): focusWindow_ has already changed, so that would
    // answer nullptr for a view of the old window, and its ring would stay.
    if (focusedView_.lock())
        _focusView(nullptr, PWFocusHeadingNone);
    if (window)
        setNeedsFocusUpdateInEnvironment(window);
}

std::shared_ptr<PWView> PWFocusSystem::focusedView() const
{
    // The check is made at reading time and focusedView_ is left alone, so a view that is hidden
    // and shown again has the focus back if nothing moved it meanwhile.
    auto view = focusedView_.lock();
    return view && _isFocusable(*view) ? view : nullptr;
}

bool PWFocusSystem::_takesFocusInput() const
{
    auto screen = screen_.lock();
    return screen && (screen->_capabilityForKey(_PWScreenCapabilityInteractionModelsKey).integerValue() & kPWFocusRotaryInteractionModel);
}

bool PWFocusSystem::_isFocusable(const PWView& view) const
{
    auto window = focusWindow_.lock();
    if (!window || view.window() != window || !_takesFocusInput())
        return false;
    // An environment's own answer replaces the control test: a control that is also an environment
    // is not asked isEnabled() here.
    if (auto environment = PWFocusEnvironmentOfView(view)) {
        if (!environment->canBecomeFocused())
            return false;
    } else {
        auto control = dynamic_cast<const PWControl*>(&view);
        if (!control || !control->isEnabled())
            return false;
    }
    // Starts at the view and goes up to the root, so one hidden or non-interactive ancestor rules
    // out everything below it.
    for (auto current = &view; current; current = current->superview().get())
        if (current->isHidden() || !current->isUserInteractionEnabled())
            return false;
    return true;
}

void PWFocusSystem::setNeedsFocusUpdateInEnvironment(const std::shared_ptr<PWView>& environment)
{
    if (!environment)
        return;
    // A request from a list replaces a pending one from a cell inside it; a later one from the
    // cell, or from a view beside the list, is dropped. A pending view that has died counts as
    // none.
    auto pending = pendingEnvironment_.lock();
    // The wider of two requests stands.
    if (!pending || PWFocusIsAncestorOrSelf(environment.get(), pending.get()))
        pendingEnvironment_ = environment;
    updatePending_ = true;
    // One queued update serves all requests made before it runs.
    if (scheduledUpdate_)
        return;
    // Weak, so the queued block does not keep the system alive. shared_from_this() needs the
    // system to be owned by a shared_ptr, as focusSystemForScreen() makes it.
    const std::weak_ptr<PWFocusSystem> weak = std::static_pointer_cast<PWFocusSystem>(shared_from_this());
    scheduledUpdate_ = FNQueue::main()->asyncAfter(0, [weak] {
        if (auto self = weak.lock()) {
            // Cleared first, so updateFocusIfNeeded() does not cancel the block it is running in.
            self->scheduledUpdate_ = nullptr;
            self->updateFocusIfNeeded();
        }
    });
}

void PWFocusSystem::updateFocusIfNeeded()
{
    if (scheduledUpdate_) {
        scheduledUpdate_->cancel();
        scheduledUpdate_ = nullptr;
    }
    if (!updatePending_)
        return;
    // The request is taken and reset before _focusView() tells anyone, so a new request made from
    // didUpdateFocusInContext() is kept for the next update and not wiped here.
    updatePending_ = false;
    auto environment = pendingEnvironment_.lock();
    pendingEnvironment_.reset();
    auto window = focusWindow_.lock();
    // The environment may have left the window since it asked.
    if (!environment || !window || !PWFocusIsAncestorOrSelf(window.get(), environment.get()))
        return;
    auto focused = focusedView();
    // Only what holds the focus, or anyone while nothing does, may move it.
    if (focused && !PWFocusIsAncestorOrSelf(environment.get(), focused.get()))
        return;
    auto next = _preferredFocusableViewIn(environment, 0);
    // An environment with nothing to offer leaves the focus where it is, or, when nothing is
    // focused, lets the whole window choose. If the window itself was asked and has nothing, next
    // stays null and the focus is cleared.
    if (!next && environment != window)
        next = focused ? focused : _preferredFocusableViewIn(window, 0);
    _focusView(next, PWFocusHeadingNone);
}

// This, _preferenceWithin() and _preferredFocusableViewIn() call one another. The depth grows only
// here, where a preference is followed, so two views that name each other end once it passes the
// maximum instead of recursing for ever.
std::shared_ptr<PWView> PWFocusSystem::_ownPreferenceIn(const std::shared_ptr<PWView>& environment, int depth) const
{
    // The controller is asked before its view. A preference for the environment itself is skipped,
    // as the caller tests that view next.
    for (PWFocusEnvironment* own : {PWFocusEnvironmentOfController(*environment), PWFocusEnvironmentOfView(*environment)}) {
        if (!own)
            continue;
        auto preferred = own->preferredFocusedView();
        if (preferred && preferred != environment)
            if (auto found = _preferredFocusableViewIn(preferred, depth + 1))
                return found;
    }
    return nullptr;
}

std::shared_ptr<PWView> PWFocusSystem::_preferenceWithin(const std::shared_ptr<PWView>& view, int depth) const
{
    // Goes depth first in subview order, asking each subview for its preference before looking
    // inside it. A view that is merely focusable is not answered here; the caller falls back to
    // those.
    for (const auto& subview : view->subviews()) {
        if (subview->isHidden())
            continue;
        if (auto found = _ownPreferenceIn(subview, depth))
            return found;
        if (auto found = _preferenceWithin(subview, depth))
            return found;
    }
    return nullptr;
}

std::shared_ptr<PWView> PWFocusSystem::_preferredFocusableViewIn(const std::shared_ptr<PWView>& environment, int depth) const
{
    if (!environment || environment->isHidden() || depth > kPWFocusMaximumPreferenceDepth)
        return nullptr;
    // Asked before the environment itself is considered, so a focusable container that prefers an
    // item inside it hands the focus on to that item.
    if (auto found = _ownPreferenceIn(environment, depth))
        return found;
    if (_isFocusable(*environment))
        return environment;
    // Else what something inside prefers, else the first inside that can hold focus, in reading order.
    if (auto found = _preferenceWithin(environment, depth))
        return found;
    auto window = focusWindow_.lock();
    if (!window)
        return nullptr;
    std::vector<PWFocusSystem::_Candidate> candidates;
    _collectCandidates(environment, *window, candidates);
    if (candidates.empty())
        return nullptr;
    return std::min_element(candidates.begin(), candidates.end(),
                            [width = PWFocusReadingWidth(*window)](const PWFocusSystem::_Candidate& a, const PWFocusSystem::_Candidate& b) {
                                return PWFocusReadingOrderKey(a.rect, width) < PWFocusReadingOrderKey(b.rect, width);
                            })
        ->view;
}

void PWFocusSystem::_collectCandidates(const std::shared_ptr<PWView>& root, const PWWindow& window, std::vector<PWFocusSystem::_Candidate>& candidates) const
{
    std::vector<std::shared_ptr<PWView>> pending{root};
    while (!pending.empty()) {
        auto view = pending.back();
        pending.pop_back();
        // Skips the whole subtree, since the subviews are not pushed.
        if (view->isHidden() || !view->isUserInteractionEnabled())
            continue;
        // The subviews of a focusable view are searched too, so a container and an item inside it
        // can both be candidates. Being outside the window's bounds excludes only the view itself,
        // not what it contains.
        if (_isFocusable(*view)) {
            const FNRect rect = view->convertRectToView(view->bounds(), &window);
            if (PWFocusRectsIntersect(rect, window.bounds()))
                candidates.push_back({view, rect});
        }
        for (const auto& subview : view->subviews())
            pending.push_back(subview);
    }
}

void PWFocusSystem::_focusView(const std::shared_ptr<PWView>& view, PWFocusHeading heading)
{
    auto previous = focusedView_.lock();
    if (previous == view)
        return;
    // Stored before anyone is told, so a hook that looks at the system already finds the new view.
    focusedView_ = view;
    if (previous)
        PWFocusSetRing(*previous, false);
    if (view)
        PWFocusSetRing(*view, true);
    const PWFocusUpdateContext context(previous, view, heading);
    std::vector<PWFocusEnvironment*> environments;
    PWFocusCollectEnvironments(previous, environments);
    PWFocusCollectEnvironments(view, environments);
    // Each keeps its view alive while it is told.
    for (PWFocusEnvironment* environment : environments)
        environment->didUpdateFocusInContext(context);
}

bool PWFocusSystem::moveFocusInHeading(PWFocusHeading heading)
{
    auto window = focusWindow_.lock();
    if (!window || heading == PWFocusHeadingNone)
        return false;
    auto focused = focusedView();
    // With no usable focus there is nothing to move from, so any heading, even Previous, focuses
    // the window's preferred view.
    if (!focused) {
        auto first = _preferredFocusableViewIn(window, 0);
        if (!first)
            return false;
        _focusView(first, heading);
        return true;
    }

    std::vector<PWFocusSystem::_Candidate> candidates;
    _collectCandidates(window, *window, candidates);
    const FNRect from = focused->convertRectToView(focused->bounds(), window.get());
    std::shared_ptr<PWView> best;

    if (heading == PWFocusHeadingNext || heading == PWFocusHeadingPrevious) {
        const double width = PWFocusReadingWidth(*window);
        std::sort(candidates.begin(), candidates.end(), [width](const PWFocusSystem::_Candidate& a, const PWFocusSystem::_Candidate& b) {
            return PWFocusReadingOrderKey(a.rect, width) < PWFocusReadingOrderKey(b.rect, width);
        });
        auto at = std::find_if(candidates.begin(), candidates.end(), [&](const PWFocusSystem::_Candidate& c) { return c.view == focused; });
        // A focused view outside the window's bounds is not among the candidates, so Next and
        // Previous go nowhere from it; the arrow headings still work, as they need only its rect.
        if (at == candidates.end())
            return false;
        // There is no wrapping: Next on the last view or Previous on the first leaves best empty,
        // and the move answers false.
        if (heading == PWFocusHeadingNext && at + 1 != candidates.end())
            best = (at + 1)->view;
        else if (heading == PWFocusHeadingPrevious && at != candidates.begin())
            best = (at - 1)->view;
    } else {
        double bestScore = std::numeric_limits<double>::infinity();
        for (const auto& candidate : candidates) {
            if (candidate.view == focused)
                continue;
            const FNRect& to = candidate.rect;
            // along is the gap between the facing edges in the direction of the move, across the
            // sideways offset between the centres.
            double along = 0;
            double across = 0;
            switch (heading) {
            case PWFocusHeadingUp:
                along = from.minY() - to.maxY();
                across = to.midX() - from.midX();
                break;
            case PWFocusHeadingDown:
                along = to.minY() - from.maxY();
                across = to.midX() - from.midX();
                break;
            case PWFocusHeadingLeft:
                along = from.minX() - to.maxX();
                across = to.midY() - from.midY();
                break;
            case PWFocusHeadingRight:
                along = to.minX() - from.maxX();
                across = to.midY() - from.midY();
                break;
            // The headings are separate bits; a combination of them matches no case and moves
            // nothing.
            default:
                return false;
            }
            // Overlapping a little still counts as beyond.
            if (along < -0.5)
                continue;
            // Sideways offset costs double. Moving right, a view 50 away and 30 off to the side
            // scores 50 + 2 * 30 = 110 and loses to one 100 away straight ahead, which scores 100.
            // A slight overlap counts as 0, so it gains no advantage. On equal scores the
            // candidate collected first stays.
            const double score = std::max(along, 0.0) + 2 * std::abs(across);
            if (score < bestScore) {
                bestScore = score;
                best = candidate.view;
            }
        }
    }
    if (!best)
        return false;
    _focusView(best, heading);
    return true;
}

bool PWFocusSystem::_selectFocusedView()
{
    auto focused = focusedView();
    if (!focused)
        return false;
    // The environment gets the first say; when it declines, a control still sends its touch-up
    // action, and any other view leaves the press untaken.
    if (auto environment = PWFocusEnvironmentOfView(*focused); environment && environment->focusedViewSelected())
        return true;
    if (auto control = std::dynamic_pointer_cast<PWControl>(focused)) {
        control->sendActionsForControlEvents(PWControlEventTouchUpInside);
        return true;
    }
    return false;
}

bool PWFocusSystem::_handlePressEnded(const PWPress& press)
{
    if (!focusWindow_.lock())
        return false;
    // An arrow press with nothing that way answers false, so the caller can tell that the focus
    // did not use it.
    switch (press.type()) {
    case PWPressTypeUpArrow:
        return moveFocusInHeading(PWFocusHeadingUp);
    case PWPressTypeDownArrow:
        return moveFocusInHeading(PWFocusHeadingDown);
    case PWPressTypeLeftArrow:
        return moveFocusInHeading(PWFocusHeadingLeft);
    case PWPressTypeRightArrow:
        return moveFocusInHeading(PWFocusHeadingRight);
    case PWPressTypeSelect:
        return _selectFocusedView();
    default:
        return false;
    }
}

bool PWFocusSystem::_handleWheelEvent(const PWEvent& event)
{
    if (event.type() != PWEventType::Wheel)
        return false;
    if (event.subtype() == PWWheelSubtypeTurnedClockwise)
        return moveFocusInHeading(PWFocusHeadingNext);
    if (event.subtype() == PWWheelSubtypeTurnedAnticlockwise)
        return moveFocusInHeading(PWFocusHeadingPrevious);
    return false;
}

std::string PWFocusSystem::description() const
{
    // Shows the stored view even when focusedView() would answer nullptr because it can no longer
    // hold focus.
    auto focused = focusedView_.lock();
    auto window = focusWindow_.lock();
    return FNFormat("<%@:%p focusWindow=%@ focusedView=%@>", "PWFocusSystem", this,
                    window ? window->description() : std::string("(null)"),
                    focused ? focused->description() : std::string("(null)"));
}
