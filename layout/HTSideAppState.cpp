/*
 * Converts the state to a dictionary and back, compares and hashes it, and renders it as text.
 * Reading starts from the defaults and overwrites one field at a time, so partial data still gives
 * a complete state. The header's copy() runs through both conversions, so a new field must be
 * added to both or copies will lose it.
 */
#include "layout/HTSideAppState.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWHashBuilder.h"

std::shared_ptr<HTSideAppState> HTSideAppState::withSerializedState(const FNValue& state)
{
    auto result = initialState();
    if (!state.isDictionary())
        return result;
    if (auto identifier = state[kHTSideAppStateAppIdentifierKey]; identifier.isString())
        result->sideAppIdentifier_ = identifier.stringValue();
    if (auto style = state[kHTSideAppStatePresentationStyleKey]; style.isNumber())
        result->presentationStyle_ = style.integerValue();
    if (auto width = state[kHTSideAppStatePresentationWidthKey]; width.isNumber())
        result->presentationWidth_ = width.integerValue();
    return result;
}

FNValue HTSideAppState::serializedState() const
{
    FNValue::Dictionary state{{kHTSideAppStatePresentationStyleKey, FNValue(presentationStyle_)},
                              {kHTSideAppStatePresentationWidthKey, FNValue(presentationWidth_)}};
    // The key is left out when there is no identifier, so reading the dictionary back leaves the
    // field unset instead of making it an empty string.
    if (sideAppIdentifier_)
        state[kHTSideAppStateAppIdentifierKey] = FNValue(*sideAppIdentifier_);
    return FNValue(std::move(state));
}

bool HTSideAppState::isEqual(const FNObject* other) const
{
    // The cast gives null for a null pointer and for an object of another type, so both compare
    // unequal.
    auto state = dynamic_cast<const HTSideAppState*>(other);
    return state && state->sideAppIdentifier_ == sideAppIdentifier_ &&
           state->presentationStyle_ == presentationStyle_ && state->presentationWidth_ == presentationWidth_;
}

std::size_t HTSideAppState::hash() const
{
    GWHashBuilder builder;
    // A missing identifier and an empty one append the same string; the flag tells them apart, as
    // isEqual does.
    builder.appendString(sideAppIdentifier_.value_or("")).appendBool(sideAppIdentifier_.has_value());
    builder.appendInteger(presentationStyle_).appendInteger(presentationWidth_);
    return builder.hash();
}

std::shared_ptr<GWDescriptionBuilder> HTSideAppState::succinctDescriptionBuilder() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(sideAppIdentifier_.value_or("(null)"), "identifier");
    // Any nonzero style reads as Pinned here, whereas HTSideAppPresentationStyleDescription
    // returns nothing for a value such as 2.
    builder->appendString(presentationStyle_ ? "Pinned" : "Overlay", "style");
    builder->appendString(presentationWidth_ ? "HalfScreen" : "Narrow", "width");
    return builder;
}

std::optional<std::string> HTSideAppPresentationStyleDescription(HTSideAppPresentationStyle style)
{
    if (style == HTSideAppPresentationStyleOverlay)
        return "overlay";
    if (style == HTSideAppPresentationStylePinned)
        return "pinned";
    return std::nullopt;
}

std::optional<std::string> HTSideAppPresentationWidthDescription(HTSideAppPresentationWidth width)
{
    if (width == HTSideAppPresentationWidthNarrow)
        return "narrow";
    if (width == HTSideAppPresentationWidthHalfScreen)
        return "half screen";
    return std::nullopt;
}
