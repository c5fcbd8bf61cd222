/*
 * Decides whether two recorded identities name one radio, prefers digests over texts, and writes
 * the identity members into a JSON record.
 */
#include "formats/radio_identity.hpp"

#include <nlohmann/json.hpp>

namespace ferrolink {

bool sameRadio(const RadioIdentity& a, const RadioIdentity& b) {
    if (!a.digest.empty() && !b.digest.empty()) {
        return a.digest == b.digest;
    }
    return a.text == b.text;
}

std::string shownIdentity(const RadioIdentity& identity, const RadioIdentity& other) {
    constexpr std::size_t shownDigits = 12;
    // Only equal texts of different radios get a digest prefix; different texts already tell the
    // radios apart.
    if (identity.text != other.text || sameRadio(identity, other)) {
        return identity.text;
    }
    return identity.text + (identity.text.empty() ? "" : ", ") + "identity " +
           identity.digest.substr(0, shownDigits);
}

void putIdentity(nlohmann::json& record, const RadioIdentity& identity) {
    record[identityTextKey] = identity.text;
    if (!identity.digest.empty()) {
        record[identityDigestKey] = identity.digest;
    }
}

}  // namespace ferrolink
