/*
 * Sets up the blurred background with a folder icon's size, corners and blur rule, then registers
 * it with the shared provider so that the rule takes effect. The rule has to be set before that
 * registration.
 */
#include "homescreen/icons/HTFolderIconBackgroundView.h"

#include "compositing/LYLayer.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/icons/_HTIconWallpaperBackgroundProvider.h"
#include "iconmodel/HTIconSupport.h"
#include "settings/HTIconColorSettings.h"

HTFolderIconBackgroundView::HTFolderIconBackgroundView()
    : HTIconBlurryBackgroundView(FNRect{{0, 0}, HTIconImageVisibleSizeForFormat(kHTIconImageFormatHomeScreen)})
{
    layer()->setCornerRadius(HTIconImageView::cornerRadius());
    layer()->setMasksToBounds(true);
    setClipsToBounds(true);
    // Without colour settings the answer is no blur.
    setWantsBlurEvaluator([](const std::shared_ptr<HTIconColorSettings>& settings) {
        return settings && settings->blurryFolderIcons();
    });
    // The view joined before its rule was set: let the provider apply the rule.
    _HTIconWallpaperBackgroundProvider::sharedInstance()->addClient(this);
}
