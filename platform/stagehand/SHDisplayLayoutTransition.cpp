/*
 * Reports the beginning and end of a layout change to the display manager, which counts the open
 * ones per display type. The transitioning_ flag keeps the two reports paired, since an unmatched
 * one would leave that count wrong. An end, whether asked for or brought on by destruction, is
 * also posted as a notification.
 */
#include "stagehand/SHDisplayLayoutTransition.h"

#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"

SHDisplayLayoutTransition::SHDisplayLayoutTransition(int displayType, std::string name)
    : SHDisplayLayoutTransition(displayType, std::move(name), SHDisplayManager::sharedInstance())
{
}

SHDisplayLayoutTransition::SHDisplayLayoutTransition(int displayType, std::string name,
                                                     std::shared_ptr<SHDisplayManager> manager)
    : displayType_(displayType), name_(std::move(name)), manager_(std::move(manager))
{
}

SHDisplayLayoutTransition::~SHDisplayLayoutTransition()
{
    // Does nothing if the transition never began or has already ended.
    endTransition();
}

void SHDisplayLayoutTransition::beginTransition()
{
    if (transitioning_)
        return;
    transitioning_ = true;
    manager_->_noteLayoutTransition(displayType_, {name_, transitionReason_, true});
}

void SHDisplayLayoutTransition::endTransition()
{
    if (!transitioning_)
        return;
    transitioning_ = false;
    // The reason is read again here, so one set after the beginning shows up in the end record.
    manager_->_noteLayoutTransition(displayType_, {name_, transitionReason_, false});
    // Posted after the manager has counted the end, so a handler that asks the manager no longer
    // finds this transition open, though others of the same type may be.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        SHDisplayLayoutTransitionDidEndNotification, nullptr,
        FNValue::dictionary({{SHDisplayLayoutTransitionDisplayTypeKey, displayType_}}));
}

void SHDisplayLayoutTransition::flushLayoutForDisplayType(int displayType)
{
    // Goes to the shared manager, also where transitions were created with another one.
    SHDisplayManager::sharedInstance()->_noteLayoutFlushForDisplayType(displayType);
}

std::string SHDisplayLayoutTransition::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(SHSDisplay::_nameForDisplayType(displayType_), "displayType");
    builder->appendString(name_, "name");
    if (transitionReason_)
        builder->appendString(*transitionReason_, "reason");
    builder->appendBoolIfYes(transitioning_, "transitioning");
    return builder->build();
}
