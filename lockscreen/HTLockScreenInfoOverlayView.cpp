#include "lockscreen/HTLockScreenInfoOverlayView.h"

#include "core/HTDeviceClass.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

namespace {

double infoOverlayFontSize() { return HTDeviceIsTablet() ? 29 : 19; }

} // namespace

std::shared_ptr<HTLockScreenInfoOverlayView> HTLockScreenInfoOverlayView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTLockScreenInfoOverlayView>(frame, kDefaultStyle);
    view->_setUpSubviews();
    view->subtitleLabel()->setFont(_subtitleFont());
    if (const auto& title = view->actionButton()->titleLabel())
        title->setFont(_actionFont());
    return view;
}

std::shared_ptr<PWFont> HTLockScreenInfoOverlayView::_subtitleFont() { return PWFont::systemFontOfSize(infoOverlayFontSize()); }

std::shared_ptr<PWFont> HTLockScreenInfoOverlayView::_actionFont() { return PWFont::systemFontOfSize(infoOverlayFontSize()); }
