#include "lockscreen-notifications/HTAwayCardListItem.h"

#include "compositing/GXImage.h"
#include "hearthservices/HTSCardItem.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"

void HTAwayCardListItem::setCardItem(const std::shared_ptr<HTSCardItem>& cardItem)
{
    if (cardItem == cardItem_)
        return;
    cardItem_ = cardItem ? cardItem->copy() : nullptr;
    iconImage_ = nullptr;
    cardThumbnail_ = nullptr;
    if (!cardItem_)
        return;
    if (!cardItem_->iconData().empty())
        if (auto bitmap = GXImage::imageWithData(cardItem_->iconData(), PWScreen::mainScreen()->scale()))
            iconImage_ = PWImage::imageWithBitmap(bitmap);
    if (cardItem_->thumbnail())
        cardThumbnail_ = PWImage::imageWithBitmap(cardItem_->thumbnail());
}

std::string HTAwayCardListItem::title() const { return cardItem_ ? cardItem_->title() : std::string(); }

std::string HTAwayCardListItem::body() const { return cardItem_ ? cardItem_->body() : std::string(); }
