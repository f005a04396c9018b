/*
 * Keeps one shared window that slides a plate of letter keys in and out at the foot of the
 * interface. Ordering the keyboard in turns the container to the current orientation, builds the
 * plate, sets the window level and then moves the plate; a counter tells a finished slide whether
 * a later order has replaced it. Frames come from the container's bounds, so the container has to
 * be laid out before the plate is made or placed. A key knows nothing of the window: on a lift it
 * types into whichever field is editing at that moment.
 */
#include "toolkit/PWTextEffectsWindow.h"

#include "compositing/LYLayer.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTouch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace {

std::shared_ptr<PWTextEffectsWindow>& textEffectsWindow()
{
    // The holder is never freed, so no destructor touches the window during static teardown at
    // exit.
    static auto* shared = new std::shared_ptr<PWTextEffectsWindow>;
    return *shared;
}

// The slot is emptied before the old window is handed over, so the next request for the shared
// window makes a new one.
const FNProcessStateReset kResetTextEffectsWindow([] { FNProcessState::retire(std::exchange(textEffectsWindow(), nullptr)); });

// Key rows of the letter plane, and the keyboard's proportions.
constexpr std::array<const char*, 3> kKeyRows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr double kKeyboardPortraitHeight = 216;
constexpr double kKeyboardLandscapeHeight = 162;
constexpr double kKeyGap = 6;
constexpr double kRowTop = 10;

// One key of the plate: a finger lifted on it types its text into the field being edited; the
// key darkens while the finger is down on it.
class PWKeyboardKeyView : public PWView {
public:
    PWKeyboardKeyView(const FNRect& frame, std::string text) : PWView(frame), text_(std::move(text))
    {
        setBackgroundColor(restingColor());
        layer()->setCornerRadius(5);
    }

    void touchesBegan(const Touches&, const std::shared_ptr<PWEvent>&) override { setBackgroundColor(pressedColor()); }
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>&) override
    {
        // Sliding off the key restores its resting colour, and sliding back darkens it again.
        setBackgroundColor(isOver(touches) ? pressedColor() : restingColor());
    }
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>&) override
    {
        setBackgroundColor(restingColor());
        // A finger lifted elsewhere types nothing, which lets the user back out of a key.
        if (!isOver(touches))
            return;
        if (auto field = PWTextField::_editingTextField())
            field->insertText(text_);
    }
    void touchesCancelled(const Touches&, const std::shared_ptr<PWEvent>&) override { setBackgroundColor(restingColor()); }

private:
    static std::shared_ptr<PWColor> restingColor() { return PWColor::colorWithWhiteAlpha(1, 1); }
    static std::shared_ptr<PWColor> pressedColor() { return PWColor::colorWithWhiteAlpha(0.7, 1); }
    bool isOver(const Touches& touches) const
    {
        return std::any_of(touches.begin(), touches.end(),
                           [this](const auto& touch) { return pointInsideWithEvent(touch->locationInView(this), nullptr); });
    }

    const std::string text_;
};

// A key showing the title that types the text.
std::shared_ptr<PWView> makeKey(const std::string& title, const std::string& text, const FNRect& frame, double fontSize)
{
    auto key = std::make_shared<PWKeyboardKeyView>(frame, text);
    auto label = std::make_shared<PWLabel>(FNRect::make(0, 0, frame.size.width, frame.size.height));
    label->setText(title);
    label->setFont(PWFont::systemFontOfSize(fontSize));
    label->setTextAlignment(PWLabel::Alignment::Center);
    label->setTextColor(PWColor::blackColor());
    // The finger is the key's, not its title's.
    label->setUserInteractionEnabled(false);
    key->addSubview(label);
    return key;
}

// Ten keys fit the width; the shorter rows are centred; a space bar closes the plate.
void addKeys(PWView& plate)
{
    const FNSize size = plate.bounds().size;
    // Eleven gaps: nine between ten keys and one at each side. At a width of 320 a key is (320 -
    // 66) / 10 = 25.4 wide.
    const double keyWidth = (size.width - kKeyGap * 11) / 10;
    // Four rows, each with a gap below it. A plate 216 high gives (216 - 10 - 24) / 4 = 45.5 a
    // row, with the font capped at 22; one 162 high gives rows of 32 and a font of 16.
    const double rowHeight = (size.height - kRowTop - kKeyGap * 4) / 4;
    const double fontSize = std::clamp(rowHeight * 0.5, 10.0, 22.0);
    for (std::size_t row = 0; row < kKeyRows.size(); ++row) {
        const std::string letters = kKeyRows[row];
        // For the nine-letter row at width 320 this is 9 * 25.4 + 8 * 6 = 276.6, so its first key
        // starts at x = 21.7.
        const double rowWidth = letters.size() * keyWidth + (letters.size() - 1) * kKeyGap;
        const double y = kRowTop + row * (rowHeight + kKeyGap);
        for (std::size_t index = 0; index < letters.size(); ++index) {
            const double x = (size.width - rowWidth) / 2 + index * (keyWidth + kKeyGap);
            // The plane shows capitals and types small letters (it has no shift).
            const std::string title(1, letters[index]);
            // The cast matters because tolower is undefined for negative values other than EOF,
            // and char may be signed.
            const std::string text(1, char(std::tolower(static_cast<unsigned char>(letters[index]))));
            plate.addSubview(makeKey(title, text, FNRect::make(x, y, keyWidth, rowHeight), fontSize));
        }
    }
    // As wide as five keys with the four gaps between them, so it lines up with the key grid's
    // proportions.
    const double spaceWidth = keyWidth * 5 + kKeyGap * 4;
    const double y = kRowTop + kKeyRows.size() * (rowHeight + kKeyGap);
    plate.addSubview(makeKey("space", " ", FNRect::make((size.width - spaceWidth) / 2, y, spaceWidth, rowHeight), fontSize * 0.8));
}

} // namespace

PWTextEffectsWindow::PWTextEffectsWindow()
{
    setWindowLevel(PWTextEffectsWindowLevel);
    setOpaque(false);
    setBackgroundColor(PWColor::clearColor());
}

PWTextEffectsWindow::~PWTextEffectsWindow() = default;

std::shared_ptr<PWTextEffectsWindow> PWTextEffectsWindow::sharedTextEffectsWindow()
{
    if (!textEffectsWindow())
        textEffectsWindow() = std::make_shared<PWTextEffectsWindow>();
    return textEffectsWindow();
}

std::shared_ptr<PWTextEffectsWindow> PWTextEffectsWindow::sharedTextEffectsWindowIfExists()
{
    return textEffectsWindow();
}

void PWTextEffectsWindow::raiseTextEffectsWindowsForShowNotificationCenter()
{
    // Makes the window if there is none yet, so that a keyboard ordered in later finds the raised
    // flag already set. Lowering needs no window, since a new one starts out lowered.
    auto window = sharedTextEffectsWindow();
    window->raisedForNotificationCenter_ = true;
    window->_updateWindowLevel();
}

void PWTextEffectsWindow::lowerTextEffectsWindowsForHideNotificationCenter()
{
    auto window = sharedTextEffectsWindowIfExists();
    if (!window)
        return;
    window->raisedForNotificationCenter_ = false;
    window->_updateWindowLevel();
}

void PWTextEffectsWindow::_updateWindowLevel()
{
    PWWindowLevel level = raisedForNotificationCenter_ ? PWTextEffectsWindowLevelForNotificationCenter : PWTextEffectsWindowLevel;
    // A keyboard typing for a window above ours (an alert) comes up over it.
    if (auto key = PWWindow::keyWindow(); key && key.get() != this && keyboardIn_)
        level = std::max(level, key->windowLevel() + 1);
    setWindowLevel(level);
}

void PWTextEffectsWindow::_layOutKeyboardContainer(int orientation)
{
    if (!container_) {
        container_ = std::make_shared<PWView>(bounds());
        container_->setBackgroundColor(PWColor::clearColor());
        addSubview(container_);
    }
    // The window takes the screen's bounds first, because the container's size and centre are
    // worked out from them below.
    if (auto screen = PWScreen::mainScreen(); screen && screen->bounds() != frame())
        setFrame(screen->bounds());
    const FNRect window = bounds();
    PWWindowLayOutViewForInterfaceOrientation(*container_, PWWindowSizeForInterfaceOrientation(window.size, orientation),
                                              FNPoint{window.midX(), window.midY()}, orientation);
    _setWindowInterfaceOrientation(orientation);
}

double PWTextEffectsWindow::keyboardHeightForInterfaceSize(FNSize size)
{
    return size.width > size.height ? kKeyboardLandscapeHeight : kKeyboardPortraitHeight;
}

FNRect PWTextEffectsWindow::_keyboardFrame(bool shown) const
{
    // Needs the container to exist. In an interface of 320 by 480 the shown plate starts at y =
    // 264 and the hidden one at y = 480, just past the foot.
    const FNSize interface = container_->bounds().size;
    const double height = keyboardHeightForInterfaceSize(interface);
    return FNRect::make(0, shown ? interface.height - height : interface.height, interface.width, height);
}

void PWTextEffectsWindow::_makeKeyboardView(bool shown)
{
    // A keyboard of another size (the other orientation's) is made anew.
    if (keyboardView_ && keyboardView_->bounds().size == _keyboardFrame(true).size)
        return;
    if (keyboardView_)
        keyboardView_->removeFromSuperview();
    keyboardView_ = std::make_shared<PWView>(_keyboardFrame(shown));
    keyboardView_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.82, 0.84, 0.87, 1));
    addKeys(*keyboardView_);
    container_->addSubview(keyboardView_);
}

void PWTextEffectsWindow::_rotateKeyboardToInterfaceOrientation(int orientation, double duration)
{
    if (!keyboardIn_ || !container_)
        return;
    const auto turn = [&] {
        // The container comes first, as the plate's size depends on it. The last step places a
        // plate that was kept, for instance on a half turn where the size stays the same.
        _layOutKeyboardContainer(orientation);
        _makeKeyboardView(true);
        keyboardView_->setFrame(_keyboardFrame(true));
    };
    if (duration <= 0)
        PWView::performWithoutAnimation(turn);
    else
        PWView::animateWithDurationAnimationsCompletion(duration, turn, nullptr);
}

void PWTextEffectsWindow::_orderKeyboard(bool in, double duration)
{
    // Every order takes a new number, even one that repeats the last, so the completion of an
    // earlier slide can tell that it is out of date.
    const std::uint64_t generation = ++orderGeneration_;
    keyboardIn_ = in;
    if (in) {
        auto application = PWApplication::sharedApplication();
        _layOutKeyboardContainer(application ? application->activeInterfaceOrientation() : 1);
        // A new plate starts below the foot of the interface, so there is something to slide up.
        _makeKeyboardView(false);
        _updateWindowLevel();
        setHidden(false);
    }
    // Ordering out before the keyboard was ever in finds no plate, and there is no container to
    // measure either.
    if (!keyboardView_)
        return;
    const FNRect target = _keyboardFrame(in);
    // A weak reference, so a pending slide does not keep the window alive.
    std::weak_ptr<PWTextEffectsWindow> weak = std::static_pointer_cast<PWTextEffectsWindow>(shared_from_this());
    auto done = [weak, generation, in](bool) {
        auto self = weak.lock();
        // A later order owns the window now.
        if (!self || self->orderGeneration_ != generation || in)
            return;
        self->setHidden(true);
        // Left until the slide is over, so this order does not drop the keyboard under the key
        // window while it can still be seen.
        self->_updateWindowLevel();
    };
    if (duration <= 0) {
        PWView::performWithoutAnimation([&] { keyboardView_->setFrame(target); });
        done(true);
        return;
    }
    PWView::animateWithDurationAnimationsCompletion(duration, [&] { keyboardView_->setFrame(target); }, done);
}

std::shared_ptr<PWView> PWTextEffectsWindow::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = PWWindow::hitTestWithEvent(point, event);
    // The container covers the whole interface, so its empty area would otherwise swallow touches
    // meant for the windows below. A hit on the plate between two keys is neither of these and
    // stays here.
    if (hit.get() == this || (container_ && hit == container_))
        return nullptr;
    return hit;
}
