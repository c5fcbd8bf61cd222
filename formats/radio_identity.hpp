#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ferrolink {

/// A radio as a record names it. `text` is its printable identity, the text the radio link
/// compares and shows; `digest` is the SHA-256 of the identity reply's own bytes (see
/// NorixSerialReader::identityDigest), as 64 lower-case hexadecimal digits, or empty in a record
/// written before records held it. The printable identity drops the pieces it cannot show, so two
/// radios can share a text; they never share a digest.
struct RadioIdentity {
    std::string text;
    std::string digest;

    bool operator==(const RadioIdentity&) const = default;
};

/// Whether `a` and `b` name the same radio: their digests decide when both have one; otherwise,
/// for a record written before digests were kept, their texts do. Every check of "the same radio"
/// (verification, restore, the ledger) goes through this one function.
bool sameRadio(const RadioIdentity& a, const RadioIdentity& b);

/// `identity`'s text as a message names it beside `other`: the text alone, or, when the two
/// texts are equal and the radios are not, the text followed by the first twelve digits of its
/// digest ("V2.14.07, identity 3fa2c1d0e4b5"), so that the message tells them apart.
std::string shownIdentity(const RadioIdentity& identity, const RadioIdentity& other);

/// The members that name the radio in every record file: "radio_identity" (the text) and
/// "radio_identity_sha256" (the digest).
inline constexpr const char* identityTextKey = "radio_identity";
inline constexpr const char* identityDigestKey = "radio_identity_sha256";

/// Sets those members of `record`; the digest only when `identity` has one.
void putIdentity(nlohmann::json& record, const RadioIdentity& identity);

}  // namespace ferrolink
