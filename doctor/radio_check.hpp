#pragma once

#include <string>

#include "doctor/cable_check.hpp"
#include "link/link_context.hpp"

namespace ferrolink::doctor {

/// Which radio answers on `port`: the connection and identity handshakes only, within their
/// usual timeouts; the radio's memory is neither read nor written. Passes with the model and
/// identity text of a ZP5K or ZP5Ki; a radio fault when no radio answers or one of another model
/// does; a cable fault when the cable cannot be opened or configured.
CableCheck radioCheck(const std::string& port, const LinkContext& link);

}  // namespace ferrolink::doctor
