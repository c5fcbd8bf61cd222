/*
 * Formats a fleet ledger for people and for scripts: an aligned terminal table ending with the
 * findings and the summary, one JSON object per radio and per problem, CSV rows for spreadsheets,
 * and the progress line of a digest check. Widths are counted in UTF-8 characters, so columns line
 * up when a text holds multibyte characters. The table, the findings and the CSV pass texts taken
 * from the files through printable, so stored control bytes reach the terminal as "?". ledgerTable
 * ends with ledgerFindings, which the CSV path prints on its own to standard error.
 */
#include "cli/records_output.hpp"

#include <algorithm>
#include <array>

#include "cli/text_wrap.hpp"
#include "formats/time_text.hpp"
#include "records/ledger_rows.hpp"
#include "records/radio_status.hpp"

namespace ferrolink::cli {

namespace {

using records::FleetLedger;
using records::LedgerRow;

/// `text` with every control character (C0, DEL, and the C1 range as UTF-8) as "?".
std::string printable(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C0 controls such as tab, line feed and escape, and DEL, each become one "?".
        if (c < 0x20 || c == 0x7F) {
            shown += '?';
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // Bytes 0xC2 0x80 through 0xC2 0x9F are the UTF-8 form of the C1 controls. Both bytes
            // become a single "?", and ++i skips the second. Every other byte passes through
            // unchanged.
            shown += '?';
            ++i;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

/// Columns a text takes: its UTF-8 characters.
std::size_t columns(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
    // as one column.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width) {
    // std::min keeps the subtraction from wrapping when the text is already wider than width, in
    // which case no blanks are added.
    return text + std::string(width - std::min(width, columns(text)), ' ');
}

std::string withThousands(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Commas go in from the right end leftward, so each insert leaves the positions still to come
    // unchanged. "1234567" gets a comma at 4 ("1234,567"), then at 1 ("1,234,567"). Three digits
    // or fewer get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string optionalLocalSeconds(const std::optional<WallTime>& time) {
    // A missing time becomes an empty CSV field.
    return time ? localDateTime(*time) : std::string();
}

nlohmann::json optionalDate(const std::optional<WallTime>& time) {
    // A missing time becomes JSON null, so the key is still present.
    return time ? nlohmann::json(iso8601UTC(*time)) : nlohmann::json(nullptr);
}

std::string_view eventName(records::RecordEventKind kind) {
    switch (kind) {
        case records::RecordEventKind::read:
            return "read";
        case records::RecordEventKind::write:
            return "write";
        case records::RecordEventKind::verification:
            return "verification";
    }
    // Reached only for a value outside the listed enumerators, and it gives an empty name.
    return {};
}

/// One CSV field: control characters replaced as in the table, so that a record cannot drive the
/// terminal the CSV is shown on; quoted when it holds a comma or a quote; a leading apostrophe
/// when a spreadsheet would otherwise run it as a formula.
std::string csvField(const std::string& field) {
    std::string text = printable(field);
    // A field starting with = + - @ tab or CR gets an apostrophe first, so "-5" is written as
    // "'-5".
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos) {
        text.insert(0, "'");
    }
    // A field with no comma, quote, CR or LF is written bare.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    // Each quote is doubled inside the quoted field, so a"b becomes "a""b".
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

std::string ledgerTable(const FleetLedger& ledger, std::size_t width) {
    // Serial, firmware and report go through printable. The other cells are used as ledgerRows
    // gives them.
    const std::vector<LedgerRow> rows = records::ledgerRows(ledger);
    static constexpr std::array<const char*, 7> headers{
        "SERIAL", "MODEL", "FIRMWARE", "LAST READ", "LAST WRITE", "VERIFIED", "REPORT"};
    std::vector<std::array<std::string, 7>> cells;
    for (const LedgerRow& row : rows) {
        cells.push_back({printable(row.serial), row.model, printable(row.firmware), row.lastRead,
                         row.lastWrite, row.verification, printable(row.report)});
    }
    // Each column is as wide as the widest of its header and its cells, counted in characters.
    std::array<std::size_t, 7> widths{};
    for (std::size_t c = 0; c < headers.size(); ++c) {
        widths[c] = columns(headers[c]);
        for (const auto& row : cells) {
            widths[c] = std::max(widths[c], columns(row[c]));
        }
    }
    // The widths of the first six columns, without the report.
    std::size_t columnsBeforeReport = 0;
    for (std::size_t c = 0; c + 1 < headers.size(); ++c) {
        columnsBeforeReport += widths[c];
    }
    // Two blanks between columns, one where two would take the row past the terminal's width.
    const std::size_t gap = columnsBeforeReport + 2 * (headers.size() - 2) <= width ? 2 : 1;
    const std::size_t beforeReport = columnsBeforeReport + gap * (headers.size() - 1);
    // The report stays on the row only if the whole row fits. With 82 columns before the report, a
    // report 20 wide and an 80-column terminal, it moves to its own "report" line under the row.
    const bool reportInRow = beforeReport + widths[6] <= width;
    // Follow-on lines start where the second column starts.
    const std::string indent(widths[0] + gap, ' ');

    // Each of the first six cells is padded to its width plus the gap. When the report is left off
    // the row, its cell is not used here.
    const auto line = [&](const std::array<std::string, 7>& texts) {
        std::string text;
        for (std::size_t c = 0; c + 1 < texts.size(); ++c) {
            text += padded(texts[c], widths[c] + gap);
        }
        if (reportInRow) {
            text += texts[6];
        }
        // Trailing blanks are removed. On a line made only of blanks, npos + 1 wraps to 0 and the
        // whole line is erased, leaving just the line feed.
        text.erase(text.find_last_not_of(' ') + 1);
        return text + '\n';
    };
    std::array<std::string, 7> header;
    std::copy(headers.begin(), headers.end(), header.begin());
    std::string table = line(header);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        table += line(cells[r]);
        // A restore has no column of its own: it is said under the row, with the backup it wrote
        // back, so it stands out from the company writes.
        if (rows[r].status.lastWriteKind == WriteKind::restore) {
            table += indent + "restored from " +
                     (rows[r].restoredBackup.empty() ? std::string("a backup")
                                                     : printable(rows[r].restoredBackup)) +
                     '\n';
        }
        // The "report" line appears only when the report did not fit on the row and the radio has
        // one.
        if (!reportInRow && !cells[r][6].empty()) {
            table += indent + "report " + cells[r][6] + '\n';
        }
    }
    return table + ledgerFindings(ledger);
}

std::string ledgerFindings(const FleetLedger& ledger) {
    std::string text;
    // The blank line and the problem lines appear only when there are problems. The summary after
    // them is always written.
    if (!ledger.problems.empty()) {
        text += "\n";
        for (const records::LedgerProblem& problem : ledger.problems) {
            if (problem.kind == records::LedgerProblemKind::digestMismatch) {
                // The digests each on a line of their own, one above the other.
                text +=
                    wrapped(printable(problem.file.string()) + ": SHA-256 differs from its record",
                            79, 4) +
                    "    recorded " + problem.recordedDigest + "\n    actual   " +
                    problem.actualDigest + "\n";
            } else {
                text += wrapped(printable(records::describe(problem)), 79, 4);
            }
        }
    }
    return text + "\n" + wrapped(printable(records::summaryLine(records::summarize(ledger))));
}

// Keys whose value can be missing are written as null rather than left out, so every radio object
// has the same keys.
std::vector<nlohmann::json> ledgerJSON(const FleetLedger& ledger) {
    std::vector<nlohmann::json> objects;
    for (const records::RadioHistory& radio : ledger.radios) {
        const records::RadioStatus status = records::statusOf(radio);
        nlohmann::json events = nlohmann::json::array();
        for (const records::RecordEvent& event : radio.events) {
            nlohmann::json object = {{"kind", eventName(event.kind)},
                                     {"time", iso8601UTC(event.time)},
                                     {"record", event.record.string()},
                                     {"image", event.image.string()},
                                     {"sha256", event.imageDigest}};
            // Only write and verification events carry write_kind. A read has none.
            if (event.kind != records::RecordEventKind::read) {
                object["write_kind"] = records::writeKindName(event.writeKind);
            }
            if (!event.restoredBackup.empty()) {
                object["restored_backup"] = event.restoredBackup;
            }
            events.push_back(std::move(object));
        }
        objects.push_back({
            {"serial", radio.serial},
            {"model", std::string(rawValue(radio.model))},
            {"firmware", radio.firmware},
            {"radio_identity", radio.identity},
            {"radio_identity_sha256", radio.identityDigest.empty()
                                          ? nlohmann::json(nullptr)
                                          : nlohmann::json(radio.identityDigest)},
            {"verification", records::stateName(status.state)},
            {"last_read", optionalDate(status.lastRead)},
            {"last_write", optionalDate(status.lastWrite)},
            {"last_write_kind", status.lastWriteKind
                                    ? nlohmann::json(records::writeKindName(*status.lastWriteKind))
                                    : nlohmann::json(nullptr)},
            {"restored_backup", status.restoredBackup.empty()
                                    ? nlohmann::json(nullptr)
                                    : nlohmann::json(status.restoredBackup)},
            {"verified_at", optionalDate(status.verifiedAt)},
            {"report", status.report.empty() ? nlohmann::json(nullptr)
                                             : nlohmann::json(status.report.string())},
            {"records", std::move(events)},
        });
    }
    // Problems follow all the radios. Only a digest mismatch adds the recorded and actual digests.
    for (const records::LedgerProblem& problem : ledger.problems) {
        nlohmann::json object = {{"problem", records::kindName(problem.kind)},
                                 {"file", problem.file.string()},
                                 {"detail", records::describe(problem)}};
        if (problem.kind == records::LedgerProblemKind::digestMismatch) {
            object["recorded_sha256"] = problem.recordedDigest;
            object["actual_sha256"] = problem.actualDigest;
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

std::string ledgerCSV(const FleetLedger& ledger) {
    // The header names the eleven fields in the same order as the fields array below, and every
    // line ends with CRLF.
    std::string csv =
        "serial,model,firmware,last_read,last_write,verification,verified_at,report,"
        "radio_identity,last_write_kind,restored_backup\r\n";
    for (const records::RadioHistory& radio : ledger.radios) {
        const records::RadioStatus status = records::statusOf(radio);
        const std::string fields[] = {
            radio.serial,
            std::string(rawValue(radio.model)),
            radio.firmware,
            optionalLocalSeconds(status.lastRead),
            optionalLocalSeconds(status.lastWrite),
            std::string(records::stateName(status.state)),
            optionalLocalSeconds(status.verifiedAt),
            status.report.string(),
            radio.identity,
            status.lastWriteKind ? std::string(records::writeKindName(*status.lastWriteKind))
                                 : std::string(),
            status.restoredBackup,
        };
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            // The comma goes before every field except the first.
            csv += (i == 0 ? "" : ",") + csvField(fields[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

std::string checkProgressLine(const records::CheckProgress& progress) {
    // Tenths of a megabyte below 100 MB, whole megabytes above; the same for done and total.
    const bool tenths = progress.bytesTotal < 100'000'000;
    const auto megabytes = [tenths](std::uint64_t bytes) {
        if (!tenths) {
            return withThousands(bytes / 1'000'000);
        }
        const std::uint64_t value = bytes / 100'000;
        return std::to_string(value / 10) + "." + std::to_string(value % 10);
    };
    return "Checking digests: " + withThousands(progress.filesDone) + " of " +
           withThousands(progress.filesTotal) + " files, " + megabytes(progress.bytesDone) +
           " of " + megabytes(progress.bytesTotal) + " MB\u2026";
}

}  // namespace ferrolink::cli
