#pragma once

#include <string>
#include <string_view>

namespace ferrolink::records {

/// What a radio's printable identity tells of it. The identity text is the radio's identity
/// reply cut into its printable pieces, joined by " · "; the pieces are the radio's own fields,
/// such as "V2.14.07" (the firmware) and "5K2604117" (the serial number).
struct IdentityFields {
    /// The serial number; when no piece looks like one, the whole identity text, so that radios
    /// with different identities are never taken for one.
    std::string serial;
    /// The firmware version, or empty.
    std::string firmware;
};

/// The firmware is the first piece that reads as a version: an optional "V" or "v", then digits
/// and dots with at least one dot ("V2.14.07", "3.02"). The serial number is, of the other
/// pieces, the one with the most digits (the first of equals); the model codes a radio names
/// itself with ("ZP5K", "ZP5Ki", "N0000i", "N0200i") and pieces without a digit are not serial
/// numbers.
IdentityFields identityFields(std::string_view identity);

}  // namespace ferrolink::records
