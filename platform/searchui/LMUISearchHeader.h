#pragma once

#include "toolkit/PWView.h"

#include <memory>

class PWTextField;

// The strip at the top of search: the field the query is typed into. While the field is empty
// its placeholder asks for a search.
class LMUISearchHeader : public PWView {
public:
    explicit LMUISearchHeader(const FNRect& frame = {});

    // Made with the header's first use in a view tree.
    const std::shared_ptr<PWTextField>& searchField();
    // Puts the placeholder back to what an empty field asks for.
    void updatePlaceholder();

    void layoutSubviews() override;

private:
    std::shared_ptr<PWTextField> searchField_;
};
