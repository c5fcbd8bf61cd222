// The progress of radio operations as the workspace publishes it on the interface thread.

#include <gtest/gtest.h>

#include <QTest>

#include "link/frames.hpp"
#include "support/printers.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

namespace Command = NorixSerialReader::Command;

// Checks the progress phase, done count and total that the workspace publishes through
// progressChanged during read, program and verify, and checks that each operation ends by clearing
// them. ProgressRecord connects to the signal and copies the three fields from
// workspace().values() at each emission. expectRisingTo then checks the recorded sequence, and
// expectCleared checks the final state. Published compares with == and prints through PrintTo in
// failure messages.
struct Published {
    QString phase;
    int done;
    int total;

    bool operator==(const Published&) const = default;
};

void PrintTo(const Published& published, std::ostream* out) {
    *out << published.phase.toStdString() << ' ' << published.done << '/' << published.total;
}

/// Every value of the progress fields the workspace publishes, as the window sees them.
class ProgressRecord {
public:
    // The lambda captures this and the workspace by reference, so the record must not outlive the
    // workspace, and the destructor disconnects before the captured this goes away.
    explicit ProgressRecord(WorkspaceModel& workspace) {
        connection_ =
            QObject::connect(&workspace, &WorkspaceModel::progressChanged, [this, &workspace] {
                values.push_back({workspace.values().progressPhase, workspace.values().progressDone,
                                  workspace.values().progressTotal});
            });
    }
    ~ProgressRecord() { QObject::disconnect(connection_); }
    // Copying is deleted because a copy would share a connection whose lambda points at the
    // original.
    ProgressRecord(const ProgressRecord&) = delete;
    ProgressRecord& operator=(const ProgressRecord&) = delete;

    /// The values published while the operation ran, before the clearing at its end, which must
    /// be the last value: a block count that never falls, of one total, ending with `last`.
    void expectRisingTo(const Published& last) const {
        // At least one running value, plus the final cleared one.
        ASSERT_GE(values.size(), 2u);
        EXPECT_EQ(values.back(), (Published{"", 0, 0}));
        int done = 0;
        // Every value except the last must have a phase, the expected total, and a done count no
        // lower than the one before it.
        for (std::size_t index = 0; index + 1 < values.size(); ++index) {
            const Published& value = values[index];
            EXPECT_FALSE(value.phase.isEmpty()) << index;
            EXPECT_EQ(value.total, last.total) << index;
            EXPECT_GE(value.done, done) << index;
            done = value.done;
        }
        // The expected final count must appear somewhere, so the operation reported its full total
        // before clearing.
        EXPECT_NE(std::find(values.begin(), values.end(), last), values.end());
    }

    std::vector<Published> values;

private:
    QMetaObject::Connection connection_;
};

void expectCleared(const WorkspaceModel& workspace) {
    EXPECT_EQ(workspace.values().progressPhase, "");
    EXPECT_EQ(workspace.values().progressDone, 0);
    EXPECT_EQ(workspace.values().progressTotal, 0);
}

TEST_P(WorkspaceModelTest, ReadWriteAndVerificationPublishRisingProgressThenClearIt) {
    const RadioModel model = GetParam();
    // Blocks read per model, 650 or 610; verification reads the same count.
    const int readBlocks = model == RadioModel::zp5k ? 650 : 610;
    {
        ProgressRecord record(workspace());
        ASSERT_NO_FATAL_FAILURE(readRadio());
        SCOPED_TRACE("read");
        record.expectRisingTo({"Reading", readBlocks, readBlocks});
        expectCleared(workspace());
    }
    {
        ProgressRecord record(workspace());
        ASSERT_NO_FATAL_FAILURE(program());
        SCOPED_TRACE("write");
        record.expectRisingTo({"Writing", 630, 630});
        // The write starts with a Connecting phase before the block counts rise.
        EXPECT_EQ(record.values.front().phase, "Connecting");
        expectCleared(workspace());
    }
    radio().powerCycle();
    {
        ProgressRecord record(workspace());
        workspace().verifyPending(cable);
        ASSERT_NO_FATAL_FAILURE(finish());
        SCOPED_TRACE("verification");
        record.expectRisingTo({"Reading", readBlocks, readBlocks});
        expectCleared(workspace());
    }
    // Nothing of a finished operation arrives later.
    ProgressRecord late(workspace());
    // Waits 50 ms with the event loop running, so any queued progress signal from the finished
    // operations would reach this record.
    QTest::qWait(50);
    EXPECT_TRUE(late.values.empty());
}

TEST_F(WorkspaceTest, AFailedOperationClearsItsProgress) {
    choose(RadioModel::zp5k);
    radio().faults().replies.push_back(
        sim::ReplyFault::silence(sim::RequestMatch{}.command(Command::memoryRead).at(60'000)));
    ProgressRecord record(workspace());
    workspace().readAttachedRadio(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    ASSERT_TRUE(workspace().values().showingReadFailure);
    expectCleared(workspace());
    ASSERT_GE(record.values.size(), 2u);
    EXPECT_EQ(record.values.back(), (Published{"", 0, 0}));
    // The first value is the Connecting phase, with nothing done out of the full read total of
    // 650.
    EXPECT_EQ(record.values.front(), (Published{"Connecting", 0, 650}));
}

}  // namespace
}  // namespace ferrolink::test_support
