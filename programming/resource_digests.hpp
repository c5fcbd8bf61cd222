#pragma once

#include <string_view>

// Written by tools/make_baselines together with the images in resources/; do not edit by hand.

namespace ferrolink::ResourceDigests {

inline constexpr std::string_view kiWriteBaseline =
    "6da76d7bb1a876828c80a6076ea6657a707517dc499233a4c7d1a65cf0af6664";
inline constexpr std::string_view kiCompanyMaster =
    "eaba5fc3e223bc976c9562ebf4b08802310778df6b72826140adf24a1861ca63";
inline constexpr std::string_view zp5kCompanyMaster =
    "39f2d357382f5990b4bc41f4ae68a9813fa79bce5577dab9277e296c6c20a211";

}  // namespace ferrolink::ResourceDigests
