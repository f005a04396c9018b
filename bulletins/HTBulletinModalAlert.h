#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class POAction;
class POBulletin;
class POButton;

// One bulletin as a modal dialog: its title (with its accessory mark) and message with the
// bulletin's own buttons, or a button per action (close, open, or the options behind one button
// when it offers more). It sounds when first shown and stops when it goes, asks for the unlock
// before an action that needs it, hands an action that asks the person for something to a banner
// pulled down for it, and takes the place of an earlier alert of the same bulletin once it is on
// screen. Main thread only.
class HTBulletinModalAlert : public HTAlertItem {
public:
    static constexpr std::size_t kMaximumOptions = 4;
    static constexpr int kPendReason = 1;

    // One button of the sheet: an action, or a group of them offered behind it.
    struct Entry {
        std::shared_ptr<POAction> action;
        std::vector<std::shared_ptr<POAction>> group;
        std::string title;
    };

    explicit HTBulletinModalAlert(std::shared_ptr<POBulletin> bulletin,
                                  std::shared_ptr<HTBulletinModalAlert> superseded = nullptr);
    ~HTBulletinModalAlert() override;

    const std::shared_ptr<POBulletin>& bulletin() const { return bulletin_; }
    const std::shared_ptr<HTBulletinModalAlert>& superseded() const { return superseded_; }
    // The bulletin's buttons the sheet offers and their places in the bulletin's list; none when
    // it has no buttons or none of them could be offered.
    const std::optional<std::vector<std::shared_ptr<POButton>>>& buttons() const { return buttons_; }
    void setButtons(std::optional<std::vector<std::shared_ptr<POButton>>> buttons) { buttons_ = std::move(buttons); }
    const std::optional<std::vector<unsigned>>& bulletinButtonIndices() const { return bulletinButtonIndices_; }
    void setBulletinButtonIndices(std::optional<std::vector<unsigned>> indices) { bulletinButtonIndices_ = std::move(indices); }
    // The sheet's buttons when the bulletin has none of its own; filled from the bulletin the
    // first time the sheet is made.
    const std::vector<Entry>& actions() const { return actions_; }
    bool playedSound() const { return playedSound_; }
    // Stops its sound unless only moved aside (reason 1), then goes.
    void dismissWithReason(int reason);

    // HTAlertItem
    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override;
    bool preventLockOver() const override;
    void willActivate() override;
    void didActivate() override;
    void willDeactivateForReason(HTAlertItemDeactivationReason reason) override;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    void _configureSheetWithBulletinButtons();
    void _configureSheetWithBulletinActions();
    void _configureTitle();
    std::vector<Entry> _actionsWithOptions() const;
    std::vector<Entry> _defaultActions() const;
    std::shared_ptr<POAction> _defaultAction() const;
    std::shared_ptr<POAction> _dismissAction() const;
    void _handleAction(const std::shared_ptr<POAction>& action);

    std::shared_ptr<POBulletin> bulletin_;
    std::shared_ptr<HTBulletinModalAlert> superseded_;
    std::optional<std::vector<std::shared_ptr<POButton>>> buttons_;
    std::optional<std::vector<unsigned>> bulletinButtonIndices_;
    std::vector<Entry> actions_;
    bool actionsChosen_ = false;
    bool playedSound_ = false;
};
