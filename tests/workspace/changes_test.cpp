// The window is told once per operation and once per outcome, never in between, and progress
// reports tell only the busy indicator.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/printers.hpp"
#include "workspace/content_state.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

/// The values the window is shown, one entry per `changed()`.
class Shown {
public:
    explicit Shown(WorkspaceModel& workspace) {
        connection_ = QObject::connect(&workspace, &WorkspaceModel::changed, [this, &workspace] {
            values.push_back(workspace.values());
        });
    }
    ~Shown() { QObject::disconnect(connection_); }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    std::vector<WorkspaceValues> values;

private:
    QMetaObject::Connection connection_;
};

TEST_F(WorkspaceTest, EachStartAndEachOutcomeIsOneChangeAndProgressNone) {
    choose(RadioModel::zp5k);
    {
        SCOPED_TRACE("read");
        Shown shown(workspace());
        QSignalSpy progress(&workspace(), &WorkspaceModel::progressChanged);
        workspace().readAttachedRadio(cable);
        ASSERT_NO_FATAL_FAILURE(finish());
        EXPECT_GT(progress.count(), 2);
        ASSERT_EQ(shown.values.size(), 2u);
        EXPECT_TRUE(shown.values[0].isLiveReading);
        EXPECT_EQ(shown.values[1].autoReadyModel, RadioModel::zp5k);
        EXPECT_FALSE(shown.values[1].isLiveReading);
    }
    {
        SCOPED_TRACE("write");
        Shown shown(workspace());
        workspace().programAttachedCompanyDefault(cable);
        ASSERT_NO_FATAL_FAILURE(finish());
        ASSERT_EQ(shown.values.size(), 2u);
        EXPECT_EQ(activityLabel(shown.values[0]), "Programming");
        // The acknowledged write is never shown as being verified on its way to the panel.
        const WorkspaceValues& done = shown.values[1];
        EXPECT_EQ(activityLabel(done), std::nullopt);
        EXPECT_TRUE(done.pendingVerification);
        EXPECT_TRUE(done.showingProgramComplete);
        EXPECT_FALSE(done.isProgramming);
    }
    {
        SCOPED_TRACE("the panel's OK");
        Shown shown(workspace());
        workspace().acknowledgeResult();
        ASSERT_EQ(shown.values.size(), 1u);
        EXPECT_FALSE(shown.values[0].showingProgramComplete);
        EXPECT_TRUE(shown.values[0].optionalVerification);
    }
}

}  // namespace
}  // namespace ferrolink::test_support
