#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNIPCInterface;
class FNValue;
class HTSCardItem;

inline constexpr char kHTSCardItemsControllerServiceName[] = "com.varnel.hearth.carditemscontroller";
// Longest texts and icon bytes of a card item, and most items in one message.
inline constexpr std::size_t kHTSCardItemMaximumTextLength = 4096;
inline constexpr std::size_t kHTSCardItemMaximumIconBytes = 1u << 20;
inline constexpr std::size_t kHTSCardItemsMaximumPerMessage = 256;

// What the shell's card-items service answers: the cards of each controller identifier a client
// chooses. A nil identifier (nothing) does nothing.
class HTCardItemsControllerRemoteInterface {
public:
    using CardItems = std::vector<std::shared_ptr<HTSCardItem>>;
    virtual ~HTCardItemsControllerRemoteInterface() = default;
    virtual void cardItemsDidChangeForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) = 0;
    virtual void addCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) = 0;
    virtual void removeCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) = 0;
    virtual void setCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) = 0;
    virtual void clearCardItemsForControllerWithIdentifier(const std::optional<std::string>& identifier) = 0;
    // The stored items (nothing when there are none) and an error (always none).
    virtual void getCardItemsForControllerWithIdentifierWithHandler(
        const std::optional<std::string>& identifier, std::function<void(const std::optional<CardItems>&, const FNValue& error)> handler) = 0;
};

// The card item as it travels, and back; nothing for a value that is no well-formed card item
// (outside input: every field is checked and bounded).
FNValue HTSCardItemPropertyList(const HTSCardItem& item);
std::shared_ptr<HTSCardItem> HTSCardItemWithPropertyList(const FNValue& value);

// The interfaces both ends set on their connections. Arguments that do not decode are dropped. The
// reply of the query is {"items": [card items]}, without the key when there are none.
// The client interface carries nothing: the shell never calls back.
std::shared_ptr<FNIPCInterface> HTCardItemsControllerServerInterface();
std::shared_ptr<FNIPCInterface> HTCardItemsControllerClientInterface();
