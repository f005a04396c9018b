#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class TNSRow;
class _PWSettings;

// What a button row does when pressed, on the settings object of its module; it answers whether
// it worked.
class TNSRowAction : public FNObject {
public:
    using Handler = std::function<bool(TNSRow& row, const std::shared_ptr<_PWSettings>& settings)>;

    explicit TNSRowAction(Handler handler = nullptr);

    static std::shared_ptr<TNSRowAction> actionWithHandler(Handler handler);

    virtual bool performWithRowSettings(TNSRow& row, const std::shared_ptr<_PWSettings>& settings);

private:
    Handler handler_;
};
