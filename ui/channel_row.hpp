#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

#include "model/channel.hpp"

namespace ferrolink {

/// The editor of one channel in the channel table: which cells a line has, what each shows and
/// how an edit in a cell changes the channel. Edits apply as they are typed; nothing is
/// validated here (the plan summary shows the plan's issues).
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
    /// The cell's width; the two signalling cells share 218.
    static int width(int column);
    /// What an empty text cell shows: "Name", "RX MHz", "TX MHz", "RX signaling", "TX
    /// signaling"; empty for the other cells.
    static QString placeholder(int column);
    /// "Model DMR fields preserved": what a digital channel shows across both signalling cells.
    static QString digitalNote();

    /// An analog channel has its two signalling fields; a digital one the note instead.
    static bool showsSignalling(const Channel& channel);
    /// The id and the mode are shown only; the signalling cells of a digital channel hold the
    /// note; the scan cell is a checkbox, not text.
    static bool editable(const Channel& channel, int column);

    /// The text a cell shows: the id in decimal, frequencies in `locale` with 0 to 5 fraction
    /// digits, "Digital" or "Analog", "Low" or "High"; empty for the scan cell and for the
    /// signalling cells of a digital channel.
    static QString text(const Channel& channel, int column, const QLocale& locale);

    /// The channel after an edit of `column`: a text for the text cells (a frequency in `locale`
    /// or in the C locale), a PowerLevel index for the power cell, a bool for the scan cell.
    /// Nothing when the cell cannot be edited or a frequency does not read as a number.
    static std::optional<Channel> edited(const Channel& channel, int column, const QVariant& value,
                                         const QLocale& locale);
};

/// `mhz` in `locale` with 0 to 5 fraction digits: 433.5 → "433.5", 0 → "0".
QString formatFrequency(double mhz, const QLocale& locale);
/// A frequency typed in `locale`, or failing that in the C locale; nothing if neither reads it.
std::optional<double> parseFrequency(const QString& text, const QLocale& locale);

}  // namespace ferrolink
