/*
 * Builds the user-facing errors of radio operations. Each factory fills one Kind and a full
 * message for what(), plus a short text, the radio identity involved and an address where it has
 * them. formatAddress and openFailureText build pieces of those messages.
 */
#include "link/norix_serial_error.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ferrolink {

std::string formatAddress(std::int64_t address) {
    char text[32];
    // Prints at least five upper-case hex digits after 0x: 0x1A0 becomes 0x001A0, and 0x12345
    // stays 0x12345.
    std::snprintf(text, sizeof text, "0x%05llX", static_cast<unsigned long long>(address));
    return text;
}

std::string openFailureText(int error) {
    std::string text = std::strerror(error);
    // Only a permission denial gets the group hint; every other error is the system text alone.
    if (error == EACCES) {
        text +=
            ". On Linux, serial ports are open to members of the dialout group: add your user to "
            "it (sudo usermod -aG dialout $USER), then log out and log in again.";
    }
    return text;
}

// The description becomes what(), while `text` keeps the short detail without the surrounding
// sentence; openFailed passes the same text into both.
NorixSerialError::NorixSerialError(Kind kind, const std::string& description, std::string text,
                                   std::string identity, std::int64_t address)
    : std::runtime_error(description),
      kind_(kind),
      text_(std::move(text)),
      identity_(std::move(identity)),
      address_(address) {}

NorixSerialError NorixSerialError::openFailed(const std::string& text) {
    return {Kind::openFailed, "Could not open the programming cable: " + text, text};
}

NorixSerialError NorixSerialError::cableInUse(const std::string& holder) {
    // Shares Kind::openFailed with openFailed, so the kind alone does not tell a busy cable from
    // one that would not open. Its text is the fixed "in use", and an empty holder reads as
    // another program.
    return {Kind::openFailed,
            "The programming cable is in use by " + (holder.empty() ? "another program" : holder) +
                ". Wait until it has finished with the radio, or close it, then try again. "
                "Nothing was sent to the radio.",
            "in use"};
}

NorixSerialError NorixSerialError::configureFailed(const std::string& text) {
    return {Kind::configureFailed, "Could not configure the programming cable: " + text, text};
}

NorixSerialError NorixSerialError::wrongModel(const std::string& expected,
                                              const std::string& identity,
                                              const std::string& detected) {
    NorixSerialError error{Kind::wrongModel,
                           "The connected radio did not identify as a " + expected + " (" +
                               identity + "). Nothing was read or changed.",
                           expected, identity};
    // Set after construction because the constructor takes no detected model; the expected model
    // goes in as the text.
    error.detected_ = detected;
    return error;
}

NorixSerialError NorixSerialError::differentRadio(const std::string& writtenIdentity,
                                                  const std::string& identity) {
    // Also uses Kind::wrongModel, with the written radio's identity as text and this radio's as
    // identity; detected is not set here.
    return {Kind::wrongModel,
            "The radio on this cable (" + identity + ") is not the radio that was written (" +
                writtenIdentity +
                "). It was read and backed up but not changed. Connect the radio that was written "
                "and verify again.",
            writtenIdentity, identity};
}

NorixSerialError NorixSerialError::otherRadioThanBackup(const std::string& backupIdentity,
                                                        const std::string& identity) {
    // Same layout as differentRadio, with the backup's identity in the text's place.
    return {Kind::wrongModel,
            "The radio on this cable (" + identity +
                ") is not the radio the backup was taken from (" + backupIdentity +
                "). It was read and backed up but not changed. A backup is restored only to its "
                "own radio.",
            backupIdentity, identity};
}

NorixSerialError NorixSerialError::blockReadFailed(std::int64_t address) {
    // Only the address is kept; text and identity stay empty.
    return {Kind::blockReadFailed,
            "The radio stopped responding while reading address " + formatAddress(address) +
                ". No write was attempted.",
            {},
            {},
            address};
}

NorixSerialError NorixSerialError::writePreparationFailed(const std::string& text) {
    return {Kind::writePreparationFailed,
            "The radio did not enter the captured programming state: " + text +
                ". Nothing was written.",
            text};
}

NorixSerialError NorixSerialError::writeBlockFailed(std::int64_t address, const std::string& text) {
    // Keeps both the failing address and the text, and the message points the user to the
    // automatic backup.
    return {Kind::writeBlockFailed,
            "Programming stopped at address " + formatAddress(address) + ": " + text +
                ". Keep the radio connected and restore from the automatic backup if needed.",
            text,
            {},
            address};
}

NorixSerialError NorixSerialError::readBackMismatch(const std::string& text) {
    return {Kind::readBackMismatch,
            "The write completed, but live read-back did not match the requested channel plan:\n" +
                text,
            text};
}

NorixSerialError NorixSerialError::noConnectionReply() {
    // This factory and the ones below it carry only a kind and a message, leaving text, identity
    // and address at the constructor's defaults.
    return {Kind::noConnectionReply,
            "The cable opened, but the radio did not return the Norix connection acknowledgement. "
            "Confirm the radio is powered on and firmly seated."};
}

NorixSerialError NorixSerialError::identityFailed() {
    return {Kind::identityFailed,
            "The radio connected but did not return a valid identity record."};
}

NorixSerialError NorixSerialError::invalidRadioImage() {
    return {Kind::invalidRadioImage,
            "The read completed but did not contain the expected RCDB image and 32 channel "
            "records."};
}

NorixSerialError NorixSerialError::missingWriteBaseline() {
    return {Kind::missingWriteBaseline,
            "The captured Ki write baseline is missing from this app. Nothing was written."};
}

}  // namespace ferrolink
