#include "mediaui/MYUSystemMediaControlsViewController.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "medialink/MQMediaLink.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <cmath>
#include <utility>

namespace {

// The media-remote command each button sends.
unsigned myuMediaControlsCommand(long controlType)
{
    switch (controlType) {
    case MYUSystemMediaControlTypePrevious:
        return 5;
    case MYUSystemMediaControlTypeNext:
        return 4;
    default:
        return 2; // play or pause, whichever applies
    }
}

} // namespace

MYUSystemMediaControlsViewController::~MYUSystemMediaControlsViewController()
{
    for (const auto& entry : buttons_)
        entry.second->removeTargetForControlEvents(this, ~0u);
}

std::shared_ptr<PWButton> MYUSystemMediaControlsViewController::buttonForControlType(long controlType) const
{
    auto found = buttons_.find(controlType);
    return found == buttons_.end() ? nullptr : found->second;
}

void MYUSystemMediaControlsViewController::loadView()
{
    auto view = std::make_shared<PWView>();
    // Style 1 sits on the control centre's dark frost: light text.
    auto ink = style_ == 1 ? PWColor::colorWithWhiteAlpha(1, 0.9) : PWColor::colorWithWhiteAlpha(0, 0.9);
    titleLabel_ = std::make_shared<PWLabel>();
    titleLabel_->setFont(PWFont::systemFontOfSize(15));
    titleLabel_->setTextColor(ink);
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    titleLabel_->setText("Not Playing");
    view->addSubview(titleLabel_);
    std::weak_ptr<MYUSystemMediaControlsViewController> weakSelf =
        std::static_pointer_cast<MYUSystemMediaControlsViewController>(shared_from_this());
    for (const auto& [type, glyph] : {std::pair{MYUSystemMediaControlTypePrevious, "\u25C0\u25C0"},
                                      std::pair{MYUSystemMediaControlTypePlayPause, "\u25B6"},
                                      std::pair{MYUSystemMediaControlTypeNext, "\u25B6\u25B6"}}) {
        auto button = std::make_shared<PWButton>(FNRect::make(0, 0, kButtonSize, kButtonSize));
        button->setTitleForState(glyph, PWControlStateNormal);
        button->setTitleColorForState(ink, PWControlStateNormal);
        button->setTitleColorForState(PWColor::colorWithWhiteAlpha(style_ == 1 ? 1 : 0, 0.4), PWControlStateHighlighted);
        const long controlType = type;
        button->addTargetActionForControlEvents(
            shared_from_this(),
            [weakSelf, controlType](const std::shared_ptr<PWControl>&) {
                if (auto self = weakSelf.lock())
                    self->receiveTapOnControlType(controlType);
            },
            PWControlEventTouchUpInside);
        buttons_[type] = button;
        view->addSubview(button);
    }
    setView(view);
    nowPlayingObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        kMQMediaLinkNowPlayingInfoDidChangeNotification, nullptr, nullptr, [weakSelf](const auto&) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // Off, the change is caught up with once updates come back on.
            if (self->persistentUpdatesEnabled_)
                self->refreshNowPlaying();
            else
                self->missedNowPlayingChange_ = true;
        });
    refreshNowPlaying();
}

void MYUSystemMediaControlsViewController::setPersistentUpdatesEnabled(bool enabled)
{
    if (enabled == persistentUpdatesEnabled_)
        return;
    persistentUpdatesEnabled_ = enabled;
    if (enabled && std::exchange(missedNowPlayingChange_, false) && isViewLoaded())
        refreshNowPlaying();
}

void MYUSystemMediaControlsViewController::refreshNowPlaying()
{
    std::weak_ptr<MYUSystemMediaControlsViewController> weakSelf =
        std::static_pointer_cast<MYUSystemMediaControlsViewController>(shared_from_this());
    MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(0, 0, false, FNQueue::main(), [weakSelf](const FNValue& info) {
        auto self = weakSelf.lock();
        if (!self || !self->titleLabel_)
            return;
        const std::string title = info[kMQMediaLinkNowPlayingInfoTitle].stringValue();
        self->titleLabel_->setText(title.empty() ? std::string("Not Playing") : title);
    });
}

void MYUSystemMediaControlsViewController::viewDidLayoutSubviews()
{
    PWViewController::viewDidLayoutSubviews();
    const FNRect bounds = view()->bounds();
    titleLabel_->setFrame(FNRect::make(12, 8, std::max(0.0, bounds.size.width - 24), kTitleHeight));
    // The transport row sits centred in what the title leaves.
    const double rowY = std::round(8 + kTitleHeight + (bounds.size.height - 8 - kTitleHeight - kButtonSize) / 2);
    const double midX = bounds.size.width / 2;
    const long order[] = {MYUSystemMediaControlTypePrevious, MYUSystemMediaControlTypePlayPause, MYUSystemMediaControlTypeNext};
    for (int index = 0; index < 3; ++index)
        buttons_[order[index]]->setFrame(FNRect::make(std::round(midX + (index - 1) * kButtonSpacing - kButtonSize / 2), rowY, kButtonSize, kButtonSize));
}

void MYUSystemMediaControlsViewController::receiveTapOnControlType(long controlType)
{
    if (buttons_.contains(controlType))
        MQMediaLinkSendCommand(myuMediaControlsCommand(controlType), FNValue());
    if (auto delegate = this->delegate())
        delegate->systemMediaControlsViewControllerDidReceiveTapOnControlType(*this, controlType);
}
