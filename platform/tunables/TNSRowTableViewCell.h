#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class TNSRow;

// The cell that shows a row on a settings screen: a title on the left, in the value-1 style a
// detail text on the right.
class TNSRowTableViewCell : public FNObject {
public:
    // The toolkit's cell styles: 0 default (title only), 1 value-1 (title and detail).
    static constexpr int kDefaultStyle = 0;
    static constexpr int kValue1Style = 1;

    TNSRowTableViewCell(std::shared_ptr<TNSRow> row, int style);

    static int cellStyleForRow(const TNSRow&) { return kDefaultStyle; }

    std::shared_ptr<TNSRow> row() const { return row_.lock(); }
    int style() const { return style_; }
    const std::string& text() const { return text_; }
    const std::string& detailText() const { return detailText_; }
    void setDetailText(const std::string& text) { detailText_ = text; }

    // Shows the row's title; kinds that show the value set it here.
    virtual void updateDisplayedValue();

private:
    const int style_;
    std::string text_;
    std::string detailText_;
    std::weak_ptr<TNSRow> row_;
};
