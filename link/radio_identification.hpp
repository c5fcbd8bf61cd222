#pragma once

#include <optional>
#include <string>

#include "formats/byte_buffer.hpp"
#include "link/link_context.hpp"
#include "link/nrnp_stream.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// Asks a connected radio for its identity (mode 4), up to three times, waiting 1.2 s for each
/// reply; the identity reply frame, or nothing when the radio gave none.
std::optional<Bytes> askIdentity(NRNPStream& stream);

/// The radio that answers on a cable.
struct AttachedRadio {
    /// The identity text, as printableIdentity makes it.
    std::string identity;
    /// The model it identified as; nothing when it named no model Ferrolink knows.
    std::optional<RadioModel> model;
};

/// Finds out which radio answers on `port` without reading or writing its memory: opens and
/// configures the cable, connects, asks for the identity (and, when none comes, sends the Ki
/// preamble and asks again, as a Ki may want it first), then sends the closing request. The port
/// is closed on every way out.
///
/// Throws NorixSerialError: openFailed, configureFailed, noConnectionReply, identityFailed.
AttachedRadio identifyAttachedRadio(const std::string& port, const LinkContext& context);

}  // namespace ferrolink::NorixSerialReader
