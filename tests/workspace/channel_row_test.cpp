/*
 * Checks the channel table's cell logic against Qt locales. Table-driven suites pin how a
 * frequency in MHz is written and read back. Plain tests pin each column's text, whether a cell
 * can be edited or is secondary, how an edit changes a Channel, and the column titles and widths.
 * Each parameter row carries a name that serves both as the generated test suffix and as what
 * PrintTo shows, so a failure names its row.
 */
#include "workspace/channel_row.hpp"

#include <gtest/gtest.h>

namespace ferrolink {
namespace {

// Locales by name: QLocale objects must not outlive the application in static storage.
constexpr const char* us = "en_US";
// Kept as names so each test builds its own QLocale while the application runs.
constexpr const char* de = "de_DE";

struct FrequencyText {
    const char* name;
    double mhz;
    const char* locale;
    const char* text;
};

// Printing only the name keeps failure output short and matches the generated test name.
void PrintTo(const FrequencyText& value, std::ostream* out) {
    *out << value.name;
}

class FrequencyFormatTest : public testing::TestWithParam<FrequencyText> {};

// The name generator returns each row's name, so every name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, FrequencyFormatTest,
    testing::Values(FrequencyText{"Zero", 0.0, us, "0"}, FrequencyText{"Whole", 446.0, us, "446"},
                    FrequencyText{"OneDigit", 433.5, us, "433.5"},
                    FrequencyText{"FiveDigits", 446.00625, us, "446.00625"},
                    FrequencyText{"EveryDigit", 433.1234567, us, "433.1234567"},
                    FrequencyText{"NoGroupSeparator", 1234.5, us, "1234.5"},
                    FrequencyText{"CommaLocale", 433.5, de, "433,5"},
                    FrequencyText{"Negative", -1.25, us, "-1.25"}),
    [](const auto& info) { return std::string(info.param.name); });

// Formatting keeps every digit given, so 433.1234567 is not rounded. It uses no group separator
// (1234.5, not 1,234.5) and takes the decimal separator from the locale.
TEST_P(FrequencyFormatTest, EveryDigitTheValueHoldsInTheLocale) {
    EXPECT_EQ(formatFrequency(GetParam().mhz, QLocale(GetParam().locale)),
              QString::fromUtf8(GetParam().text));
}

struct FrequencyInput {
    const char* name;
    const char* typed;
    const char* locale;
    // std::nullopt means the typed text must be refused.
    std::optional<double> mhz;
};

void PrintTo(const FrequencyInput& value, std::ostream* out) {
    *out << value.name;
}

class FrequencyParseTest : public testing::TestWithParam<FrequencyInput> {};

INSTANTIATE_TEST_SUITE_P(Inputs, FrequencyParseTest,
                         testing::Values(FrequencyInput{"Plain", "433.5", us, 433.5},
                                         FrequencyInput{"Spaces", " 446.1 ", us, 446.1},
                                         FrequencyInput{"CommaLocale", "433,5", de, 433.5},
                                         FrequencyInput{"PointInCommaLocale", "433.5", de, 433.5},
                                         FrequencyInput{"CommaInPointLocale", "433,5", us,
                                                        std::nullopt},
                                         FrequencyInput{"LetterO", "464.5O25", us, std::nullopt},
                                         FrequencyInput{"TrailingPoint", "433.", us, 433.0},
                                         FrequencyInput{"Empty", "", us, std::nullopt},
                                         FrequencyInput{"Letters", "abc", us, std::nullopt},
                                         FrequencyInput{"Infinite", "inf", us, std::nullopt},
                                         FrequencyInput{"NotANumber", "nan", us, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// A point is read even in a comma locale, and "433." reads as 433.0. A comma in a point locale is
// refused, as are a letter O in place of a zero, inf, nan and empty text.
TEST_P(FrequencyParseTest, ReadsThePointOrTheLocaleSeparator) {
    EXPECT_EQ(parseFrequency(QString::fromUtf8(GetParam().typed), QLocale(GetParam().locale)),
              GetParam().mhz);
}

TEST(ChannelRow, CellsOfADigitalAndAnAnalogChannel) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // From the expectations below, blank(3) is a digital channel named "CH D3" at High power, and
    // blank(20) is analog.
    Channel digital = Channel::blank(3);
    digital.rxMHz = 446.00625;
    Channel analog = Channel::blank(20);
    analog.rxTone = "67.0";
    analog.txTone = "D023N";
    analog.power = PowerLevel::low;

    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::id, english), "3");
    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::name, english), "CH D3");
    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::rxMHz, english), "446.00625");
    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::mode, english), "Digital");
    // A digital channel shows no receive signal, and none of its signal, mode or id cells can be
    // edited.
    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::rxSignal, english), "");
    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::power, english), "High");
    EXPECT_FALSE(ChannelRow::editable(digital, ChannelRow::rxSignal));
    EXPECT_FALSE(ChannelRow::editable(digital, ChannelRow::mode));
    EXPECT_FALSE(ChannelRow::editable(digital, ChannelRow::id));

    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::mode, english), "Analog");
    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::rxSignal, english), "67.0");
    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::txSignal, english), "D023N");
    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::power, english), "Low");
    EXPECT_TRUE(ChannelRow::editable(analog, ChannelRow::txSignal));

    // The id and a digital channel's note are secondary; an analog channel's tones are not.
    EXPECT_TRUE(ChannelRow::secondary(digital, ChannelRow::id));
    EXPECT_TRUE(ChannelRow::secondary(digital, ChannelRow::rxSignal));
    EXPECT_FALSE(ChannelRow::secondary(analog, ChannelRow::rxSignal));
    EXPECT_FALSE(ChannelRow::secondary(digital, ChannelRow::name));
    // The power picker's entry is the one that edits the channel back to its power.
    for (const Channel& channel : {digital, analog}) {
        EXPECT_EQ(ChannelRow::powerEntries().at(ChannelRow::powerEntry(channel)),
                  ChannelRow::text(channel, ChannelRow::power, english));
        EXPECT_EQ(ChannelRow::edited(channel, ChannelRow::power, ChannelRow::powerEntry(channel),
                                     english),
                  channel);
    }
}

TEST(ChannelRow, EditsChangeOnlyTheirField) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const Channel analog = Channel::blank(17);
    // Copies the channel, applies the single expected change and compares the copy with the edit.
    // The column is streamed so a failure names it.
    auto expectOnly = [&](int column, const QVariant& value, auto change) {
        Channel expected = analog;
        change(expected);
        EXPECT_EQ(ChannelRow::edited(analog, column, value, english), expected) << column;
    };
    expectOnly(ChannelRow::name, QStringLiteral("Depot"), [](Channel& c) { c.name = "Depot"; });
    expectOnly(ChannelRow::rxMHz, QStringLiteral("433.5"), [](Channel& c) { c.rxMHz = 433.5; });
    expectOnly(ChannelRow::txMHz, QStringLiteral("434"), [](Channel& c) { c.txMHz = 434; });
    expectOnly(ChannelRow::rxSignal, QStringLiteral("67.0"), [](Channel& c) { c.rxTone = "67.0"; });
    expectOnly(ChannelRow::txSignal, QStringLiteral("D023N"),
               [](Channel& c) { c.txTone = "D023N"; });
    // The power cell is edited with an entry index, and entry 0 sets Low.
    expectOnly(ChannelRow::power, 0, [](Channel& c) { c.power = PowerLevel::low; });
    expectOnly(ChannelRow::scan, false, [](Channel& c) { c.scan = false; });

    // A frequency that does not read as a number, a digital channel's tones and the fixed cells
    // change nothing; a typed frequency that does not read is refused, any typed name is taken.
    EXPECT_FALSE(ChannelRow::accepts(analog, ChannelRow::txMHz, QStringLiteral("4x"), english));
    EXPECT_TRUE(ChannelRow::accepts(analog, ChannelRow::name, QStringLiteral("4x"), english));
    EXPECT_EQ(ChannelRow::edited(analog, ChannelRow::rxMHz, QStringLiteral("4x"), english),
              std::nullopt);
    // blank(1) is digital, so a tone edit on it yields no channel.
    EXPECT_EQ(ChannelRow::edited(Channel::blank(1), ChannelRow::rxSignal, QStringLiteral("67.0"),
                                 english),
              std::nullopt);
    EXPECT_EQ(ChannelRow::edited(analog, ChannelRow::mode, QStringLiteral("Digital"), english),
              std::nullopt);
    EXPECT_EQ(ChannelRow::edited(analog, ChannelRow::id, QStringLiteral("9"), english),
              std::nullopt);
}

TEST(ChannelRow, ColumnsAndWidths) {
    const QStringList titles{
        "ID",    "NAME", "RX MHz", "TX MHz", "MODE", "RX SIGNAL", "TX SIGNAL / DIGITAL",
        "POWER", "SCAN"};
    // The two signal columns are 109 wide each, 218 together, as checked below.
    const int widths[] = {64, 150, 110, 110, 70, 109, 109, 75, 32};
    for (int column = 0; column < ChannelRow::columnCount; ++column) {
        EXPECT_EQ(ChannelRow::title(column), titles[column]);
        EXPECT_EQ(ChannelRow::width(column), widths[column]);
    }
    EXPECT_EQ(ChannelRow::width(ChannelRow::rxSignal) + ChannelRow::width(ChannelRow::txSignal),
              218);
}

}  // namespace
}  // namespace ferrolink
