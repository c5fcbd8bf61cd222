#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "model/channel.hpp"
#include "model/plan_validation.hpp"

namespace ferrolink {

/// The editor of one channel in the channel table: which cells a line has, what each shows and
/// how a finished edit of a cell changes the channel. A frequency that is not a number is
/// refused; nothing else is validated here (the plan summary shows the plan's issues).
struct ChannelRow {
    enum Column {
        id,
        name,
        rxMHz,
        txMHz,
        mode,
        rxSignal,
        txSignal,
        power,
        scan,
        columnCount,
    };

    /// "ID", "NAME", "RX MHz", "TX MHz", "MODE", "RX SIGNAL", "TX SIGNAL / DIGITAL", "POWER",
    /// "SCAN".
    static QString title(int column);
    /// The cell's width; the two signalling cells share 218. The ID cell is wide enough for the
    /// slot key beside the id.
    static int width(int column);
    /// What an empty text cell shows: "Name", "RX MHz", "TX MHz", "RX signaling", "TX
    /// signaling"; empty for the other cells.
    static QString placeholder(int column);
    /// The entries of the power cell's picker, "Low" and "High": an entry's index is the value
    /// `edited()` takes for the power cell.
    static QStringList powerEntries();
    /// The index of the channel's power among `powerEntries()`.
    static int powerEntry(const Channel& channel);
    /// "Model DMR fields preserved": what a digital channel shows across both signalling cells.
    static QString digitalNote();
    /// The cell is shown in the secondary colour: the id, and the note of a digital channel.
    static bool secondary(const Channel& channel, int column);

    /// An analog channel has its two signalling fields; a digital one the note instead.
    static bool showsSignalling(const Channel& channel);
    /// The id and the mode are shown only; the signalling cells of a digital channel hold the
    /// note; the scan cell is a checkbox, not text.
    static bool editable(const Channel& channel, int column);

    /// The text a cell shows: the id in decimal, frequencies in `locale` with every digit they
    /// hold, "Digital" or "Analog", "Low" or "High"; empty for the scan cell and for the
    /// signalling cells of a digital channel.
    static QString text(const Channel& channel, int column, const QLocale& locale);

    /// The channel after an edit of `column`: a text for the text cells (a frequency as
    /// `parseFrequency` reads it), a PowerLevel index for the power cell, a bool for the scan
    /// cell. Nothing when the cell cannot be edited or a frequency does not read as a number.
    static std::optional<Channel> edited(const Channel& channel, int column, const QVariant& value,
                                         const QLocale& locale);

    /// Whether `typed`, finished in a text cell of `channel`, is taken (see `edited()`).
    static bool accepts(const Channel& channel, int column, const QString& typed,
                        const QLocale& locale);
    /// Why `typed` was not taken into a frequency cell of `channel`, and what the cell keeps.
    static QString refusal(const Channel& channel, int column, const QString& typed,
                           const QLocale& locale);

    /// What a line is called: the slot key and the name, "D3 Depot" (the key alone for a blank
    /// name).
    static QString lineName(const Channel& channel);
    /// What a cell is called: the column's name and what the cell holds, "RX MHz: 464.5".
    static QString cellName(const Channel& channel, int column, const QLocale& locale);

    /// The column of a plan issue's field.
    static int columnOf(PlanIssue::Field field);
};

/// `mhz` in `locale` with every digit it holds, as it would be typed: 433.5 → "433.5", 0 → "0",
/// 461.0375999 → "461.0375999". No group separators.
QString formatFrequency(double mhz, const QLocale& locale);
/// A frequency typed with the point or `locale`'s decimal separator: an optional sign, digits,
/// one separator and nothing else; nothing for any other text.
std::optional<double> parseFrequency(const QString& text, const QLocale& locale);

}  // namespace ferrolink
