// Corner texts: each is painted through a QImage laid over the few rows and columns it covers.
#include "platform/CornerTextDrawing.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/Windows1252.h"

namespace varno {
namespace {

// The top-left and bottom-right texts sit 4 pixels above their Y, the other two 3.
constexpr std::array<int, 4> kCellRaise{4, 3, 3, 4};

// The packed colour 0x00BBGGRR lies in memory as R, G, B, 0: Qt's RGBX8888 except that Qt
// sets the fourth byte to 0xFF where it paints. This puts the 0 back.
void ClearFourthBytes(Image& output, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y) {
        const auto row = output.mutableRow(y).subspan(static_cast<std::size_t>(left),
                                                      static_cast<std::size_t>(width));
        for (PackedColour& pixel : row) {
            pixel &= 0x00FFFFFF;
        }
    }
}

void DrawOneText(Image& output, const QString& text, std::int64_t cellLeft, std::int64_t cellTop,
                 const QFont& font, const QFontMetrics& metrics, const QColor& colour) {
    // Everything the glyphs can cover: the cell and the ink, with a margin of a line's height
    // for glyphs that reach beyond both.
    const std::int64_t margin = metrics.height();
    const QRect ink = metrics.boundingRect(text).translated(0, metrics.ascent());
    const std::int64_t reachLeft = cellLeft + std::min(0, ink.left()) - margin;
    const std::int64_t reachTop = cellTop + std::min(0, ink.top()) - margin;
    const std::int64_t reachRight =
        cellLeft + std::max(metrics.horizontalAdvance(text), ink.right() + 1) + margin;
    const std::int64_t reachBottom =
        cellTop + std::max(metrics.height(), ink.bottom() + 1) + margin;

    const auto left = static_cast<int>(std::clamp<std::int64_t>(reachLeft, 0, output.width()));
    const auto top = static_cast<int>(std::clamp<std::int64_t>(reachTop, 0, output.height()));
    const auto right = static_cast<int>(std::clamp<std::int64_t>(reachRight, 0, output.width()));
    const auto bottom = static_cast<int>(std::clamp<std::int64_t>(reachBottom, 0, output.height()));
    if (left >= right || top >= bottom) {
        return;
    }
    const int width = right - left;
    const int height = bottom - top;
    PackedColour* corner = output.mutableRow(top).subspan(static_cast<std::size_t>(left)).data();
    {
        // A view of the picture's own pixels, not a copy.
        QImage area(reinterpret_cast<uchar*>(corner), width, height,
                    static_cast<qsizetype>(output.width()) * 4, QImage::Format_RGBX8888);
        QPainter painter(&area);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(colour);
        // drawText places the baseline; the cell's top lies one ascent above it. Inside the
        // area these offsets are bounded by the text's extent and the margin.
        painter.drawText(QPoint(static_cast<int>(cellLeft - left),
                                static_cast<int>(cellTop - top) + metrics.ascent()),
                         text);
    }
    ClearFourthBytes(output, left, top, width, height);
}

}  // namespace

QFont CornerTextFont() {
    return CornerTextFont(kDefaultTextPoints);
}

QFont CornerTextFont(double points) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, TextPixelSize(points)));  // 12 points: 16 pixels
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void DrawCornerTexts(Image& output, const CornerTexts& texts, PackedColour colour) {
    if (output.empty()) {
        return;
    }
    const QFont font = CornerTextFont();
    const QFontMetrics metrics(font);
    const QColor pen(RedOf(colour), GreenOf(colour), BlueOf(colour));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const CornerText& corner = texts[i];
        if (corner.Text.empty()) {
            continue;
        }
        DrawOneText(output, FromWindows1252(corner.Text), corner.X,
                    std::int64_t{corner.Y} - kCellRaise[i], font, metrics, pen);
    }
}


}  // namespace varno

namespace varno {
namespace {

// The cells of the four texts in an output of this size; an empty text has none.
std::array<std::optional<TextCell>, 4> Cells(std::int64_t width, std::int64_t height,
                                             const CornerTexts& texts, const TextStyle& style,
                                             const QFontMetrics& metrics) {
    std::array<std::optional<TextCell>, 4> cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].Text.empty()) {
            continue;
        }
        const QString text = FromWindows1252(texts[i].Text);
        cells[i] = PlaceCornerText(static_cast<int>(i), texts[i], metrics.horizontalAdvance(text),
                                   metrics.height(), style, width, height);
    }
    return cells;
}

std::array<bool, 4> CutOf(const std::array<std::optional<TextCell>, 4>& cells, std::int64_t width,
                          std::int64_t height) {
    std::array<bool, 4> cut{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cut[i] = cells[i] && IsCutByEdge(*cells[i], width, height);
    }
    return cut;
}

}  // namespace

std::array<bool, 4> CutCornerTexts(std::int64_t width, std::int64_t height,
                                   const CornerTexts& texts, const TextStyle& style) {
    const QFontMetrics metrics(CornerTextFont(style.points));
    return CutOf(Cells(width, height, texts, style, metrics), width, height);
}

std::array<bool, 4> DrawCornerTexts(Image& output, const CornerTexts& texts, PackedColour colour,
                                    const TextStyle& style) {
    const QFont font = CornerTextFont(style.points);
    const QFontMetrics metrics(font);
    const auto cells = Cells(output.width(), output.height(), texts, style, metrics);
    if (!output.empty()) {
        const QColor pen(RedOf(colour), GreenOf(colour), BlueOf(colour));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (cells[i]) {
                DrawOneText(output, FromWindows1252(texts[i].Text), cells[i]->left,
                            cells[i]->top, font, metrics, pen);
            }
        }
    }
    return CutOf(cells, output.width(), output.height());
}

namespace {

// The glyphs are drawn unsmoothed, so every pixel they cover has exactly the text colour:
// drawn over a picture of another colour, they mark the pixels to colour in the deep one.
template <typename DrawEight>
void DrawThroughMask(DeepImage& output, PackedColour colour, DrawEight drawEight) {
    const PackedColour background = colour == kBlack ? kWhite : kBlack;
    Image mask(output.width(), output.height(), background);
    drawEight(mask);
    const DeepColour deep = DeepFromPacked(colour);
    for (int y = 0; y < mask.height(); ++y) {
        const auto from = mask.row(y);
        if (std::ranges::find(from, colour) == from.end()) {
            continue;
        }
        const auto to = output.mutableRow(y);
        for (std::size_t x = 0; x < from.size(); ++x) {
            if (from[x] == colour) {
                to[x] = deep;
            }
        }
    }
}

}  // namespace

void DrawCornerTexts(DeepImage& output, const CornerTexts& texts, PackedColour colour) {
    if (output.empty() ||
        std::ranges::all_of(texts, [](const CornerText& t) { return t.Text.empty(); })) {
        return;
    }
    DrawThroughMask(output, colour, [&](Image& mask) { DrawCornerTexts(mask, texts, colour); });
}

std::array<bool, 4> DrawCornerTexts(DeepImage& output, const CornerTexts& texts,
                                    PackedColour colour, const TextStyle& style) {
    if (output.empty()) {
        return CutCornerTexts(output.width(), output.height(), texts, style);
    }
    std::array<bool, 4> cut{};
    DrawThroughMask(output, colour,
                    [&](Image& mask) { cut = DrawCornerTexts(mask, texts, colour, style); });
    return cut;
}

}  // namespace varno
