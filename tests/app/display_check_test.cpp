/*
 * Drives missingDisplayNotice with a fake environment lookup built from a map, and checks for each
 * case whether a notice appears. On non-Apple systems it also checks the notice's single-line
 * text. An absent notice means the program may start.
 */
#include "app/display_check.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace ferrolink {
namespace {

struct DisplayCase {
    const char* name;
    std::map<std::string, std::string> environment;
    bool starts;
};

class DisplayCheckTest : public testing::TestWithParam<DisplayCase> {};

// An empty value counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheckTest,
    testing::Values(DisplayCase{"Nothing", {}, false},
                    DisplayCase{"EmptyDisplay", {{"DISPLAY", ""}}, false},
                    DisplayCase{"X11", {{"DISPLAY", ":0"}}, true},
                    DisplayCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
                    DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
                    DisplayCase{"EmptyPlatform", {{"QT_QPA_PLATFORM", ""}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(DisplayCheckTest, StartsOnlyWithADisplay) {
    const auto& environment = GetParam().environment;
    const auto notice = missingDisplayNotice(
        "ferrolink-demo", "ferrolink-cli demo", [&](const char* name) -> const char* {
            // A name missing from the map returns null, so the code under test sees that variable
            // as unset; a present name yields its stored string, which may be empty.
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
#ifdef __APPLE__
    // On Apple builds no environment produces a notice, so every case expects none.
    EXPECT_FALSE(notice);
#else
    EXPECT_EQ(!notice, GetParam().starts);
#endif
}

#ifndef __APPLE__
TEST(DisplayCheck, OneLineNamingTheVirtualDisplayAndTheCommandLine) {
    // A lookup that returns null for every name models an environment with no variables at all.
    const auto notice = missingDisplayNotice("ferrolink-demo", "ferrolink-cli demo",
                                             [](const char*) { return nullptr; });
    ASSERT_TRUE(notice);
    EXPECT_THAT(*notice, testing::StartsWith("ferrolink-demo: no display"));
    EXPECT_THAT(*notice, testing::HasSubstr("\"xvfb-run -a ferrolink-demo\""));
    EXPECT_THAT(*notice, testing::HasSubstr("\"ferrolink-cli demo\""));
    // npos from find confirms the notice holds no newline.
    EXPECT_EQ(notice->find('\n'), std::string::npos);
}
#endif

}  // namespace
}  // namespace ferrolink
