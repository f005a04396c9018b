#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class FNCancellable;
class PWEvent;
class PWPress;
class PWScreen;
class PWView;
class PWWindow;

// Which way focus moves: a direction on the screen, or the next or previous item in reading order.
enum PWFocusHeading : unsigned {
    PWFocusHeadingNone = 0,
    PWFocusHeadingUp = 1 << 0,
    PWFocusHeadingDown = 1 << 1,
    PWFocusHeadingLeft = 1 << 2,
    PWFocusHeadingRight = 1 << 3,
    PWFocusHeadingNext = 1 << 4,
    PWFocusHeadingPrevious = 1 << 5,
};

// A rotary control's turn by one step, as the subtype of a wheel event.
inline constexpr long PWWheelSubtypeTurnedAnticlockwise = 200;
inline constexpr long PWWheelSubtypeTurnedClockwise = 201;

// One move of focus, as those it concerns are told of it.
class PWFocusUpdateContext {
public:
    PWFocusUpdateContext(std::shared_ptr<PWView> previous, std::shared_ptr<PWView> next, PWFocusHeading heading)
        : previous_(std::move(previous)), next_(std::move(next)), heading_(heading)
    {
    }

    const std::shared_ptr<PWView>& previouslyFocusedView() const { return previous_; }
    const std::shared_ptr<PWView>& nextFocusedView() const { return next_; }
    PWFocusHeading focusHeading() const { return heading_; }

private:
    std::shared_ptr<PWView> previous_;
    std::shared_ptr<PWView> next_;
    PWFocusHeading heading_;
};

// What a view or a view controller has to say about focus. A class takes part by deriving from it
// beside its toolkit base; a view that does not can hold focus when it is an enabled control.
class PWFocusEnvironment {
public:
    virtual ~PWFocusEnvironment() = default;

    // A view only.
    virtual bool canBecomeFocused() const { return false; }
    // Where focus goes within it; none leaves it to the first view inside that can hold it.
    virtual std::shared_ptr<PWView> preferredFocusedView() { return nullptr; }
    // Told once per move, by the views that lose and gain focus and by everything around them.
    virtual void didUpdateFocusInContext(const PWFocusUpdateContext&) {}
    // The select press on the focused view; false hands it to the default (a control's actions).
    virtual bool focusedViewSelected() { return false; }
};

// Where the input of one screen's rotary control and touch pad goes: one view of the screen's
// focus window at a time, on a screen that reports a rotary control among its interaction models
// (on any other nothing is ever focused). Arrow presses move focus to the nearest view that way, the rotary
// control's turns to the next or previous one in reading order (screenfuls left to right, rows top
// to bottom), select acts on the focused view. A focus update looks for the preferred focused view
// anew, from the environment that asked, when that environment holds the focus or nothing is
// focused; it runs on the next turn of the main queue, or at once with updateFocusIfNeeded. Views
// take part only while shown in the focus window; moves and the first choice within an
// environment go only to views within the window's bounds (a preferred view may lie outside). A focused control that
// draws no focus of its own gets a ring. Main thread only.
class PWFocusSystem : public FNObject {
public:
    // One per screen, made on first use.
    static std::shared_ptr<PWFocusSystem> focusSystemForScreen(const std::shared_ptr<PWScreen>& screen);
    // The focus system of the screen the view is shown on, or nullptr.
    static std::shared_ptr<PWFocusSystem> focusSystemForView(const PWView& view);
    // Without making one.
    static std::shared_ptr<PWFocusSystem> _focusSystemIfExistsForScreen(const PWScreen* screen);

    explicit PWFocusSystem(std::weak_ptr<PWScreen> screen) : screen_(std::move(screen)) {}

    std::shared_ptr<PWWindow> focusWindow() const { return focusWindow_.lock(); }
    // A different window drops the focus and asks for a focus update in the new one; none leaves
    // the screen's input to someone else (an application), and nothing is focused.
    void setFocusWindow(const std::shared_ptr<PWWindow>& window);

    // Answers nullptr once the view left the focus window or was hidden.
    std::shared_ptr<PWView> focusedView() const;

    // Asks for a focus update from the view (or a view controller's view); the first request of a
    // turn is kept unless a later one comes from around it.
    void setNeedsFocusUpdateInEnvironment(const std::shared_ptr<PWView>& environment);
    void updateFocusIfNeeded();

    // False when nothing lies that way, or no window has the focus.
    bool moveFocusInHeading(PWFocusHeading heading);

    // From the windows: answers whether the focus took the input.
    bool _handlePressEnded(const PWPress& press);
    bool _handleWheelEvent(const PWEvent& event);

    std::string description() const override;

    // A view that may take the focus, and where it stands in the focus window.
    struct _Candidate {
        std::shared_ptr<PWView> view;
        FNRect rect;
    };

private:
    void _collectCandidates(const std::shared_ptr<PWView>& root, const PWWindow& window, std::vector<_Candidate>& candidates) const;
    std::shared_ptr<PWView> _preferredFocusableViewIn(const std::shared_ptr<PWView>& environment, int depth) const;
    std::shared_ptr<PWView> _ownPreferenceIn(const std::shared_ptr<PWView>& environment, int depth) const;
    std::shared_ptr<PWView> _preferenceWithin(const std::shared_ptr<PWView>& view, int depth) const;
    bool _takesFocusInput() const;
    bool _isFocusable(const PWView& view) const;
    void _focusView(const std::shared_ptr<PWView>& view, PWFocusHeading heading);
    bool _selectFocusedView();

    std::weak_ptr<PWScreen> screen_;
    std::weak_ptr<PWWindow> focusWindow_;
    std::weak_ptr<PWView> focusedView_;
    std::weak_ptr<PWView> pendingEnvironment_;
    bool updatePending_ = false;
    std::shared_ptr<FNCancellable> scheduledUpdate_;
};
