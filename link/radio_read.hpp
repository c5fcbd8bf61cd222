#pragma once

#include <string>

#include "link/link_context.hpp"
#include "link/live_read_result.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// What a read requires of the image it reads.
enum class ImageCheck {
    /// "RCDB" and the 32 channel records: an image the program can decode and write over.
    radioImage,
    /// Nothing: the radio's memory is backed up whatever it holds. For a restore, which exists
    /// for radios a stopped write left holding part of two images.
    none,
};

/// Reads the whole memory of the radio on `port` and stores it as a read-only backup pair.
///
/// Opens and configures the cable, connects, sends the Ki preamble to a Ki, asks for the
/// identity (three attempts), checks the model against `requestedModel` before any memory is
/// read, reads the model's read plan in 200-byte blocks (three attempts each; a cold radio whose
/// address 0 reads as all 0xFF is woken and asked again) into a 130,000-byte image that starts as
/// 0xFF, checks "RCDB" at bytes 2-5 and the 32 channel records, sends the closing request and
/// saves the backup (with ImageCheck::none, the image is not checked). The port is closed on every
/// way out; no failed read leaves a backup and no read ever sends a memory write.
///
/// Throws NorixSerialError (openFailed, configureFailed, noConnectionReply, identityFailed,
/// wrongModel, blockReadFailed, invalidRadioImage), RCDError::missingChannels, or the file
/// errors of saveBackup.
NorixLiveReadResult readRadio(const std::string& port, RadioModel requestedModel,
                              const LinkContext& context,
                              ImageCheck check = ImageCheck::radioImage);

}  // namespace ferrolink::NorixSerialReader
