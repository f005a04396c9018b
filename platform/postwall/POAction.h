#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// A colour as the bulletin server carries it, components 0 to 1.
struct POColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const POColor&) const = default;
};

// How an action's button looks: its title, its style (0 plain, 1 destructive), and optionally a
// colour of its own and the name of a button class that draws it.
class POActionAppearance : public FNObject {
public:
    static std::shared_ptr<POActionAppearance> appearanceWithTitle(std::optional<std::string> title)
    {
        auto appearance = std::make_shared<POActionAppearance>();
        appearance->setTitle(std::move(title));
        return appearance;
    }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    int style() const { return style_; }
    void setStyle(int style) { style_ = style; }
    const std::optional<POColor>& color() const { return color_; }
    void setColor(std::optional<POColor> color) { color_ = color; }
    const std::optional<std::string>& viewClassName() const { return viewClassName_; }
    void setViewClassName(std::optional<std::string> name) { viewClassName_ = std::move(name); }

private:
    std::optional<std::string> title_;
    int style_ = 0;
    std::optional<POColor> color_;
    std::optional<std::string> viewClassName_;
};

// Activation modes of an action: in front (the application opens) or in the background.
inline constexpr int POActionActivationModeForeground = 0;
inline constexpr int POActionActivationModeBackground = 1;

// Something a person may do with a bulletin: its identifier, its button's appearance, whether it
// runs in front or in the background, whether it removes the bulletin and whether it needs the
// device unlocked first.
class POAction : public FNObject {
public:
    // A new empty action.
    static std::shared_ptr<POAction> action() { return std::make_shared<POAction>(); }
    static std::shared_ptr<POAction> actionWithIdentifierTitle(std::string identifier, std::optional<std::string> title)
    {
        auto made = action();
        made->setIdentifier(std::move(identifier));
        made->setAppearance(POActionAppearance::appearanceWithTitle(std::move(title)));
        return made;
    }
    // A separate action with the same settings (the appearance is shared: nobody changes it).
    std::shared_ptr<POAction> copy() const
    {
        auto made = action();
        made->identifier_ = identifier_;
        made->appearance_ = appearance_;
        made->activationMode_ = activationMode_;
        made->shouldDismissBulletin_ = shouldDismissBulletin_;
        made->authenticationRequired_ = authenticationRequired_;
        return made;
    }

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::shared_ptr<POActionAppearance>& appearance() const { return appearance_; }
    void setAppearance(std::shared_ptr<POActionAppearance> appearance) { appearance_ = std::move(appearance); }
    int activationMode() const { return activationMode_; }
    void setActivationMode(int mode) { activationMode_ = mode; }
    bool shouldDismissBulletin() const { return shouldDismissBulletin_; }
    void setShouldDismissBulletin(bool flag) { shouldDismissBulletin_ = flag; }
    bool isAuthenticationRequired() const { return authenticationRequired_; }
    void setAuthenticationRequired(bool flag) { authenticationRequired_ = flag; }

private:
    std::string identifier_;
    std::shared_ptr<POActionAppearance> appearance_;
    int activationMode_ = POActionActivationModeForeground;
    bool shouldDismissBulletin_ = false;
    bool authenticationRequired_ = false;
};
