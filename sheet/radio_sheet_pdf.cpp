/*
 * Lays out and draws radio sheets into one PDF held in memory. For each RadioSheet, sheetRows
 * builds a top-to-bottom list of rows with the builders of sheet_layout: the radio's fields, a
 * channel table, the changes from the backup before the write, and the files with their digests.
 * flow groups those rows into pages, and paintPage draws each page with a footer naming the
 * sheet's report and a page count. All sheets share one writer and one painter, so every page but
 * the very first starts with newPage. saveRadioSheets finishes the whole document before writing
 * it to disk.
 */
#include "sheet/radio_sheet_pdf.hpp"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

#include "ferrolink_version.hpp"
#include "formats/record_file.hpp"
#include "model/frequency_text.hpp"
#include "sheet/sheet_layout.hpp"

namespace ferrolink::sheet {

namespace {

using records::RadioSheet;

/// The most configuration regions a sheet lists one by one; the rest are counted.
constexpr std::size_t listedRegions = 8;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

/// One column of a table: its heading, its width in points and how its cells are aligned.
struct Column {
    const char* heading;
    double width;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The widths add up to 511 points (30+124+60+60+8+46+60+60+34+29), the same as the change table's
// 30+96+385, so both tables span one width. The empty 8-point column is a gap that channelCells
// leaves blank.
const std::vector<Column> channelColumns = {
    {"Slot", 30},
    {"Name", 124},
    {"RX MHz", 60, Qt::AlignRight},
    {"TX MHz", 60, Qt::AlignRight},
    {"", 8},
    {"Mode", 46},
    {"RX tone", 60},
    {"TX tone", 60},
    {"Power", 34},
    {"Scan", 29},
};

/// A channel's row of the table; a slot whose record the target does not hold says so.
std::vector<QString> channelCells(const Channel& channel, const RadioSheet& sheet) {
    const auto& unreadable = sheet.changes.unreadableAfter;
    // The slot of an unreadable record keeps one cell per column, so its row still fills the
    // table, but only the slot and the note are set.
    if (std::find(unreadable.begin(), unreadable.end(), channel.rcdKey()) != unreadable.end()) {
        std::vector<QString> cells(channelColumns.size());
        cells[0] = qt(channel.rcdKey());
        cells[1] = QStringLiteral("no channel record");
        return cells;
    }
    return {qt(channel.rcdKey()),
            qt(channel.name),
            qt(typedMHzText(channel.rxMHz)),
            qt(typedMHzText(channel.txMHz)),
            QString(),
            qt(std::string(rawValue(channel.mode))),
            qt(channel.rxTone),
            qt(channel.txTone),
            qt(std::string(rawValue(channel.power))),
            channel.scan ? QStringLiteral("yes") : QStringLiteral("no")};
}

/// The changes of one channel as "field old → new", a receive and a transmit change from and to
/// the same values said once ("RX/TX MHz 449.9875 → 464.5").
QStringList changeTexts(const std::vector<const records::FieldChange*>& changes) {
    QStringList texts;
    // said marks transmit changes already folded into an earlier receive change. "RX MHz 449.9875
    // → 464.5" followed by "TX MHz 449.9875 → 464.5" gives one text "RX/TX MHz …". A TX change
    // with other values, or one listed before its RX partner, is said on its own.
    std::vector<bool> said(changes.size(), false);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (said[i]) {
            continue;
        }
        const records::FieldChange& change = *changes[i];
        std::string field = change.field;
        if (field.starts_with("RX ")) {
            const std::string transmit = "TX " + field.substr(3);
            for (std::size_t j = i + 1; j < changes.size(); ++j) {
                if (changes[j]->field == transmit && changes[j]->before == change.before &&
                    changes[j]->after == change.after) {
                    said[j] = true;
                    field = "RX/TX " + field.substr(3);
                }
            }
        }
        texts << qt(field + " " + change.before + " \u2192 " + change.after);
    }
    return texts;
}

/// Each changed channel on one row: its slot, its name and its changes.
std::vector<std::pair<const Channel*, QString>> changedChannels(const RadioSheet& sheet) {
    std::vector<std::pair<const Channel*, QString>> rows;
    // Rows follow the order of sheet.channels: field changes are matched by rcdKey, additions and
    // removals by id, and a channel with none of these is left out. The pointers point into sheet,
    // so the result lives only as long as it does.
    for (const Channel& channel : sheet.channels) {
        std::vector<const records::FieldChange*> fields;
        for (const records::FieldChange& change : sheet.changes.changes) {
            if (change.key == channel.rcdKey()) {
                fields.push_back(&change);
            }
        }
        QStringList changes = changeTexts(fields);
        for (const Channel& added : sheet.changes.added) {
            if (added.id == channel.id) {
                changes << QStringLiteral("added");
            }
        }
        for (const Channel& removed : sheet.changes.removed) {
            if (removed.id == channel.id) {
                changes << QStringLiteral("removed");
            }
        }
        if (!changes.isEmpty()) {
            rows.emplace_back(&channel, changes.join(QStringLiteral(";  ")));
        }
    }
    return rows;
}

/// A count with its thousands grouped, as the program writes 130,000.
QString count(std::size_t value) {
    QString digits = QString::number(value);
    // Commas are inserted from the right so the earlier positions stay valid: 1234567 becomes
    // "1234,567" and then "1,234,567"; 999 or fewer digits get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char(','));
    }
    return digits;
}

QString regionsText(const records::RadioDiff& diff) {
    QStringList listed;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < diff.configuration.size(); ++i) {
        const records::ConfigurationRegion& region = diff.configuration[i];
        bytes += region.size();
        // Every region counts toward the total, but only the first eight are named: with ten
        // regions, eight are listed, then "and 2 more regions", and the byte total covers all ten.
        if (i < listedRegions) {
            listed << qt(records::regionText(region)) + QStringLiteral(" (") +
                          count(region.size()) +
                          (region.size() == 1 ? QStringLiteral(" byte)")
                                              : QStringLiteral(" bytes)"));
        }
    }
    QString text = QStringLiteral("Configuration: ") + listed.join(QStringLiteral(", "));
    if (diff.configuration.size() > listedRegions) {
        text += QStringLiteral(" and %1 more regions")
                    .arg(count(diff.configuration.size() - listedRegions));
    }
    return text + QStringLiteral("; %1 bytes in all.").arg(count(bytes));
}

/// The rows of one radio's sheet, top to bottom.
std::vector<Row> sheetRows(const RadioSheet& sheet, const Style& style) {
    std::vector<Row> rows;
    rows.push_back(
        titleRow(style, QStringLiteral("Radio sheet"), qt(std::string(rawValue(sheet.model)))));
    rows.push_back(fieldRow(style, {{QStringLiteral("Identity"), qt(sheet.identity)}}));
    // A sheet with no write time says "not recorded" rather than showing an empty field.
    const QString written =
        sheet.written ? qt(records::sheetTime(*sheet.written)) : QStringLiteral("not recorded");
    rows.push_back(
        fieldRow(style, {{QStringLiteral("Model"), qt(std::string(rawValue(sheet.model)))},
                         {QStringLiteral("Written"), written}}));
    rows.push_back(
        fieldRow(style, {{QStringLiteral("Serial number"), qt(sheet.serial)},
                         {QStringLiteral("Verified"), qt(records::sheetTime(sheet.verified))}}));
    rows.push_back(fieldRow(
        style, {{QStringLiteral("Firmware"),
                 sheet.firmware.empty() ? QStringLiteral("not named") : qt(sheet.firmware)},
                {QStringLiteral("Verification"),
                 qt(sheet.result) + QStringLiteral(": %1 channels read back, %2 blocks written")
                                        .arg(sheet.verifiedChannels)
                                        .arg(sheet.acknowledgedBlocks)}}));

    rows.push_back(headingRow(style, QStringLiteral("Channels as written")));
    std::vector<QString> headings;
    std::vector<double> widths;
    std::vector<Qt::Alignment> alignments;
    for (const Column& column : channelColumns) {
        headings.push_back(QString::fromUtf8(column.heading));
        widths.push_back(column.width);
        alignments.push_back(column.alignment);
    }
    // The header is built once: it is drawn here and also copied into each row's repeat, along
    // with a "(continued)" heading, to stand above that row when it opens a new page.
    const Row channelHeader = tableHeaderRow(style, headings, widths, alignments);
    rows.push_back(channelHeader);
    for (const Channel& channel : sheet.channels) {
        Row row =
            tableRow(style, channelCells(channel, sheet), widths, alignments, channel.id % 2 == 0);
        row.repeat = {headingRow(style, QStringLiteral("Channels as written (continued)")),
                      channelHeader};
        rows.push_back(std::move(row));
    }

    rows.push_back(headingRow(style, QStringLiteral("Changes from the backup before the write")));
    rows.push_back(textRow(style, qt(records::summaryLine(sheet.changes)) + QStringLiteral(".")));
    // The line about unreadable channel records is added only when unreadableLine returns text.
    if (const std::string unreadable = records::unreadableLine(
            sheet.changes, "the backup before the write", "the target as written");
        !unreadable.empty()) {
        rows.push_back(textRow(style, qt(unreadable) + QStringLiteral(".")));
    }
    const std::vector<double> changeWidths{30, 96, 385};
    const std::vector<Qt::Alignment> changeAlignments{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
    const auto changed = changedChannels(sheet);
    // The change table and its header appear only when at least one channel changed; configuration
    // regions get their own line below.
    if (!changed.empty()) {
        const Row changeHeader = tableHeaderRow(
            style, {QStringLiteral("Slot"), QStringLiteral("Name"), QStringLiteral("Changed")},
            changeWidths, changeAlignments);
        rows.push_back(changeHeader);
        bool shaded = false;
        for (const auto& [channel, changes] : changed) {
            Row row = tableRow(style, {qt(channel->rcdKey()), qt(channel->name), changes},
                               changeWidths, changeAlignments, shaded = !shaded);
            row.repeat = {headingRow(style, QStringLiteral("Changes (continued)")), changeHeader};
            rows.push_back(std::move(row));
        }
    }
    if (!sheet.changes.configuration.empty()) {
        rows.push_back(textRow(style, regionsText(sheet.changes)));
    }

    rows.push_back(headingRow(style, QStringLiteral("Files")));
    for (const records::SheetFile& file : sheet.files) {
        rows.push_back(
            fileRow(style, qt(file.role), qt(file.path.filename().string()), qt(file.sha256)));
    }
    return rows;
}

}  // namespace

std::string radioSheetsPdf(const std::vector<RadioSheet>& sheets) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter before the writer, which ends painting and
        // completes the PDF before the buffer's bytes are read below.
        QPdfWriter writer(&buffer);
        writer.setResolution(pointsPerInch);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setCreator(QStringLiteral("Ferrolink %1").arg(QString::fromUtf8(ferrolinkVersion)));
        // A single sheet names its radio's serial number in the title; several sheets share a
        // general one.
        writer.setTitle(sheets.size() == 1
                            ? QStringLiteral("Radio sheet %1").arg(qt(sheets.front().serial))
                            : QStringLiteral("Radio sheets"));
        QPainter painter(&writer);
        const Style style = Style::forDevice(painter);
        const QString footer =
            QStringLiteral("Ferrolink %1").arg(QString::fromUtf8(ferrolinkVersion));
        // newPage is called only between pages, so the document does not open with a blank page;
        // the count "Page n of m" restarts with each sheet.
        bool first = true;
        for (const RadioSheet& sheet : sheets) {
            const std::vector<Row> rows = sheetRows(sheet, style);
            const auto pages = flow(rows);
            for (std::size_t page = 0; page < pages.size(); ++page) {
                if (!first) {
                    writer.newPage();
                }
                first = false;
                paintPage(
                    painter, style, pages[page],
                    footer + QStringLiteral(" \u00b7 ") + qt(sheet.report.filename().string()),
                    QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size()));
            }
        }
    }
    const QByteArray bytes = buffer.data();
    // The size is passed explicitly because PDF bytes may contain zeros that would cut a C-string
    // copy short.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void saveRadioSheets(const std::vector<RadioSheet>& sheets, const std::filesystem::path& path) {
    // The whole PDF is made before writeFileAtomically is called, so a failure while drawing
    // writes nothing to path.
    writeFileAtomically(path, radioSheetsPdf(sheets));
}

}  // namespace ferrolink::sheet
