/*
 * Builds a row of application icons once, when the view loads, and from then on only moves a
 * selection along it and reports the user's choice. The constructor takes the recent items, the
 * orientation and the bar's measures; viewDidLoad turns the items into icon views beside a
 * parallel list of display items, so one index serves both lists. Tab and Shift-Tab change that
 * index and request a layout, which places bar, icons and selection square together. Stepping has
 * no effect before the view has loaded, since there are no icon views yet. Choosing and cancelling
 * go to a weakly held delegate.
 */
#include "switcher/HTCommandTabViewController.h"

#include "applications/HTDisplayItem.h"
#include "compositing/LYLayer.h"
#include "core/Hearth.h"
#include "foundation/FNBundle.h"
#include "hidevents/HSEvent.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "keelson/KLSHIDServices.h"
#include "settings/HTCommandTabSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherModel.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>

namespace {

// Gives 1 both when there is no application object and when it reports 0, so the callers get a
// nonzero orientation in each case.
int HTCommandTabActiveOrientation()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth && hearth->activeInterfaceOrientation() ? hearth->activeInterfaceOrientation() : 1;
}

} // namespace

// The orientation is read once. It picks the edge margin here and the number of icons in
// viewDidLoad, so a bar keeps the same choice for as long as it exists.
HTCommandTabViewController::HTCommandTabViewController()
    : switcherDisplayItems_(HTAppSwitcherModel::sharedInstance()->commandTabDisplayItems()),
      iconModel_(HTIconController::sharedInstance()->model()),
      settings_(HTPrototypeController::sharedInstance()->rootSettings()->commandTabSettings()), orientation_(HTCommandTabActiveOrientation())
{
    barEdgeMargin_ = PWInterfaceOrientationIsPortrait(orientation_) ? settings_->barEdgeMarginPortrait()
                                                                     : settings_->barEdgeMarginLandscape();
    barHeight_ = settings_->barHeight();
    iconMargin_ = settings_->iconMargin();
    selectionSquareSize_ = settings_->selectionSquareSize();
}

void HTCommandTabViewController::viewDidLoad()
{
    auto root = view();
    // Invisible until revealed, but the touches stay with the bar's window from the first moment.
    root->layer()->setHitTestsAsOpaque(true);
    root->setBackgroundColor(PWColor::clearColor());
    root->setAlpha(0);

    blurredBackgroundView_ = std::make_shared<PWView>();
    blurSettings_ = _PWBackdropViewSettings::settingsForPrivateStyle(2060);
    // The style's own blur, kept from bleeding past the bar's edges.
    blurSettings_->setBlurRadius(20);
    blurSettings_->setBlurHardEdges(10);
    blurSettings_->setDarkenWithSourceOver(true);
    blurSettings_->setDarkeningTintAlpha(1.0);
    blurSettings_->setDarkeningTintHue(0.9055556);
    blurSettings_->setDarkeningTintSaturation(0);
    blurSettings_->setDarkeningTintBrightness(0.92);
    backgroundBackdropView_ = std::make_shared<_PWBackdropView>(FNRect{}, blurSettings_);
    // Added before the selection square and the icons, which therefore lie over the backdrop.
    blurredBackgroundView_->addSubview(backgroundBackdropView_);

    // Only the part between the two 44 point caps stretches, so the bar's rounded ends keep their
    // shape as its width follows the icons.
    auto barImage = PWImage::imageNamedInBundle("commandTabBackgroundBar", FNBundle::mainBundle());
    commandTabBackgroundBarMask_ = std::make_shared<PWImageView>(
        barImage ? barImage->resizableImageWithCapInsets(FNEdgeInsets{0, 44, 0, 44}) : nullptr);
    root->addSubview(blurredBackgroundView_);

    selectionSquareView_ =
        std::make_shared<PWImageView>(PWImage::imageNamedInBundle("commandTabHighlight", FNBundle::mainBundle()));
    selectionSquareView_->layer()->setCompositingFilter(kLYFilterPlusD);
    blurredBackgroundView_->addSubview(selectionSquareView_);

    const double wanted = PWInterfaceOrientationIsPortrait(orientation_) ? settings_->numberOfAppsPortrait()
                                                                         : settings_->numberOfAppsLandscape();
    // The lower bound comes before the cast because converting a negative double to an unsigned
    // type is undefined. A setting of 7 with 4 recent items gives 4.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(0.0, wanted)), switcherDisplayItems_.size());
    // Works only when a shared_ptr already owns the controller, which is why the icon views are
    // made here and not in the constructor.
    auto self = std::static_pointer_cast<HTCommandTabViewController>(shared_from_this());
    for (std::size_t index = 0; index < count; ++index) {
        const auto& item = switcherDisplayItems_[index];
        // The count above limits the items looked at, not the icons shown: with 7 items and one
        // that has no icon, 6 appear and no eighth item is fetched.
        auto icon = iconModel_ ? iconModel_->expectedIconForDisplayIdentifier(item->displayIdentifier()) : nullptr;
        // Nothing takes the place of an application without an icon.
        if (!icon)
            continue;
        auto iconView = std::make_shared<HTIconView>(HTIconViewContentTypeFull);
        iconView->setLocation(1);
        iconView->setDelegate(self);
        iconView->setLegibilitySettings(_PWLegibilitySettings::sharedInstanceForStyle(1));
        iconView->setLabelAccessoryViewHidden(true);
        iconView->setIcon(icon);
        iconView->setUserInteractionEnabled(false);
        // Both lists grow together, after the check for a missing icon.
        // selectedApplicationBundleID relies on equal positions, so an entry added to one list
        // alone would launch the wrong application.
        iconViews_.push_back(iconView);
        iconDisplayItems_.push_back(item);
        blurredBackgroundView_->addSubview(iconView);
    }
    _layoutAppIcons();
}

// Sets the first selection: one icon shows its label and the square is left to the layout pass.
// Without icons the square is hidden, as it would have nothing to frame.
void HTCommandTabViewController::_layoutAppIcons()
{
    if (iconViews_.empty()) {
        selectionSquareView_->setHidden(true);
        return;
    }
    for (std::size_t index = 0; index < iconViews_.size(); ++index)
        iconViews_[index]->setLabelHidden(index != selectedIndex_);
    selectedIconView_ = iconViews_[std::min(selectedIndex_, iconViews_.size() - 1)];
    selectedIconView_->setLabelAccessoryViewHidden(false);
    view()->setNeedsLayout();
}

// Works from the icons' own sizes inwards to the bar and then back out to their positions. Only
// the origins of the icons change, so running it again gives the same result.
void HTCommandTabViewController::viewDidLayoutSubviews()
{
    const FNRect bounds = view()->bounds();
    // One margin before the first icon and one after each. Three icons 76 wide with a margin of 20
    // need 20 + 3 * 96 = 308.
    double contentWidth = iconMargin_;
    for (const auto& iconView : iconViews_)
        contentWidth += iconView->frame().size.width + iconMargin_;
    if (iconViews_.empty())
        contentWidth = 2 * iconMargin_;
    // The bar follows its icons, within the edge margins, centred on the screen.
    const double barWidth = std::min(contentWidth, std::max(0.0, bounds.width() - 2 * barEdgeMargin_));
    const FNRect bar = FNRect::make(bounds.midX() - barWidth / 2, bounds.midY() - barHeight_ / 2, barWidth, barHeight_);
    blurredBackgroundView_->setFrame(bar);
    backgroundBackdropView_->setFrame(FNRect::make(0, 0, bar.width(), bar.height()));

    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    // Distance from the side where reading begins. In a bar 308 wide with the sizes above, the
    // first icon sits at 20 from left to right, or at 308 - 20 - 76 = 212 from right to left.
    double leading = iconMargin_;
    for (const auto& iconView : iconViews_) {
        const FNSize size = iconView->frame().size;
        const double x = rightToLeft ? bar.width() - leading - size.width : leading;
        iconView->setFrame(FNRect::make(x, (bar.height() - size.height) / 2, size.width, size.height));
        leading += size.width + iconMargin_;
    }
    // Comes after the loop because the square is centred on the selected icon's new frame. Both
    // are subviews of the bar, so they share its coordinates.
    if (selectedIconView_) {
        const FNRect icon = selectedIconView_->frame();
        selectionSquareView_->setFrame(FNRect::make(icon.midX() - selectionSquareSize_ / 2,
                                                    bar.height() / 2 - selectionSquareSize_ / 2, selectionSquareSize_,
                                                    selectionSquareSize_));
    }
    // A mask is placed in the coordinates of the view it masks, hence the origin of zero and not
    // the bar's own.
    commandTabBackgroundBarMask_->setFrame(FNRect::make(0, 0, bar.width(), bar.height()));
    blurredBackgroundView_->setMaskView(commandTabBackgroundBarMask_);
}

// Changes nothing but the alpha. The view can be loaded, laid out and stepped through while it is
// invisible, and shows the selection reached by then.
void HTCommandTabViewController::showCommandTabBar()
{
    view()->setAlpha(1);
}

// Wraps at the end: with 5 icons, index 4 goes to 0. A single icon stays selected.
void HTCommandTabViewController::next()
{
    if (iconViews_.empty())
        return;
    selectedIndex_ = selectedIndex_ + 1 == iconViews_.size() ? 0 : selectedIndex_ + 1;
    _moveSelectionSquareToIconAtIndex(selectedIndex_);
}

// Wraps at the start: with 5 icons, index 0 becomes 5 - 1 = 4. Substituting the size first keeps
// the unsigned index from going below zero.
void HTCommandTabViewController::previous()
{
    if (iconViews_.size() <= 1)
        return;
    selectedIndex_ = (selectedIndex_ == 0 ? iconViews_.size() : selectedIndex_) - 1;
    _moveSelectionSquareToIconAtIndex(selectedIndex_);
}

// Takes the label from the old icon before giving it to the new one. The order matters when both
// are the same icon, which must end with its label showing.
void HTCommandTabViewController::_moveSelectionSquareToIconAtIndex(std::size_t index)
{
    if (index >= iconViews_.size())
        return;
    if (selectedIconView_) {
        selectedIconView_->setLabelHidden(true);
        selectedIconView_->setLabelAccessoryViewHidden(true);
    }
    selectedIconView_ = iconViews_[index];
    selectedIconView_->setLabelHidden(false);
    selectedIconView_->setLabelAccessoryViewHidden(false);
    view()->setNeedsLayout();
}

// The range check also covers a bar without icons and a view that has not loaded, for which the
// result is empty.
std::string HTCommandTabViewController::selectedApplicationBundleID() const
{
    if (selectedIndex_ >= iconDisplayItems_.size())
        return {};
    return iconDisplayItems_[selectedIndex_]->displayIdentifier();
}

// Returns true only for Escape, which is thereby used up. A choice returns false, so the release
// of the modifier travels on to other handlers.
bool HTCommandTabViewController::_handleKeyUIEvent(const std::shared_ptr<PWKeyUIEvent>& event)
{
    const auto& hidEvent = event ? event->_hidEvent() : nullptr;
    if (!hidEvent)
        return false;
    const int source = KLSHIDEventGetSourceFromKeyboardEvent(hidEvent);
    if (source != 1 && source != 3)
        return false;
    if (event->_isKeyDown() && event->_unmodifiedInput() == PWKeyInputEscape) {
        if (auto delegate = delegate_.lock())
            delegate->viewControllerWantsDismissal(*this);
        return true;
    }
    // A key going up with no input and no modifiers left is the last modifier being released.
    // Letting go of Shift while Command is still down leaves a flag set and chooses nothing.
    if (!event->_isKeyDown() && event->_modifiedInput() == PWKeyInputEmpty && event->_modifierFlags() == 0) {
        if (auto delegate = delegate_.lock())
            delegate->viewControllerSelectedApplicationWithBundleID(*this, selectedApplicationBundleID());
    }
    return false;
}

// The action names must match to the letter, colon included. Any other name returns false and
// leaves the selection alone.
bool HTCommandTabViewController::performKeyCommandAction(const std::string& action, const std::shared_ptr<PWKeyCommand>&)
{
    if (action == "_handleCommandTab:")
        _handleCommandTab();
    else if (action == "_handleShiftCommandTab:")
        _handleShiftCommandTab();
    else
        return false;
    return true;
}
