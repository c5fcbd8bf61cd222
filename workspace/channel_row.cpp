/*
 * Describes the channel table's columns and converts between a Channel and the text of each cell.
 * A fixed table gives each column's title, width and placeholder. text() renders a cell, and
 * edited() applies a finished edit to a copy, returning nothing when the edit is refused.
 * accepts() and refusal() build on edited() and text(), and lineName() and cellName() compose
 * names from the same pieces. formatFrequency and parseFrequency pass the locale's decimal point
 * to the model's typed-MHz helpers.
 */
#include "workspace/channel_row.hpp"

#include <array>

#include "model/frequency_text.hpp"

namespace ferrolink {

namespace {

struct ColumnInfo {
    const char* title;
    int width;
    const char* placeholder;
};

// Indexed by Column, so the entries must follow the enum's order.
constexpr std::array<ColumnInfo, ChannelRow::columnCount> columns{{
    {"ID", 64, ""},
    {"NAME", 150, "Name"},
    {"RX MHz", 110, "RX MHz"},
    {"TX MHz", 110, "TX MHz"},
    {"MODE", 70, ""},
    {"RX SIGNAL", 109, "RX signaling"},
    {"TX SIGNAL / DIGITAL", 109, "TX signaling"},
    {"POWER", 75, ""},
    {"SCAN", 32, ""},
}};

QString fromView(std::string_view text) {
    // Sizes the string from the view, since a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Guards every table lookup: an out-of-range column gives an empty string or width 0 instead of
// reading past the array.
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

QStringList ChannelRow::powerEntries() {
    return {fromView(rawValue(PowerLevel::low)), fromView(rawValue(PowerLevel::high))};
}

int ChannelRow::powerEntry(const Channel& channel) {
    // Matches the order of powerEntries(): low is entry 0, and any other level is entry 1.
    return channel.power == PowerLevel::low ? 0 : 1;
}

QString ChannelRow::digitalNote() {
    return QStringLiteral("Model DMR fields preserved");
}

bool ChannelRow::secondary(const Channel& channel, int column) {
    // The RX signalling cell is secondary only for a channel that is not analog, where the note is
    // drawn.
    return column == id || (column == rxSignal && !showsSignalling(channel));
}

bool ChannelRow::showsSignalling(const Channel& channel) {
    return channel.mode == ChannelMode::analog;
}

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
            return fromView(rawValue(channel.mode));
        case rxSignal:
            return showsSignalling(channel) ? QString::fromStdString(channel.rxTone) : QString();
        case txSignal:
            return showsSignalling(channel) ? QString::fromStdString(channel.txTone) : QString();
        case power:
            return fromView(rawValue(channel.power));
        default:
            return {};
    }
}

std::optional<Channel> ChannelRow::edited(const Channel& channel, int column, const QVariant& value,
                                          const QLocale& locale) {
    // Works on a copy, so the caller's channel is unchanged whether the edit is taken or refused.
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
            if (!showsSignalling(channel)) {
                return std::nullopt;
            }
            (column == rxSignal ? result.rxTone : result.txTone) = value.toString().toStdString();
            return result;
        case power:
            // Any index other than 0 becomes High, matching powerEntry().
            result.power = value.toInt() == 0 ? PowerLevel::low : PowerLevel::high;
            return result;
        case scan:
            result.scan = value.toBool();
            return result;
        default:
            return std::nullopt;
    }
}

bool ChannelRow::accepts(const Channel& channel, int column, const QString& typed,
                         const QLocale& locale) {
    // The typed text goes in as a QVariant string, so for text cells this is exactly whether
    // edited() takes it; e.g. "abc" in RX MHz gives false.
    return edited(channel, column, typed, locale).has_value();
}

QString ChannelRow::refusal(const Channel& channel, int column, const QString& typed,
                            const QLocale& locale) {
    // Names the slot key, the column and the value the cell keeps; e.g. "4x" typed into RX MHz of
    // a channel at 464.5 reads "<key> RX MHz kept at 464.5: “4x” is not a number…".
    return QStringLiteral(
               "%1 %2 kept at %3: \u201c%4\u201d is not a number. Type digits with one "
               "decimal point, for example 464.5.")
        .arg(QString::fromStdString(channel.rcdKey()), placeholder(column),
             text(channel, column, locale), typed);
}

QString ChannelRow::lineName(const Channel& channel) {
    const QString key = QString::fromStdString(channel.rcdKey());
    const QString named = QString::fromStdString(channel.name).trimmed();
    // A blank or whitespace-only name gives the key alone.
    return named.isEmpty() ? key : key + QLatin1Char(' ') + named;
}

QString ChannelRow::cellName(const Channel& channel, int column, const QLocale& locale) {
    QString value;
    switch (column) {
        case id:
            value = text(channel, column, locale) + QLatin1Char(' ') +
                    QString::fromStdString(channel.rcdKey());
            break;
        case rxSignal:
        case txSignal:
            value = showsSignalling(channel) ? text(channel, column, locale) : digitalNote();
            break;
        case scan:
            value = channel.scan ? QStringLiteral("on") : QStringLiteral("off");
            break;
        default:
            value = text(channel, column, locale);
    }
    QString named = placeholder(column);
    if (named.isEmpty()) {
        const QString title = ChannelRow::title(column);
        // A column with no placeholder uses its title in sentence case, except ID: "MODE" →
        // "Mode", "SCAN" → "Scan".
        named = column == id ? title : title.left(1) + title.mid(1).toLower();
    }
    // An empty value, such as a nameless Name cell, gives just the column's name.
    return value.isEmpty() ? named : named + QStringLiteral(": ") + value;
}

int ChannelRow::columnOf(PlanIssue::Field field) {
    switch (field) {
        case PlanIssue::Field::rxMHz:
            return rxMHz;
        case PlanIssue::Field::txMHz:
            return txMHz;
        case PlanIssue::Field::name:
            break;
    }
    // name, and any value the switch does not list, maps to the name column.
    return name;
}

QString formatFrequency(double mhz, const QLocale& locale) {
    return QString::fromStdString(typedMHzText(mhz, locale.decimalPoint().toStdString()));
}

std::optional<double> parseFrequency(const QString& text, const QLocale& locale) {
    return parseTypedMHz(text.toStdString(), locale.decimalPoint().toStdString());
}

}  // namespace ferrolink
