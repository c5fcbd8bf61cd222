// "Cable Check" through the workspace: the chosen cable's checks, the radio asked only while no
// radio operation has the cable.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cerrno>
#include <memory>

#include "sim/fault_plan.hpp"
#include "workspace/cable_check_model.hpp"
#include "workspace/content_state.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink {
namespace {

using test_support::WorkspaceTest;

/// The texts of the last run's checks, without what follows them in brackets.
std::vector<std::string> texts(const CableCheckModel& check) {
    std::vector<std::string> texts;
    for (const doctor::CableCheck& line : check.report().checks) {
        // find returns npos when there is no " (", and substr up to npos keeps the whole text.
        texts.push_back(line.text.substr(0, line.text.find(" (")));
    }
    return texts;
}

std::vector<std::string> checkTexts(CableCheckModel& check) {
    // The spy exists before run(), so a finish that comes early is still counted. The check must
    // still be running once run() returns.
    QSignalSpy finished(&check, &CableCheckModel::finished);
    check.run();
    EXPECT_TRUE(check.isChecking());
    EXPECT_TRUE(finished.wait(60'000));
    return texts(check);
}

TEST_F(WorkspaceTest, CableCheckAsksTheRadioUnlessARadioOperationRuns) {
    ASSERT_EQ(workspace().values().autoPort, test_support::cable);
    std::unique_ptr<CableCheckModel> idle(workspace().makeCableCheck());
    ASSERT_TRUE(idle);
    EXPECT_EQ(checkTexts(*idle), std::vector<std::string>{"Radio ZP5K answers"});
    EXPECT_EQ(idle->summaryLine(), "Every check passed.");
    EXPECT_TRUE(
        idle->text().startsWith(QStringLiteral("/dev/ttyUSB0\n  \u2714 Radio ZP5K answers (")))
        << idle->text().toStdString();

    choose(RadioModel::zp5k);
    // While the started read holds the cable, a check made then, or run again, finds no radio
    // check to make and reports an empty list.
    workspace().readAttachedRadio(test_support::cable);
    // Made while the read has the cable, or checked again then ("Check Again").
    std::unique_ptr<CableCheckModel> busy(workspace().makeCableCheck());
    QSignalSpy again(idle.get(), &CableCheckModel::finished);
    idle->run();
    EXPECT_EQ(checkTexts(*busy), std::vector<std::string>{});
    // The idle check may already have finished during checkTexts' wait, and wait() catches only a
    // later signal, so the spy is looked at first.
    ASSERT_TRUE(!again.isEmpty() || again.wait(60'000));
    EXPECT_EQ(texts(*idle), std::vector<std::string>{});
    finish();

    workspace().setAutoPort({});
    // With no cable chosen there is nothing to check, so no model is made.
    EXPECT_EQ(workspace().makeCableCheck(), nullptr);
}

TEST_F(WorkspaceTest, AReadThatCannotOpenTheCableOffersCableCheck) {
    struct Case {
        const char* name;
        void (*fault)(sim::SimulatedRadio&);
        bool offered;
    };
    const Case cases[] = {
        {"the cable does not open",
         [](sim::SimulatedRadio& radio) { radio.faults().port.openError = EBUSY; }, true},
        {"the radio does not answer",
         [](sim::SimulatedRadio& radio) {
             radio.faults().replies.push_back(sim::ReplyFault::silence(sim::RequestMatch{}));
         },
         false},
    };
    choose(RadioModel::zp5k);
    for (const Case& test : cases) {
        // Faults are reset for each case so that the first case's open error does not reach the
        // second.
        radio().faults() = {};
        test.fault(radio());
        workspace().readAttachedRadio(test_support::cable);
        finish();
        const auto panel = resultPanel(workspace().values());
        ASSERT_TRUE(panel) << test.name;
        // Only the failed open offers Cable Check; a silent radio opened the cable without
        // trouble.
        EXPECT_EQ(panel->offersCableCheck, test.offered) << test.name;
        // Dismisses the panel so the next case's read starts with none showing.
        workspace().acknowledgeResult();
    }
}

}  // namespace
}  // namespace ferrolink
