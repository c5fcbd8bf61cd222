// "Save Radio Sheet…": the PDF of a verified write for the customer, after a verification in the
// window and for a radio chosen in "Fleet Records…".

#include <gtest/gtest.h>

#include <QMenu>

#include "formats/file_reading.hpp"
#include "support/fleet_folder.hpp"
#include "support/temp_folder.hpp"
#include "support/window_fixture.hpp"
#include "ui/fleet_records_window.hpp"
#include "ui/window_actions.hpp"
#include "workspace/fleet_records_model.hpp"

namespace ferrolink {
namespace {

namespace fs = std::filesystem;
using test_support::FleetFolder;
using test_support::waitUntil;
using test_support::WindowFixture;

// The window's own action for the command, so the test triggers the same QAction the menu shows
// and can read its enabled state.
QAction* saveRadioSheetAction(WindowFixture& window) {
    return &window.view().actions().action(Command::saveRadioSheet);
}

/// The file is a PDF document.
bool isPdf(const fs::path& file) {
    // Checks that the file exists before reading it, then looks only at the "%PDF-" signature at
    // the start of its text.
    return fs::exists(file) && readFileText(file, 1 << 24).starts_with("%PDF-");
}

TEST(RadioSheet, SavedAfterAVerificationInTheWindow) {
    WindowFixture window;
    test_support::TempFolder saved;
    QAction* action = saveRadioSheetAction(window);
    ASSERT_NE(action, nullptr);
    window.readAndProgram();
    ASSERT_TRUE(window.press(QStringLiteral("OK")));
    // A write that has only been dismissed, not verified, leaves the action disabled.
    EXPECT_FALSE(action->isEnabled());

    // The radio is power-cycled and the advanced section opened, because the verify button is
    // pressed by its text in that section.
    window.link.radio().powerCycle();
    window.view().setAdvancedExpanded(true);
    ASSERT_TRUE(window.press(QStringLiteral("Verify Last Write (Optional)")));
    ASSERT_TRUE(window.waitUntilIdle());
    ASSERT_EQ(window.workspace().values().noticeTitle, "ZP5K programming verified");
    ASSERT_TRUE(action->isEnabled());

    const fs::path pdf = saved.path() / "sheet.pdf";
    // Queues the path the scripted file dialog answers to the next save request, so the trigger
    // saves there without a real dialog.
    window.files.answers.push_back(QString::fromStdString(pdf.string()));
    action->trigger();
    ASSERT_EQ(window.files.saveRequests.size(), 1u);
    EXPECT_EQ(window.files.saveRequests[0].kind, PlanFileKind::pdf);
    EXPECT_TRUE(window.files.saveRequests[0].proposedName.startsWith("Radio Sheet "));
    EXPECT_TRUE(window.files.saveRequests[0].proposedName.endsWith(".pdf"));
    EXPECT_EQ(window.workspace().values().noticeTitle, "Radio sheet saved");
    // The proposed name is "Radio Sheet <name>.pdf". mid(12) drops the 12 characters of "Radio
    // Sheet " and chopped(4) the 4 of ".pdf", so "Radio Sheet 5K0000001.pdf" gives "5K0000001".
    EXPECT_EQ(window.workspace().values().noticeMessage,
              "Saved the radio sheet of " +
                  window.files.saveRequests[0].proposedName.mid(12).chopped(4) + " as sheet.pdf.");
    EXPECT_TRUE(isPdf(pdf));
}

TEST(RadioSheet, SavedForARadioChosenInFleetRecords) {
    WindowFixture window;
    test_support::TempFolder saved;
    // Records under the backup folder's "ttyUSB0" folder: one ZP5K that is read, written and
    // verified, and one ZP5Ki that is read and written only.
    FleetFolder fleet(window.link.context.backupFolder / "ttyUSB0");
    const auto verified = fleet.read(RadioModel::zp5k, "5K0000001");
    fleet.write(verified);
    fleet.verify(verified);
    fleet.write(fleet.read(RadioModel::zp5ki, "KI0000002"));

    auto* records = openFleetRecords(window.workspace(), &window.window());
    ASSERT_TRUE(waitUntil([&] { return !records->model().isLoading(); }));
    QPushButton& save = records->saveRadioSheetButton();
    EXPECT_TRUE(save.isVisible());
    // With no row chosen the button is shown but disabled.
    EXPECT_FALSE(save.isEnabled());
    records->table().selectRow(1);  // written, not verified
    EXPECT_FALSE(save.isEnabled());
    // Row 0 is the verified ZP5K, the only record the sheet can be made for.
    records->table().selectRow(0);
    ASSERT_TRUE(save.isEnabled());

    const fs::path pdf = saved.path() / "5K0000001.pdf";
    window.files.answers.push_back(QString::fromStdString(pdf.string()));
    save.click();
    ASSERT_EQ(window.files.saveRequests.size(), 1u);
    EXPECT_EQ(window.files.saveRequests[0].proposedName, "Radio Sheet 5K0000001.pdf");
    EXPECT_EQ(window.workspace().values().noticeMessage,
              "Saved the radio sheet of 5K0000001 as 5K0000001.pdf.");
    EXPECT_TRUE(isPdf(pdf));

    // A report whose target copy has gone: said at once, before anything is asked.
    const fs::path report = records->model().reportPath(0);
    // The target copy's name comes from the report's: "-verified.json" (14 characters) is replaced
    // by "-target.norixraw", and that file is removed from the report's folder.
    std::string target = report.filename().string();
    target.replace(target.find("-verified.json"), 14, "-target.norixraw");
    fs::remove(report.parent_path() / target);
    save.click();
    // Still one save request, so the missing copy was caught before the file dialog was asked.
    EXPECT_EQ(window.files.saveRequests.size(), 1u);
    EXPECT_EQ(window.workspace().values().noticeTitle, "Could not save the radio sheet");
    records->close();
}

}  // namespace
}  // namespace ferrolink
