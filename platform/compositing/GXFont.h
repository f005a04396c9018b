#pragma once

#include <string>

// How digits take their room: as the face has them, all one width, or each its own.
enum class GXNumberSpacing { Default, Monospaced, Proportional };

// How heavy a font's strokes are, by the usual hundreds (thin 100 to bold 700). The face comes in
// three cuts (extra light, book and bold): the text engine sets each weight in the nearest one,
// so thin, ultra-light and light share the extra-light cut and medium is set in the book one.
enum class GXFontWeight { Thin = 100, UltraLight = 200, Light = 300, Regular = 400, Medium = 500, Bold = 700 };

// A font of the one face the shell draws with (DejaVu Sans), at a size in points and a weight,
// with its digit spacing. A value.
struct GXFont {
    double pointSize = 12;
    GXFontWeight weight = GXFontWeight::Regular;
    GXNumberSpacing numberSpacing = GXNumberSpacing::Default;
    // Set in the face's oblique cut.
    bool italic = false;
    // Dense text: its lines sit closer, a tenth of the point size nearer than the face's own line
    // height, the room taken off above and below the line alike.
    bool tightLeading = false;

    static constexpr const char* kFamilyName = "DejaVu Sans";

    static GXFont systemFont(double pointSize, GXFontWeight weight = GXFontWeight::Regular)
    {
        return {pointSize, weight, GXNumberSpacing::Default};
    }
    static GXFont boldSystemFont(double pointSize) { return systemFont(pointSize, GXFontWeight::Bold); }
    GXFont withNumberSpacing(GXNumberSpacing spacing) const { return {pointSize, weight, spacing, italic, tightLeading}; }
    GXFont withItalic(bool flag) const { return {pointSize, weight, numberSpacing, flag, tightLeading}; }
    GXFont withTightLeading(bool flag) const { return {pointSize, weight, numberSpacing, italic, flag}; }
    // Set in the bold cut (semibold and heavier).
    bool isBold() const { return weight >= GXFontWeight::Bold; }
    // Set in the extra-light cut.
    bool isLight() const { return weight <= GXFontWeight::Light; }

    // The height of one line of text in points (ascent plus descent, less the tight leading's cut).
    double lineHeight() const;
    // What the tight leading takes off a line's height, in points (0 without it).
    double leadingCut() const { return tightLeading ? pointSize / 10 : 0; }
    // How far the baseline lies below the top of a line, in points.
    double ascender() const;
    // How far the bottom of a line lies below the baseline, in points, as a negative value.
    double descender() const { return ascender() - lineHeight(); }
    // How far the tops of the capitals stand above the baseline, in points: the ink of the
    // flat-topped capital set in this font, so each cut answers its own.
    double capHeight() const;
    std::string name() const
    {
        if (isBold())
            return italic ? "DejaVuSans-BoldOblique" : "DejaVuSans-Bold";
        if (isLight())
            return italic ? "DejaVuSans-ExtraLightOblique" : "DejaVuSans-ExtraLight";
        return italic ? "DejaVuSans-Oblique" : "DejaVuSans";
    }

    bool operator==(const GXFont&) const = default;
};
