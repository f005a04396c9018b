#pragma once

// A view a reusable view map can keep: it resets itself before it waits to be used again.
class HTReusableView {
public:
    virtual ~HTReusableView() = default;
    virtual void prepareForReuse() = 0;
};
