#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ferrolink {

/// The one error of radio work. `what()` is the text shown to the user.
class NorixSerialError : public std::runtime_error {
public:
    enum class Kind {
        openFailed,
        configureFailed,
        wrongModel,
        blockReadFailed,
        writePreparationFailed,
        writeBlockFailed,
        readBackMismatch,
        noConnectionReply,
        identityFailed,
        invalidRadioImage,
        missingWriteBaseline,
    };

    static NorixSerialError openFailed(const std::string& text);
    /// An openFailed of its own: the cable is held by another program (or another operation of
    /// this one). `holder` names the holding processes, "minicom (PID 4242)", when they can be
    /// found. Nothing was sent.
    static NorixSerialError cableInUse(const std::string& holder = {});
    static NorixSerialError configureFailed(const std::string& text);
    /// `detected` is the model the radio identified as, when it named one.
    static NorixSerialError wrongModel(const std::string& expected, const std::string& identity,
                                       const std::string& detected = {});
    /// A wrongModel of its own: the verification read found another radio than the one written.
    static NorixSerialError differentRadio(const std::string& writtenIdentity,
                                           const std::string& identity);
    /// The radio on the cable is not the one a backup to be restored was taken from.
    static NorixSerialError otherRadioThanBackup(const std::string& backupIdentity,
                                                 const std::string& identity);
    static NorixSerialError blockReadFailed(std::int64_t address);
    static NorixSerialError writePreparationFailed(const std::string& text);
    static NorixSerialError writeBlockFailed(std::int64_t address, const std::string& text);
    static NorixSerialError readBackMismatch(const std::string& text);
    static NorixSerialError noConnectionReply();
    static NorixSerialError identityFailed();
    static NorixSerialError invalidRadioImage();
    static NorixSerialError missingWriteBaseline();

    Kind kind() const { return kind_; }
    /// The text payload (openFailed, configureFailed, writePreparationFailed, writeBlockFailed,
    /// readBackMismatch) or the expected model (wrongModel).
    const std::string& text() const { return text_; }
    const std::string& identity() const { return identity_; }
    /// The model a wrongModel radio identified as ("ZP5K", "ZP5Ki"); empty when it named none.
    const std::string& detectedModel() const { return detected_; }
    std::int64_t address() const { return address_; }

private:
    NorixSerialError(Kind kind, const std::string& description, std::string text = {},
                     std::string identity = {}, std::int64_t address = 0);

    Kind kind_;
    std::string text_;
    std::string identity_;
    std::int64_t address_;
    std::string detected_;
};

/// The text of openFailed for the errno value of a failed open: the platform's text, and for a
/// lack of permission (EACCES) how a Linux user gets access to serial ports.
std::string openFailureText(int error);

/// An address as the radio texts print it: "0x%05X".
std::string formatAddress(std::int64_t address);

}  // namespace ferrolink
