/*
 * Keeps the channel table's column facts in one table indexed by column number, and turns a
 * Channel into cell text and back. `text` and `edited` switch on the same column constants.
 * `edited` copies the channel, changes one field, and returns nullopt when the column cannot be
 * edited or the value does not parse. `formatFrequency` and `parseFrequency` convert MHz values
 * according to the locale.
 */
#include "ui/channel_row.hpp"

#include <array>
#include <cmath>

namespace ferrolink {

namespace {

struct ColumnInfo {
    const char* title;
    int width;
    const char* placeholder;
};

// Entries follow the order of ChannelRow's column constants. An empty placeholder marks a column
// with no text field: ID, MODE, POWER and SCAN.
constexpr std::array<ColumnInfo, ChannelRow::columnCount> columns{{
    {"ID", 34, ""},
    {"NAME", 150, "Name"},
    {"RX MHz", 110, "RX MHz"},
    {"TX MHz", 110, "TX MHz"},
    {"MODE", 70, ""},
    {"RX SIGNAL", 109, "RX signaling"},
    {"TX SIGNAL / DIGITAL", 109, "TX signaling"},
    {"POWER", 75, ""},
    {"SCAN", 32, ""},
}};

// An out-of-range column gives an empty title, a width of 0 and an empty placeholder.
bool valid(int column) {
    return column >= 0 && column < ChannelRow::columnCount;
}

}  // namespace

QString ChannelRow::title(int column) {
    return valid(column) ? QString::fromLatin1(columns[column].title) : QString();
}

int ChannelRow::width(int column) {
    return valid(column) ? columns[column].width : 0;
}

QString ChannelRow::placeholder(int column) {
    return valid(column) ? QString::fromLatin1(columns[column].placeholder) : QString();
}

QString ChannelRow::digitalNote() {
    return QStringLiteral("Model DMR fields preserved");
}

bool ChannelRow::showsSignalling(const Channel& channel) {
    return channel.mode == ChannelMode::analog;
}

// Scan is not editable here even though `edited` handles it; its checkbox is toggled directly
// instead.
bool ChannelRow::editable(const Channel& channel, int column) {
    switch (column) {
        case name:
        case rxMHz:
        case txMHz:
        case power:
            return true;
        case rxSignal:
        case txSignal:
            return showsSignalling(channel);
        default:
            return false;
    }
}

QString ChannelRow::text(const Channel& channel, int column, const QLocale& locale) {
    switch (column) {
        case id:
            return QString::number(channel.id);
        case name:
            return QString::fromStdString(channel.name);
        case rxMHz:
            return formatFrequency(channel.rxMHz, locale);
        case txMHz:
            return formatFrequency(channel.txMHz, locale);
        case mode:
            return channel.mode == ChannelMode::digital ? QStringLiteral("Digital")
                                                        : QStringLiteral("Analog");
        case rxSignal:
            // A digital channel shows empty signalling cells.
            return showsSignalling(channel) ? QString::fromStdString(channel.rxTone) : QString();
        case txSignal:
            return showsSignalling(channel) ? QString::fromStdString(channel.txTone) : QString();
        case power:
            // Any power other than low reads High.
            return channel.power == PowerLevel::low ? QStringLiteral("Low")
                                                    : QStringLiteral("High");
        default:
            return {};
    }
}

std::optional<Channel> ChannelRow::edited(const Channel& channel, int column, const QVariant& value,
                                          const QLocale& locale) {
    // Works on a copy; the channel passed in is never changed.
    Channel result = channel;
    switch (column) {
        case name:
            result.name = value.toString().toStdString();
            return result;
        case rxMHz:
        case txMHz: {
            const auto mhz = parseFrequency(value.toString(), locale);
            if (!mhz) {
                return std::nullopt;
            }
            (column == rxMHz ? result.rxMHz : result.txMHz) = *mhz;
            return result;
        }
        case rxSignal:
        case txSignal:
            // Signalling cannot be set on a channel that is not analog.
            if (!showsSignalling(channel)) {
                return std::nullopt;
            }
            (column == rxSignal ? result.rxTone : result.txTone) = value.toString().toStdString();
            return result;
        case power:
            // 0 means low and any other number means high, matching the picker's entry index.
            result.power = value.toInt() == 0 ? PowerLevel::low : PowerLevel::high;
            return result;
        case scan:
            result.scan = value.toBool();
            return result;
        default:
            return std::nullopt;
    }
}

QString formatFrequency(double mhz, const QLocale& locale) {
    // Formatted to 5 decimals, then trailing zeros are trimmed. In the C locale, 146.52 gives
    // "146.52000", which becomes "146.52", and 146 gives "146.00000", which becomes "146".
    QString text = locale.toString(mhz, 'f', 5);
    const QString decimal = locale.decimalPoint();
    const qsizetype point = text.lastIndexOf(decimal);
    if (point < 0) {
        return text;
    }
    qsizetype end = text.size();
    // Compared with the first character of the locale's zero digit.
    while (end > point + decimal.size() && text[end - 1] == locale.zeroDigit()[0]) {
        --end;
    }
    // When every decimal is zero, the decimal point is dropped too.
    if (end == point + decimal.size()) {
        end = point;
    }
    return text.left(end);
}

std::optional<double> parseFrequency(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Text the locale rejects is tried again in the C locale, so a dot always works as the decimal
    // point. Empty text fails both.
    double value = locale.toDouble(trimmed, &ok);
    if (!ok) {
        value = QLocale::c().toDouble(trimmed, &ok);
    }
    // NaN and infinity are refused even when they parse.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace ferrolink
