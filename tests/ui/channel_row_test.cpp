/*
 * Checks the pure helpers behind one channel-table row: formatFrequency and parseFrequency turn
 * megahertz into locale text and back, and ChannelRow maps a Channel and a column index to the
 * cell's text, whether it can be edited, the Channel a typed value yields, and the column's title
 * and width. Every call is given a locale explicitly, so the results do not depend on the settings
 * of the machine running the tests. Test channels come from Channel::blank: here blank(3) is a
 * digital channel named "CH D3", and blank(1) and blank(20) show the digital and analog cases of
 * the signalling cells.
 */
#include "ui/channel_row.hpp"

#include <gtest/gtest.h>

namespace ferrolink {
namespace {

// Fixed locales keep the expected texts independent of the test machine; the German one writes a
// decimal comma, which is what the comma cases rely on.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

struct FrequencyText {
    const char* name;
    double mhz;
    QLocale locale;
    QString text;
};

class FrequencyFormatTest : public testing::TestWithParam<FrequencyText> {};

// Up to five fraction digits are kept, and trailing zeros are dropped: 446.0 prints as "446", and
// 433.1234567 rounds at the fifth digit to 433.12346. The comma case shows the locale's separator
// replacing the point.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, FrequencyFormatTest,
    testing::Values(FrequencyText{"Zero", 0.0, english, "0"},
                    FrequencyText{"Whole", 446.0, english, "446"},
                    FrequencyText{"OneDigit", 433.5, english, "433.5"},
                    FrequencyText{"FiveDigits", 446.00625, english, "446.00625"},
                    FrequencyText{"RoundedToFive", 433.1234567, english, "433.12346"},
                    FrequencyText{"CommaLocale", 433.5, german, "433,5"},
                    FrequencyText{"Negative", -1.25, english, "-1.25"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(FrequencyFormatTest, ZeroToFiveFractionDigitsInTheLocale) {
    EXPECT_EQ(formatFrequency(GetParam().mhz, GetParam().locale), GetParam().text);
}

struct FrequencyInput {
    const char* name;
    QString typed;
    QLocale locale;
    std::optional<double> mhz;
};

class FrequencyParseTest : public testing::TestWithParam<FrequencyInput> {};

// Each input is read in the given locale and, failing that, as a C-locale number. So "433.5" still
// reads under German, surrounding spaces are ignored, and a trailing point reads as a whole
// number. Text that is not a finite number gives nullopt, and that includes "inf" and "nan".
INSTANTIATE_TEST_SUITE_P(
    Inputs, FrequencyParseTest,
    testing::Values(FrequencyInput{"Plain", "433.5", english, 433.5},
                    FrequencyInput{"Spaces", " 446.1 ", english, 446.1},
                    FrequencyInput{"CommaLocale", "433,5", german, 433.5},
                    FrequencyInput{"PointInCommaLocale", "433.5", german, 433.5},
                    FrequencyInput{"TrailingPoint", "433.", english, 433.0},
                    FrequencyInput{"Empty", "", english, std::nullopt},
                    FrequencyInput{"Letters", "abc", english, std::nullopt},
                    FrequencyInput{"Infinite", "inf", english, std::nullopt},
                    FrequencyInput{"NotANumber", "nan", english, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Two optionals compare equal only if both are empty or both hold the same double, so a refused
// input has to give nullopt and not some fallback value.
TEST_P(FrequencyParseTest, ReadsTheLocaleOrTheCLocale) {
    EXPECT_EQ(parseFrequency(GetParam().typed, GetParam().locale), GetParam().mhz);
}

TEST(ChannelRow, CellsOfADigitalAndAnAnalogChannel) {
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
    // ChannelRow gives a digital channel's signal cell no text; in the table model that cell shows
    // a note instead.
    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::rxSignal, english), "");
    // High is what Channel::blank starts with, since the power was set only on the analog channel.
    EXPECT_EQ(ChannelRow::text(digital, ChannelRow::power, english), "High");
    // In a digital channel the signal cell, the mode and the id are all fixed, while the analog
    // channel below lets its TX signal be edited.
    EXPECT_FALSE(ChannelRow::editable(digital, ChannelRow::rxSignal));
    EXPECT_FALSE(ChannelRow::editable(digital, ChannelRow::mode));
    EXPECT_FALSE(ChannelRow::editable(digital, ChannelRow::id));

    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::mode, english), "Analog");
    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::rxSignal, english), "67.0");
    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::txSignal, english), "D023N");
    EXPECT_EQ(ChannelRow::text(analog, ChannelRow::power, english), "Low");
    EXPECT_TRUE(ChannelRow::editable(analog, ChannelRow::txSignal));
}

// expectOnly applies one expected change to a copy and compares whole Channels, so an edit that
// also touched another field would fail here.
TEST(ChannelRow, EditsChangeOnlyTheirField) {
    const Channel analog = Channel::blank(17);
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
    // The power column takes a list index, and 0 means Low. The scan column takes a bool and not
    // text.
    expectOnly(ChannelRow::power, 0, [](Channel& c) { c.power = PowerLevel::low; });
    expectOnly(ChannelRow::scan, false, [](Channel& c) { c.scan = false; });

    // A frequency that does not read as a number, a digital channel's tones and the fixed cells
    // change nothing.
    EXPECT_EQ(ChannelRow::edited(analog, ChannelRow::rxMHz, QStringLiteral("4x"), english),
              std::nullopt);
    // blank(1) is digital, so a tone typed into its RX signal cell is refused just like the fixed
    // cells.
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
    // These are pixel widths by column index, with the same order as titles.
    const int widths[] = {34, 150, 110, 110, 70, 109, 109, 75, 32};
    for (int column = 0; column < ChannelRow::columnCount; ++column) {
        EXPECT_EQ(ChannelRow::title(column), titles[column]);
        EXPECT_EQ(ChannelRow::width(column), widths[column]);
    }
    // The two signalling columns are checked as a pair: 109 + 109 = 218.
    EXPECT_EQ(ChannelRow::width(ChannelRow::rxSignal) + ChannelRow::width(ChannelRow::txSignal),
              218);
}

}  // namespace
}  // namespace ferrolink
