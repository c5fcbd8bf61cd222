/*
 * Builds a sheet as rows, each a measured height plus a closure that paints it, then flows the
 * rows onto A4 pages and paints each page with a footer. The row builders measure text with
 * QFontMetricsF on the Style's device, so a Style must come from Style::forDevice on the target
 * painter before any row is built. Each lambda captures copies of its fonts, strings and sizes, so
 * a row outlives the arguments it was built from. flow only assigns each row an offset on a page;
 * paintPage adds pageMargin to that offset and calls the row's paint.
 */
#include "sheet/sheet_layout.hpp"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace ferrolink::sheet {

namespace {

const QColor ink(0x1d, 0x27, 0x33);
const QColor accent(0x1f, 0x4e, 0x79);
const QColor muted(0x5b, 0x67, 0x75);
const QColor rule(0xc5, 0xce, 0xd8);
const QColor headerFill(0xe6, 0xec, 0xf2);
const QColor shadeFill(0xf4, 0xf6, 0xf9);

// Reserved at the foot of every page: flow subtracts it from the usable height, and paintPage
// draws the footer inside it.
constexpr double footerSpace = 22;
constexpr double cellPadding = 3;
constexpr double fieldLabelWidth = 82;

QFont font(const char* family, QFont::StyleHint hint, double points, bool bold = false) {
    QFont result(QString::fromUtf8(family));
    result.setStyleHint(hint);
    result.setPointSizeF(points);
    result.setBold(bold);
    return result;
}

// Asks for the bounding rectangle of the word-wrapped text in a box of the given width, so the
// result is the wrapped height; the 10000 only has to exceed any real text.
double textHeight(const Style& style, const QFont& font, double width, const QString& text) {
    const QFontMetricsF metrics(font, style.device);
    return metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

double lineHeight(const Style& style, const QFont& font) {
    return QFontMetricsF(font, style.device).height();
}

void drawText(QPainter& painter, const QFont& font, const QColor& color, const QRectF& box,
              int flags, const QString& text) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, flags, text);
}

Row plainRow(double height, std::function<void(QPainter&, double)> paint) {
    Row row;
    row.height = height;
    row.paint = std::move(paint);
    return row;
}

}  // namespace

Style Style::forDevice(QPainter& painter) {
    Style style;
    style.title = font("DejaVu Sans", QFont::SansSerif, 17, true);
    style.heading = font("DejaVu Sans", QFont::SansSerif, 10.5, true);
    style.label = font("DejaVu Sans", QFont::SansSerif, 8.5);
    style.body = font("DejaVu Sans", QFont::SansSerif, 8.5);
    style.table = font("DejaVu Sans", QFont::SansSerif, 7.8);
    style.tableHeader = font("DejaVu Sans", QFont::SansSerif, 7.8, true);
    style.digest = font("DejaVu Sans Mono", QFont::Monospace, 7.8);
    style.footer = font("DejaVu Sans", QFont::SansSerif, 7);
    style.device = painter.device();
    return style;
}

Row titleRow(const Style& style, const QString& title, const QString& right) {
    // The extra 8 points hold the gap below the text: the text box is height - 6 tall, and the
    // rule is drawn 3 points above the row's bottom.
    const double height = lineHeight(style, style.title) + 8;
    return plainRow(height, [=, font = style.title](QPainter& painter, double top) {
        const QRectF box(pageMargin, top, contentWidth, height - 6);
        drawText(painter, font, accent, box, Qt::AlignLeft | Qt::AlignVCenter, title);
        drawText(painter, font, ink, box, Qt::AlignRight | Qt::AlignVCenter, right);
        painter.setPen(QPen(accent, 1.2));
        painter.drawLine(QPointF(pageMargin, top + height - 3),
                         QPointF(pageMargin + contentWidth, top + height - 3));
    });
}

Row fieldRow(const Style& style, const std::vector<std::pair<QString, QString>>& fields) {
    // Every pair gets an equal share of the width. With two pairs, contentWidth 511.28 gives
    // columns of 255.64, so a value wraps within 255.64 - 82 - 6 = 167.64 points.
    const double columnWidth = contentWidth / static_cast<double>(fields.size());
    double height = 0;
    for (const auto& field : fields) {
        height = std::max(
            height, textHeight(style, style.body, columnWidth - fieldLabelWidth - 6, field.second));
    }
    // Covers the 2-point offset at which the text is drawn, plus 2 points below it.
    height += 4;
    return plainRow(
        height, [=, label = style.label, body = style.body](QPainter& painter, double top) {
            double left = pageMargin;
            for (const auto& [name, value] : fields) {
                drawText(painter, label, muted, QRectF(left, top + 2, fieldLabelWidth, height),
                         Qt::AlignLeft | Qt::AlignTop, name);
                drawText(painter, body, ink,
                         QRectF(left + fieldLabelWidth, top + 2, columnWidth - fieldLabelWidth - 6,
                                height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
                left += columnWidth;
            }
        });
}

Row headingRow(const Style& style, const QString& text) {
    const double height = lineHeight(style, style.heading) + 12;
    Row row = plainRow(height, [=, font = style.heading](QPainter& painter, double top) {
        drawText(painter, font, accent, QRectF(pageMargin, top + 8, contentWidth, height - 8),
                 Qt::AlignLeft | Qt::AlignTop, text);
    });
    // flow moves a heading to the next page together with the row after it, so a heading never
    // ends a page on its own.
    row.keepWithNext = true;
    return row;
}

Row textRow(const Style& style, const QString& text) {
    const double height = textHeight(style, style.body, contentWidth, text) + 4;
    return plainRow(height, [=, font = style.body](QPainter& painter, double top) {
        drawText(painter, font, ink, QRectF(pageMargin, top + 2, contentWidth, height),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    });
}

namespace {

Row cellsRow(const Style& style, const QFont& font, const std::vector<QString>& cells,
             const std::vector<double>& widths, const std::vector<Qt::Alignment>& alignments,
             const QColor* fill) {
    double height = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The row takes the height of its tallest wrapped cell. The cells are indexed by i into
        // widths and alignments, so all three vectors must be the same length.
        height = std::max(height, textHeight(style, font, widths[i] - 2 * cellPadding, cells[i]));
    }
    // Adds padding above and below, less one point, because the text is drawn at top + cellPadding
    // - 1.
    height += 2 * cellPadding - 1;
    const QColor background = fill ? *fill : QColor(Qt::transparent);
    return plainRow(height, [=](QPainter& painter, double top) {
        // A transparent background, used for unshaded rows, skips the fill entirely.
        if (background.alpha() > 0) {
            painter.fillRect(QRectF(pageMargin, top, contentWidth, height), background);
        }
        double left = pageMargin;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            drawText(painter, font, ink,
                     QRectF(left + cellPadding, top + cellPadding - 1, widths[i] - 2 * cellPadding,
                            height),
                     static_cast<int>(alignments[i] | Qt::AlignTop) | Qt::TextWordWrap, cells[i]);
            left += widths[i];
        }
    });
}

}  // namespace

Row tableHeaderRow(const Style& style, const std::vector<QString>& headings,
                   const std::vector<double>& widths,
                   const std::vector<Qt::Alignment>& alignments) {
    Row row = cellsRow(style, style.tableHeader, headings, widths, alignments, &headerFill);
    row.keepWithNext = true;
    return row;
}

Row tableRow(const Style& style, const std::vector<QString>& cells,
             const std::vector<double>& widths, const std::vector<Qt::Alignment>& alignments,
             bool shaded) {
    return cellsRow(style, style.table, cells, widths, alignments, shaded ? &shadeFill : nullptr);
}

Row fileRow(const Style& style, const QString& role, const QString& name, const QString& digest) {
    const double line = lineHeight(style, style.body);
    // The row holds two lines, the name in the body font and the digest in the monospace font,
    // plus 7 points of spacing.
    const double height = line + lineHeight(style, style.digest) + 7;
    return plainRow(height, [=, body = style.body, label = style.label, mono = style.digest](
                                QPainter& painter, double top) {
        // The role column is fieldLabelWidth + 80 = 162 points wide, wider than the labels of
        // fieldRow; the name and the digest start after it.
        drawText(painter, label, muted, QRectF(pageMargin, top + 2, fieldLabelWidth + 80, line),
                 Qt::AlignLeft | Qt::AlignTop, role);
        drawText(painter, body, ink,
                 QRectF(pageMargin + fieldLabelWidth + 80, top + 2,
                        contentWidth - fieldLabelWidth - 80, line),
                 Qt::AlignLeft | Qt::AlignTop, name);
        drawText(painter, mono, ink,
                 QRectF(pageMargin + fieldLabelWidth + 80, top + 2 + line,
                        contentWidth - fieldLabelWidth - 80, height - line),
                 Qt::AlignLeft | Qt::AlignTop, QStringLiteral("SHA-256 ") + digest);
    });
}

std::vector<Page> flow(const std::vector<Row>& rows) {
    // The usable height of a page is 841.89 - 84 - 22 = 735.89 points.
    const double available = pageHeight - 2 * pageMargin - footerSpace;
    std::vector<Page> pages(1);
    double top = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A heading goes with the rows it heads, up to the first one that is not kept with it.
        double needed = rows[i].height;
        // The sum extends only while each row is marked keepWithNext. For a heading, then a table
        // heading, then a first table row, all three heights are added; the walk stops at the last
        // row.
        for (std::size_t next = i; rows[next].keepWithNext && next + 1 < rows.size(); ++next) {
            needed += rows[next + 1].height;
        }
        // Because of top > 0, a block taller than a whole page is still placed on the current
        // empty page and runs past its foot, so no page is ever left empty.
        if (top > 0 && top + needed > available) {
            pages.emplace_back();
            top = 0;
            // When a row starts a new page, its repeat rows are placed first and push it down. The
            // first page gets no repeats, and their heights are not part of the fit test above.
            for (const Row& repeated : rows[i].repeat) {
                pages.back().emplace_back(top, repeated);
                top += repeated.height;
            }
        }
        pages.back().emplace_back(top, rows[i]);
        top += rows[i].height;
    }
    return pages;
}

void paintPage(QPainter& painter, const Style& style, const Page& page, const QString& footerLeft,
               const QString& footerRight) {
    for (const auto& [top, row] : page) {
        row.paint(painter, pageMargin + top);
    }
    // The footer rule sits 8 points into the reserved space: 841.89 - 42 - 22 + 8 = 785.89.
    const double footerTop = pageHeight - pageMargin - footerSpace + 8;
    painter.setPen(QPen(rule, 0.6));
    painter.drawLine(QPointF(pageMargin, footerTop), QPointF(pageMargin + contentWidth, footerTop));
    const QRectF box(pageMargin, footerTop + 3, contentWidth, footerSpace - 8);
    // Both footer texts share one box, aligned to opposite edges; long texts could meet in the
    // middle.
    drawText(painter, style.footer, muted, box, Qt::AlignLeft | Qt::AlignTop, footerLeft);
    drawText(painter, style.footer, muted, box, Qt::AlignRight | Qt::AlignTop, footerRight);
}

}  // namespace ferrolink::sheet
