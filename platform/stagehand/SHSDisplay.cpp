/*
 * Gives a display its name, equality and debug text. Equality rests on the identifier alone, which
 * is also the hash, so equal displays hash alike whatever their type, name or bounds.
 */
#include "stagehand/SHSDisplay.h"

#include "groundwork/GWDescriptionBuilder.h"

SHSDisplay::SHSDisplay(SHSDisplayType type, std::uint32_t displayID, std::string name, FNRect referenceBounds)
    : type_(type), displayID_(displayID), name_(name.empty() ? _nameForDisplayType(type) : std::move(name)),
      referenceBounds_(referenceBounds)
{
}

std::string SHSDisplay::_nameForDisplayType(int type)
{
    // Takes a plain int, so a value outside the enum, such as 9, is possible and ends in the
    // default.
    switch (type) {
    case SHSDisplayTypeMain: return "Main";
    case SHSDisplayTypeExternal: return "External";
    case SHSDisplayTypeApplication: return "Application";
    case SHSDisplayTypeCar: return "Car";
    case SHSDisplayTypeTunixOut: return "TunixOut";
    case SHSDisplayTypeMusic: return "Music";
    case SHSDisplayTypeWatch: return "Watch";
    default: return "Unknown";
    }
}

bool SHSDisplay::isEqualToDisplay(const std::shared_ptr<SHSDisplay>& other) const
{
    return other && other->displayID_ == displayID_;
}

bool SHSDisplay::isEqual(const FNObject* other) const
{
    // The cast yields null for a null object as well as for another class, so both compare
    // unequal.
    const auto* display = dynamic_cast<const SHSDisplay*>(other);
    return display && display->displayID_ == displayID_;
}

std::string SHSDisplay::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(_nameForDisplayType(type_), "type");
    builder->appendUnsignedInteger(displayID_, "displayID");
    return builder->build();
}
