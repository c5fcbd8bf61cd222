#pragma once

#include <string_view>

// Written by tools/make_baselines together with the images in resources/; do not edit by hand.

namespace ferrolink::ResourceDigests {

inline constexpr std::string_view kiWriteBaseline =
    "0000000000000000000000000000000000000000000000000000000000000000";
inline constexpr std::string_view kiCompanyMaster =
    "0000000000000000000000000000000000000000000000000000000000000000";
inline constexpr std::string_view zp5kCompanyMaster =
    "0000000000000000000000000000000000000000000000000000000000000000";

}  // namespace ferrolink::ResourceDigests
