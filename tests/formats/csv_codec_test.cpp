/*
 * Tests CSVCodec, which writes a 32-channel plan as CSV text (a header, then one row per channel
 * with quoted texts) and reads such text back. Decoding normalises to a full plan, so missing
 * channels come back blank. A bad row is refused with a CSVError that names the row. malformedRow
 * wraps decode for the table tests: it returns that row, or 0 when the text is read.
 */
#include <gtest/gtest.h>

#include "formats/csv_codec.hpp"
#include "formats/csv_error.hpp"
#include "model/plan_normalization.hpp"

namespace ferrolink {
namespace {

// Twelve columns. On reading, the first line is skipped whatever it says (see the last test).
const std::string header =
    "channel,name,rx_mhz,tx_mhz,mode,rx_tone,tx_tone,color_code,time_slot,contact,power,scan\n";
const std::string goodRow = "3,\"Ops\",464.5,464.55,Analog,67.0 Hz,DCS 023,2,1,\"Team\",Low,true";

// Besides returning the row, it checks that the message opens with the same row number the error
// reports.
std::size_t malformedRow(const std::string& text) {
    try {
        CSVCodec::decode(text);
    } catch (const CSVError& error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("CSV row " + std::to_string(error.row()) + " is not valid"))
            << error.what();
        return error.row();
    }
    return 0;
}

TEST(CSVCodecTest, BlankPlanExport) {
    const std::string text = CSVCodec::encode(normalized({}));
    // One header line and 32 rows. The blank plan starts with digital id 1 named CH D1 and ends
    // with analog id 32 named CH A16, with frequencies at five decimals.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 33);
    EXPECT_TRUE(text.starts_with(header));
    EXPECT_EQ(text.substr(header.size(), text.find('\n', header.size()) + 1 - header.size()),
              "1,\"CH D1\",0.00000,0.00000,Digital,None,None,1,1,\"Preserved\",High,true\n");
    EXPECT_TRUE(text.ends_with(
        "32,\"CH A16\",0.00000,0.00000,Analog,None,None,1,1,\"Preserved\",High,true\n"));
}

TEST(CSVCodecTest, RoundTripKeepsAwkwardTexts) {
    auto plan = normalized({});
    plan[0].name = "Yard, \"North\"";
    plan[1].name = "";
    plan[2].contact = "\"";
    plan[3].rxTone = "odd, tone";
    plan[4].txTone = "\"quoted\"";
    plan[5].rxMHz = 464.50001;
    plan[5].txMHz = -0.5;
    plan[6].scan = false;
    plan[7].power = PowerLevel::low;
    plan[8].colorCode = -3;
    plan[8].timeSlot = 2;
    plan[9].name = "Caf\u00e9";
    const std::string text = CSVCodec::encode(plan);
    // Text fields are quoted and inner quotes doubled, so the comma in the name stays inside its
    // field.
    EXPECT_NE(text.find("\n1,\"Yard, \"\"North\"\"\",0.00000"), std::string::npos);
    EXPECT_NE(text.find("\n2,\"\",0.00000"), std::string::npos);
    // 464.50001 still fits in five decimals, and the negative frequency and color code come back
    // unchanged.
    EXPECT_EQ(CSVCodec::decode(text), plan);
}

TEST(CSVCodecTest, ParseRow) {
    // An empty line gives one empty field, and a trailing comma adds one more. Quotes inside an
    // unquoted field are dropped, and an unclosed quote runs to the end of the line.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {""}},
        {"a,", {"a", ""}},
        {"a,b,c", {"a", "b", "c"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\"", {""}},
        {"x\"y\"z", {"xyz"}},
        {"\"open,end", {"open,end"}},
    };
    for (const auto& [line, fields] : cases) {
        EXPECT_EQ(CSVCodec::parseRow(line), fields) << line;
    }
}

TEST(CSVCodecTest, ReadingRows) {
    struct Case {
        const char* label;
        std::string text;
        std::size_t badRow;
    };
    // Rows are counted over non-blank lines with the header as row 1, so in the lower-case mode
    // case the two blank lines are skipped and the bad row is 3. Fields past twelve are ignored,
    // but eleven are refused. Mode and power must match case exactly, numbers take no spaces or
    // doubled signs, ids must be whole, and broken UTF-8 fails.
    const Case cases[] = {
        {"good", header + goodRow + "\n", 0},
        {"crlf, bom, blank lines", "\xEF\xBB\xBF" + header + "\r\n\r\n" + goodRow + "\r\n\n", 0},
        {"no final break", header + goodRow, 0},
        {"thirteen fields", header + goodRow + ",extra\n", 0},
        {"eleven fields", header + "3,\"Ops\",464.5,464.55,Analog,None,None,1,1,\"x\",Low\n", 2},
        {"lower-case mode",
         header + "\n\n1,\"a\",450,450,Digital,None,None,1,1,\"x\",High,true\n" +
             "3,\"Ops\",464.5,464.55,analog,None,None,1,1,\"x\",Low,true\n",
         3},
        {"power", header + "3,\"Ops\",464.5,464.55,Analog,None,None,1,1,\"x\",HIGH,true\n", 2},
        {"blank in id", header + " 3,\"Ops\",464.5,464.55,Analog,None,None,1,1,\"x\",Low,x\n", 2},
        {"fraction id", header + "3.0,\"Ops\",464.5,464.55,Analog,None,None,1,1,\"x\",Low,x\n", 2},
        {"blank in MHz", header + "3,\"Ops\",464.5 ,464.55,Analog,None,None,1,1,\"x\",Low,x\n", 2},
        {"empty MHz", header + "3,\"Ops\",,464.55,Analog,None,None,1,1,\"x\",Low,x\n", 2},
        {"color code", header + "3,\"Ops\",464.5,464.55,Analog,None,None,one,1,\"x\",Low,x\n", 2},
        {"two signs in id", header + "+-3,\"Ops\",464.5,464.55,Analog,None,None,1,1,\"x\",Low,x\n",
         2},
        {"two signs in MHz", header + "3,\"Ops\",+-464.5,464.55,Analog,None,None,1,1,\"x\",Low,x\n",
         2},
        {"two signs in time slot",
         header + "3,\"Ops\",464.5,464.55,Analog,None,None,1,+-1,\"x\",Low,x\n", 2},
        {"repeated id", header + goodRow + "\n" + goodRow + "\n", 3},
        {"broken UTF-8", header + "3,\"Op\xff\",464.5,464.55,Analog,None,None,1,1,\"x\",Low,x\n",
         2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(malformedRow(c.text), c.badRow) << c.label;
    }
}

TEST(CSVCodecTest, ARepeatedChannelNamesTheRowThatFirstGaveIt) {
    const std::string other = "4,\"x\",450,450,Digital,None,None,1,1,\"x\",High,true\n";
    try {
        // Blank lines are not counted: the header is row 1, goodRow row 2, other row 3 and the
        // repeat row 4, and the message points back to row 2.
        CSVCodec::decode(header + goodRow + "\n\n" + other + goodRow + "\n");
        ADD_FAILURE() << "read";
    } catch (const CSVError& error) {
        EXPECT_EQ(error.row(), 4u);
        EXPECT_STREQ(error.what(), "CSV row 4 is not valid: channel 3 is already given on row 2.");
    }
}

TEST(CSVCodecTest, ReadsValuesAndNormalises) {
    // Id 40 lies outside 1 to 32 and still leaves 32 channels. +4 reads as 4, 4.5e2 as 450, empty
    // tones as empty text, True as true and yes as false.
    const auto plan = CSVCodec::decode(
        header + goodRow + "\n" + "40,\"Gone\",450,450,Digital,None,None,1,1,\"x\",High,true\n" +
        "+4,\"Four\",4.5e2,-1,Digital,,,0,2,\"\",High,True\n" +
        "5,\"Five\",450,450,Digital,None,None,1,1,\"x\",High,yes\n");
    ASSERT_EQ(plan.size(), 32u);
    Channel three = Channel::blank(3);
    three.name = "Ops";
    three.rxMHz = 464.5;
    three.txMHz = 464.55;
    three.mode = ChannelMode::analog;
    three.rxTone = "67.0 Hz";
    three.txTone = "DCS 023";
    three.colorCode = 2;
    three.contact = "Team";
    three.power = PowerLevel::low;
    // Channel 3 sits at index 2, and the fields the row leaves alone keep the blank channel's
    // values.
    EXPECT_EQ(plan[2], three);
    EXPECT_EQ(plan[3].rxMHz, 450.0);
    EXPECT_EQ(plan[3].txMHz, -1.0);
    EXPECT_EQ(plan[3].rxTone, "");
    EXPECT_TRUE(plan[3].scan);
    EXPECT_FALSE(plan[4].scan);
    EXPECT_EQ(plan[0], Channel::blank(1));
}

TEST(CSVCodecTest, HeaderOnlyOrEmptyReadsBlankPlan) {
    // With no row after the first line, even when that line is not the header, the result is the
    // blank normalised plan.
    for (const std::string& text :
         {std::string(), header, std::string("\n\n"), std::string("anything\n")}) {
        EXPECT_EQ(CSVCodec::decode(text), normalized({})) << text;
    }
}

}  // namespace
}  // namespace ferrolink
