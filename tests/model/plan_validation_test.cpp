/*
 * Checks validationIssues, which gives one message per problem, prefixed by the slot key, such as
 * D2 for id 2 or A3 for id 19. Both frequencies must lie within 400 to 500 MHz inclusive, and NaN
 * and infinity fail. A name fails when it is blank after trimming, or when it is longer than 31
 * characters or not all ASCII.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/plan_validation.hpp"

namespace ferrolink {
namespace {

Channel validChannel(std::int64_t id, std::string name = "Ops") {
    Channel channel = Channel::blank(id);
    channel.name = std::move(name);
    channel.rxMHz = 450.0;
    channel.txMHz = 450.0;
    return channel;
}

const std::string rxIssue = ": receive frequency is outside 400\u2013500 MHz.";
const std::string txIssue = ": transmit frequency is outside 400\u2013500 MHz.";
const std::string emptyIssue = ": channel name is empty.";
const std::string nameIssue = ": name must be 31 or fewer ASCII characters.";

TEST(PlanValidationTest, ChecksOfOneChannel) {
    struct Case {
        const char* label;
        double rx;
        double tx;
        std::string name;
        std::vector<std::string> issues;
    };
    const Case cases[] = {
        {"bounds", 400.0, 500.0, "Ops", {}},
        {"just below", 399.99999, 450.0, "Ops", {"D2" + rxIssue}},
        {"just above", 450.0, 500.00001, "Ops", {"D2" + txIssue}},
        {"not a number", std::nan(""), INFINITY, "Ops", {"D2" + rxIssue, "D2" + txIssue}},
        {"31 letters", 450.0, 450.0, std::string(31, 'x'), {}},
        {"32 letters", 450.0, 450.0, std::string(32, 'x'), {"D2" + nameIssue}},
        {"accented", 450.0, 450.0, "Caf\u00e9", {"D2" + nameIssue}},
        {"blanks", 450.0, 450.0, " \t\n ", {"D2" + emptyIssue}},
        {"wide blank", 450.0, 450.0, "\u3000", {"D2" + emptyIssue, "D2" + nameIssue}},
        {"40 blanks", 450.0, 450.0, std::string(40, ' '), {"D2" + emptyIssue, "D2" + nameIssue}},
        {"empty", 450.0, 450.0, "", {"D2" + emptyIssue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Channel channel = validChannel(2, c.name);
        channel.rxMHz = c.rx;
        channel.txMHz = c.tx;
        EXPECT_EQ(validationIssues({channel}), c.issues);
    }
}

TEST(PlanValidationTest, ReportsInPlanOrder) {
    EXPECT_TRUE(validationIssues({}).empty());
    // Issues follow list order, not id order: id 19 (A3) has zero frequencies and is reported
    // before the empty-named id 1 (D1).
    const std::vector<Channel> plan = {Channel::blank(19), validChannel(5), validChannel(1, "")};
    EXPECT_EQ(validationIssues(plan),
              (std::vector<std::string>{"A3" + rxIssue, "A3" + txIssue, "D1" + emptyIssue}));
}

}  // namespace
}  // namespace ferrolink
