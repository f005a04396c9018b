#pragma once

#include "toolkit/PWAttributedString.h"

#include <memory>
#include <string>

class PWColor;
class PWFont;

// Reads the web markup that documents such as licence terms are written in into styled text, in
// the given font and colour: paragraphs and divisions, headings (bold, the first two larger), line
// breaks, bold and italic stretches, links (in the tint colour), bulleted and numbered list items,
// and character entities. What a reader does not show (the head, scripts, styles, comments,
// declarations) is left out; any other element keeps its text. Runs of white space become one
// space, as a page shows them. Any input is read in one pass: a stray "<" is text, an unknown
// entity stays as written, unclosed elements end with the text.
class PWMarkupReader {
public:
    static PWAttributedString attributedStringWithHTML(const std::string& markup, const std::shared_ptr<PWFont>& font,
                                                       const std::shared_ptr<PWColor>& color);
};
