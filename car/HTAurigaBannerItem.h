#pragma once

#include "hearthui/HTUIBannerItem.h"

#include "foundation/FNWeakCollection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTAurigaBannerItem;
class HTAurigaSessionConfiguring;
class HTUIBannerAction;
class HTUIBannerContext;
class HTUISound;
class PWImage;

// What selecting a car banner does.
inline constexpr std::int32_t HTAurigaBannerActionTypeOpen = 0;
inline constexpr std::int32_t HTAurigaBannerActionTypeDismiss = 1;
inline constexpr std::int32_t HTAurigaBannerActionTypeAssistant = 2;

// Told when what a car banner item shows has changed.
class HTAurigaBannerItemObserver {
public:
    virtual ~HTAurigaBannerItemObserver() = default;
    virtual void aurigaBannerItemDidReloadDisplayProperties(const std::shared_ptr<HTAurigaBannerItem>& item) = 0;
};

// One banner of a connected car screen: the texts, glyph and date its view shows, what selecting
// or cancelling it does, its sub-actions and its sound. Follows the call and video-call state,
// because the voice assistant is not offered during a call. Abstract; main thread only.
class HTAurigaBannerItem : public HTUIBannerItem {
public:
    // Runs with the banner's context; answers whether it did its work.
    using Action = std::function<bool(const std::shared_ptr<HTUIBannerContext>& context)>;

    ~HTAurigaBannerItem() override;

    const std::shared_ptr<HTAurigaSessionConfiguring>& configuration() const { return configuration_; }

    // Held weakly.
    void addObserver(const std::shared_ptr<HTAurigaBannerItemObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTAurigaBannerItemObserver* observer) { observers_.remove(observer); }
    // Subclasses refresh their fields first, then call this.
    virtual void reloadDisplayProperties();

    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subTitle() const { return std::nullopt; }
    virtual std::optional<std::string> message() const { return std::nullopt; }
    virtual std::shared_ptr<PWImage> categoryImage() const { return nullptr; }
    virtual std::optional<double> sourceDate() const { return std::nullopt; }
    virtual std::int32_t defaultActionType() const { return HTAurigaBannerActionTypeOpen; }
    // The assistant hand-off becomes a plain dismissal during a call.
    std::int32_t effectiveDefaultActionType() const;
    virtual std::optional<std::vector<std::string>> subActionLabels() const { return std::nullopt; }
    virtual std::vector<std::shared_ptr<HTUIBannerAction>> subActions() const { return {}; }
    virtual bool shouldShowModalSubActions() const { return false; }
    virtual Action action() const { return nullptr; }
    virtual Action ignoreAction() const { return nullptr; }
    virtual std::shared_ptr<HTUISound> sound() const { return nullptr; }
    // Whether the object (the item, a bulletin, an alert item) stands for this item.
    virtual bool matchesContext(const std::shared_ptr<FNObject>& context) const;

    // HTUIBannerItem: plays and stops the item's sound through the shell's sound controller.
    bool isAurigaBannerItem() const override { return true; }
    bool playSoundInEvironments(unsigned environments, std::function<void()> completion) override;
    void stopSound() override;

    bool _inCallOrVistel() const;
    void _callOrVistelStateChanged() { reloadDisplayProperties(); }

protected:
    // Abstract: only the subclasses make items.
    explicit HTAurigaBannerItem(std::shared_ptr<HTAurigaSessionConfiguring> configuration);
    std::shared_ptr<HTAurigaBannerItem> selfItem()
    {
        return std::static_pointer_cast<HTAurigaBannerItem>(FNObject::shared_from_this());
    }
    // The image of the shell's bundle for the car screen.
    std::shared_ptr<PWImage> _alertGlyph() const;

private:
    std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    FNWeakCollection<HTAurigaBannerItemObserver> observers_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::shared_ptr<HTUISound> playingSound_;
};
