// The four corner texts of the output image, drawn with a real font.
#pragma once

#include <QFont>
#include <array>

#include "Unit2/CornerPlacement.h"
#include "Unit2/Image.h"
#include "Unit2/Settings.h"

namespace varno {

// "Times New Roman" (fontconfig's stand-in where it is missing), 12 points at 96 pixels per
// inch: 16 pixels of character height. Regular style, without smoothing, so that every glyph
// pixel has exactly the text colour.
QFont CornerTextFont();

// Draws the four texts in the colour over a transparent background, in the order top-left,
// top-right, bottom-left, bottom-right, with the top-left corner of each text's cell at
// (X, Y - 4), (X, Y - 3), (X, Y - 3) and (X, Y - 4) respectively, clipped to the picture. An
// empty text draws nothing. The texts hold Windows-1252 bytes. Only the pixels around each
// text are touched. Needs a QGuiApplication.
void DrawCornerTexts(Image& output, const CornerTexts& texts, PackedColour colour);

// The same texts on a deep picture: exactly the pixels the 8-bit drawing colours, in the colour
// widened to 16 bits.
void DrawCornerTexts(DeepImage& output, const CornerTexts& texts, PackedColour colour);
// The same font at another size (TextPixelSize of the points).
QFont CornerTextFont(double points);

// Which texts an output of this size would cut at its edges when placed by the style (an
// empty text is never cut). Needs a QGuiApplication.
std::array<bool, 4> CutCornerTexts(std::int64_t width, std::int64_t height,
                                   const CornerTexts& texts, const TextStyle& style);

// Draws the texts as above with their cells placed by the style (PlaceCornerText) in its
// font size; returns which of them the output's edges cut. The default style draws exactly
// what the function above draws.
std::array<bool, 4> DrawCornerTexts(Image& output, const CornerTexts& texts, PackedColour colour,
                                    const TextStyle& style);
std::array<bool, 4> DrawCornerTexts(DeepImage& output, const CornerTexts& texts,
                                    PackedColour colour, const TextStyle& style);

}  // namespace varno
