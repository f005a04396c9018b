/*
 * Keeps a layout element listed with its display manager exactly while it is active. The active_
 * flag guards both directions, so the manager hears one activation and one deactivation per round,
 * however often the calls are repeated. Changes made through a builder reach the layout monitor
 * only for an active element; the plain setters tell nobody.
 */
#include "stagehand/SHDisplayLayoutElement.h"

#include "stagehand/SHSDisplayLayoutMonitor.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"

SHDisplayLayoutElement::SHDisplayLayoutElement(int displayType, std::string identifier, std::string elementClass)
    : SHDisplayLayoutElement(displayType, std::move(identifier), std::move(elementClass),
                             SHDisplayManager::sharedInstance())
{
}

SHDisplayLayoutElement::SHDisplayLayoutElement(int displayType, std::string identifier, std::string elementClass,
                                               std::shared_ptr<SHDisplayManager> manager)
    : displayType_(displayType), identifier_(std::move(identifier)), elementClass_(std::move(elementClass)),
      manager_(std::move(manager))
{
}

SHDisplayLayoutElement::~SHDisplayLayoutElement()
{
    // The manager gets the raw pointer because shared_from_this no longer works in a destructor.
    // An element deactivated earlier skips this.
    if (active_)
        manager_->_noteLayoutElementDeactivated(displayType_, this);
}

void SHDisplayLayoutElement::updateWithBuilder(const Builder& builder)
{
    if (!builder)
        return;
    builder(*this);
    // Read after the builder has run, so a builder that deactivates the element causes no further
    // notice here.
    if (active_)
        SHSDisplayLayoutMonitor::_noteLayoutChangedForDisplayType(displayType_);
}

void SHDisplayLayoutElement::activate()
{
    if (active_)
        return;
    active_ = true;
    // The element must already be owned by a shared_ptr, so this cannot be called from a
    // constructor.
    manager_->_noteLayoutElementActivated(std::static_pointer_cast<SHDisplayLayoutElement>(shared_from_this()));
}

// The fields are filled while the element is still inactive, so the monitor hears of one change,
// with the fields complete. On an element already active the update gives the notice and activate
// does nothing.
void SHDisplayLayoutElement::activateWithBuilder(const Builder& builder)
{
    updateWithBuilder(builder);
    activate();
}

void SHDisplayLayoutElement::deactivate()
{
    if (!active_)
        return;
    active_ = false;
    manager_->_noteLayoutElementDeactivated(displayType_, this);
}

std::string SHDisplayLayoutElement::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(SHSDisplay::_nameForDisplayType(displayType_), "displayType");
    builder->appendString(identifier_, "identifier");
    builder->appendInt(layoutRole_, "layoutRole");
    builder->appendDouble(level_, "level");
    builder->appendString(FNStringFromRect(referenceFrame_), "referenceFrame");
    builder->appendBoolIfYes(fillsDisplayBounds_, "fillsDisplayBounds");
    if (bundleIdentifier_)
        builder->appendString(*bundleIdentifier_, "bundleIdentifier");
    builder->appendBoolIfYes(active_, "active");
    return builder->build();
}
