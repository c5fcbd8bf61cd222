/*
 * Tests ProgressThrottle, which takes each progress report with its timestamp and returns the
 * reports to publish at that moment. The first test uses expectSteps, which feeds a table of steps
 * to a throttle with a 50 ms interval. Each step gives a report, its time as an offset from a zero
 * time point, and the exact list expected back. The second test offers 651 reports within about 5
 * ms and checks that only the first and the last are published.
 */
#include "workspace/progress_throttle.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace ferrolink {

// Lets GoogleTest print a Progress in failure messages as "phase done/total" rather than as raw
// bytes.
void PrintTo(const Progress& progress, std::ostream* out) {
    *out << phaseName(progress.phase) << ' ' << progress.done << '/' << progress.total;
}

namespace {

using namespace std::chrono_literals;

constexpr auto reading = ProgressPhase::reading;
constexpr auto closing = ProgressPhase::closing;

struct Step {
    Progress report;
    std::chrono::milliseconds at;
    std::vector<Progress> published;
};

// Each table gets its own throttle, so state held back in one scenario cannot leak into the next;
// the name and step index in the message locate a failing step.
void expectSteps(const char* name, const std::vector<Step>& steps) {
    ProgressThrottle throttle(50ms);
    // A value-initialized time point serves as time zero; only the offsets added to it matter to
    // the throttle.
    const ProgressThrottle::TimePoint start{};
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        EXPECT_EQ(throttle.offer(step.report, start + step.at), step.published)
            << name << ", step " << index;
    }
}

TEST(ProgressThrottleTest, PublishesPhaseStartsLastBlocksAndAtMostOneReportPerInterval) {
    // Reports at 10 ms and 49 ms fall inside the first 50 ms interval and are held; the one at 50
    // ms starts the next interval and goes out, as does the one at 100 ms.
    expectSteps("a phase's first report goes out at once",
                {{{reading, 0, 650}, 0ms, {{reading, 0, 650}}},
                 {{reading, 1, 650}, 10ms, {}},
                 {{reading, 2, 650}, 49ms, {}},
                 {{reading, 3, 650}, 50ms, {{reading, 3, 650}}},
                 {{reading, 4, 650}, 99ms, {}},
                 {{reading, 5, 650}, 100ms, {{reading, 5, 650}}}});
    // 649/650 at 1 ms is held, but 650/650 at 2 ms is published although only 2 ms have passed
    // since 0/650, because a complete count is not held for the interval; the new closing phase at
    // 3 ms also goes out.
    expectSteps("the last block goes out however soon it comes",
                {{{reading, 0, 650}, 0ms, {{reading, 0, 650}}},
                 {{reading, 649, 650}, 1ms, {}},
                 {{reading, 650, 650}, 2ms, {{reading, 650, 650}}},
                 {{closing, 650, 650}, 3ms, {{closing, 650, 650}}}});
    // The writing report 41/630 is held at 2 ms and is then returned ahead of the closing report
    // at 3 ms, so that step expects two reports in that order.
    expectSteps(
        "a held-back report goes out before the next phase begins",
        {{{ProgressPhase::preparing, 0, 630}, 0ms, {{ProgressPhase::preparing, 0, 630}}},
         {{ProgressPhase::writing, 0, 630}, 1ms, {{ProgressPhase::writing, 0, 630}}},
         {{ProgressPhase::writing, 41, 630}, 2ms, {}},
         {{closing, 630, 630}, 3ms, {{ProgressPhase::writing, 41, 630}, {closing, 630, 630}}}});
    // With total 0, done 0 already equals the total, so the repeat 1 ms later is published like a
    // last block instead of being held.
    expectSteps("an empty phase counts as complete",
                {{{ProgressPhase::connecting, 0, 0}, 0ms, {{ProgressPhase::connecting, 0, 0}}},
                 {{ProgressPhase::connecting, 0, 0}, 1ms, {{ProgressPhase::connecting, 0, 0}}}});
}

TEST(ProgressThrottleTest, AFastReadIsThinnedToAFewReportsEndingWithTheWhole) {
    ProgressThrottle throttle(50ms);
    const ProgressThrottle::TimePoint start{};
    std::vector<Progress> published;
    // 650 blocks in 5 ms of real time.
    for (int done = 0; done <= 650; ++done) {
        for (const auto& report :
             throttle.offer({reading, done, 650}, start + std::chrono::microseconds(done * 8))) {
            published.push_back(report);
        }
    }
    EXPECT_EQ(published, (std::vector<Progress>{{reading, 0, 650}, {reading, 650, 650}}));
}

}  // namespace
}  // namespace ferrolink
