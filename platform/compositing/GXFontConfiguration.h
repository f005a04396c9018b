#pragma once

// The font configuration the text engine loads (fonts.conf of this layer, built in).
const char* GXFontConfigurationText();
