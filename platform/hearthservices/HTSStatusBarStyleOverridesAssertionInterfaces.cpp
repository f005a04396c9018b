/*
 * Turns messages arriving over a connection into typed calls on the object exported there, one set
 * for the shell's end and one for the client's. A handler finds its protocol on the exported
 * object, checks the number and shape of the arguments and decodes all of them before it makes its
 * single call. When a check fails it returns false with the object untouched, so a message is
 * passed on whole or not at all. Activation is the one message that answers, through a reply the
 * server calls with its results.
 */
#include "hearthservices/HTSStatusBarStyleOverridesAssertionInterfaces.h"

#include "foundation/FNValue.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionData.h"
#include "ports/FNIPCInterface.h"

namespace {

// A message carries at most this many records or identifiers.
constexpr std::size_t kMaximumItems = 256;

// Nullopt means the value was refused, while an empty array gives an empty set, which is a valid
// result. One bad element refuses the whole array. Duplicates merge, so ["a", "b", "a"] gives
// {"a", "b"}.
std::optional<std::set<std::string>> identifiersFrom(const FNValue& value)
{
    // The bound is on entries as sent, before duplicates merge: 256 pass, 257 are refused without
    // one being read.
    if (!value.isArray() || value.count() > kMaximumItems)
        return std::nullopt;
    std::set<std::string> identifiers;
    for (std::size_t index = 0; index < value.count(); ++index) {
        const auto identifier = value[index].asString();
        if (!identifier || identifier->size() > kHTSStatusBarStyleOverridesMaximumTextLength)
            return std::nullopt;
        identifiers.emplace(*identifier);
    }
    return identifiers;
}

// The protocol classes do not derive from FNObject, so this is a sideways cast that succeeds only
// when the object's class inherits from both. Otherwise it gives null, which each handler checks
// before calling.
template <typename Protocol> Protocol* asProtocol(FNObject& object)
{
    return dynamic_cast<Protocol*>(&object);
}

} // namespace

std::shared_ptr<FNIPCInterface> HTStatusBarStyleOverridesAssertionServerInterface()
{
    auto interface = std::make_shared<FNIPCInterface>("HTStatusBarStyleOverridesAssertionServer");
    interface->addMessage("activateStatusBarStyleOverridesAssertions:reply:", true,
                          [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply& reply) {
                              auto server = asProtocol<HTStatusBarStyleOverridesAssertionServer>(exported);
                              // The count is tested before arguments[0] is touched, so an empty
                              // argument list never gets indexed.
                              if (!server || arguments.size() != 1 || !arguments[0].isArray() ||
                                  arguments[0].count() > kMaximumItems)
                                  return false;
                              std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>> assertions;
                              for (std::size_t index = 0; index < arguments[0].count(); ++index) {
                                  // A malformed record comes back as nil and ends the handler
                                  // before the server is called, so the good records ahead of it
                                  // are not activated either.
                                  auto assertion = HTSStatusBarStyleOverridesAssertionData::withPropertyList(arguments[0][index]);
                                  if (!assertion)
                                      return false;
                                  assertions.push_back(std::move(assertion));
                              }
                              // The reply is captured by value because the server may keep this
                              // callback and run it after the handler has returned.
                              server->activateStatusBarStyleOverridesAssertionsReply(
                                  assertions, [reply](const std::map<std::string, bool>& result) {
                                      // Starting from a dictionary keeps the answer's type the
                                      // same when the result is empty. Two assertions of which
                                      // only the first is active answer {"a": true, "b": false}.
                                      FNValue answer = FNValue::dictionary();
                                      for (const auto& [identifier, active] : result)
                                          answer.set(identifier, active);
                                      reply(answer);
                                  });
                              return true;
                          });
    interface->addMessage("deactivateStatusBarStyleOverridesAssertionsWithIdentifiers:", false,
                          [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
                              auto server = asProtocol<HTStatusBarStyleOverridesAssertionServer>(exported);
                              // A wrong argument count becomes the same nullopt as an array that
                              // does not decode, so one test below covers both. An empty array
                              // passes and reaches the server as an empty set.
                              auto identifiers = arguments.size() == 1 ? identifiersFrom(arguments[0]) : std::nullopt;
                              if (!server || !identifiers)
                                  return false;
                              server->deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(*identifiers);
                              return true;
                          });
    interface->addMessage("setStatusString:forAssertionWithIdentifier:", false,
                          [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
                              auto server = asProtocol<HTStatusBarStyleOverridesAssertionServer>(exported);
                              // Null is accepted for the text but not for the identifier, which
                              // must be a string.
                              if (!server || arguments.size() != 2 || !(arguments[0].isNull() || arguments[0].isString()) ||
                                  !arguments[1].isString() ||
                                  arguments[0].stringValue().size() > kHTSStatusBarStyleOverridesMaximumTextLength)
                                  return false;
                              // Null leaves this unset, while an empty string sets it to empty
                              // text, so the server can tell the two apart.
                              std::optional<std::string> text;
                              if (arguments[0].isString())
                                  text = arguments[0].stringValue();
                              server->setStatusStringForAssertionWithIdentifier(text, arguments[1].stringValue());
                              return true;
                          });
    return interface;
}

std::shared_ptr<FNIPCInterface> HTSStatusBarStyleOverridesAssertionClientInterface()
{
    auto interface = std::make_shared<FNIPCInterface>("HTSStatusBarStyleOverridesAssertionClient");
    interface->addMessage("invalidateStatusBarStyleOverridesAssertionsWithIdentifiers:", false,
                          [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
                              auto client = asProtocol<HTSStatusBarStyleOverridesAssertionClient>(exported);
                              // The same decoding as for deactivation, so the shell's
                              // invalidations obey the same limits on count and length as a
                              // client's requests.
                              auto identifiers = arguments.size() == 1 ? identifiersFrom(arguments[0]) : std::nullopt;
                              if (!client || !identifiers)
                                  return false;
                              client->invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(*identifiers);
                              return true;
                          });
    return interface;
}
