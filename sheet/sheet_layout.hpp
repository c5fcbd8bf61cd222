#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

namespace ferrolink::sheet {

/// Pages are laid out in points: the PDF writer is set to 72 dots per inch.
inline constexpr int pointsPerInch = 72;
inline constexpr double pageWidth = 595.28;   // A4, 210 mm
inline constexpr double pageHeight = 841.89;  // A4, 297 mm
inline constexpr double pageMargin = 42;      // about 15 mm
inline constexpr double contentWidth = pageWidth - 2 * pageMargin;

/// The fonts of a sheet, and the device their sizes are measured on.
struct Style {
    QFont title;
    QFont heading;
    QFont label;
    QFont body;
    QFont table;
    QFont tableHeader;
    QFont digest;
    QFont footer;
    QPaintDevice* device = nullptr;

    static Style forDevice(QPainter& painter);
};

/// One row of a page, as tall as it says; painted with its top at `top`.
struct Row {
    double height = 0;
    std::function<void(QPainter& painter, double top)> paint;
    /// Not left alone at the foot of a page: goes to the next page with the row after it.
    bool keepWithNext = false;
    /// Painted first when this row starts a page: a table's heading and column headings.
    std::vector<Row> repeat;
};

/// "Radio sheet" on the left, the model on the right, a rule below.
Row titleRow(const Style& style, const QString& title, const QString& right);
/// One or two label and value pairs across the page.
Row fieldRow(const Style& style, const std::vector<std::pair<QString, QString>>& fields);
Row headingRow(const Style& style, const QString& text);
/// Text wrapped to the page's width.
Row textRow(const Style& style, const QString& text);
Row tableHeaderRow(const Style& style, const std::vector<QString>& headings,
                   const std::vector<double>& widths, const std::vector<Qt::Alignment>& alignments);
/// Cells wrapped within their columns; the row is as tall as its tallest cell.
Row tableRow(const Style& style, const std::vector<QString>& cells,
             const std::vector<double>& widths, const std::vector<Qt::Alignment>& alignments,
             bool shaded);
/// A file's role and name, and its SHA-256 below in a fixed-width font.
Row fileRow(const Style& style, const QString& role, const QString& name, const QString& digest);

/// The rows of one page, each with its top.
using Page = std::vector<std::pair<double, Row>>;

/// Flows `rows` onto as many pages as they need, top to bottom.
std::vector<Page> flow(const std::vector<Row>& rows);

/// Paints `page` with its footer: `footerLeft` and `footerRight` below a rule.
void paintPage(QPainter& painter, const Style& style, const Page& page, const QString& footerLeft,
               const QString& footerRight);

}  // namespace ferrolink::sheet
