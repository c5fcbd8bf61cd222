#pragma once

#include <string>
#include <string_view>

namespace ferrolink::records {

/// What a radio's printable identity tells of it, for display only: the ledger knows a radio by
/// its exact identity (sameRadio), never by these fields. The identity text is the radio's
/// identity reply cut into its printable pieces, joined by " · "; the pieces are the radio's own
/// fields, such as "V2.14.07" (the firmware) and "5K2604117" (the serial number).
struct IdentityFields {
    /// The serial number; when no piece looks like one, the whole identity text.
    std::string serial;
    /// The firmware version, or empty.
    std::string firmware;
};

/// The firmware is the first piece that reads as a version: up to three letters ("V", "FW"),
/// then digits and dots with at least one dot, a digit at each end ("V2.14.07", "FW02.06.01",
/// "3.02"). The serial number is, of the other pieces, the first that begins with "SN" and holds
/// a digit, or else the one with the most digits (the first of equals); the model codes a radio
/// names itself with ("ZP5K", "ZP5Ki", "N0000i", "N0200i") and pieces without a digit are not
/// serial numbers.
IdentityFields identityFields(std::string_view identity);

/// A radio named for a question or a notice: its model name, serial number and firmware
/// ("ZP5K 5K2604117, firmware V2.14.07").
std::string shownRadio(std::string_view modelName, std::string_view identity);

}  // namespace ferrolink::records
