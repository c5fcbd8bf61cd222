#include "model/radio_profile.hpp"

#include <gtest/gtest.h>

namespace ferrolink {
namespace {

// A model added to the enumeration without its row, or a row filed under another model, would
// give one model the other's read plan and write span.
TEST(RadioProfile, EveryModelHasItsOwnRow) {
    for (const RadioModel model : allRadioModels) {
        EXPECT_EQ(radioProfile(model).model, model) << rawValue(model);
    }
    EXPECT_EQ(radioProfiles.size(), allRadioModels.size());
}

}  // namespace
}  // namespace ferrolink
