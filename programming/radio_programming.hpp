#pragma once

#include <string>

#include "formats/byte_buffer.hpp"
#include "link/link_context.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// Writes a finished 130,000-byte target into the radio of `model` on `port`, as its profile
/// says (preamble, preparation, write span): programKi and programZP5K describe the two models'
/// sequences.
int programRadio(RadioModel model, const std::string& port, const Bytes& target,
                 const std::string& expectedIdentity, const LinkContext& context);

/// Writes a finished 130,000-byte target into the ZP5Ki on `port`: connection, preamble, the
/// identity compared with `expectedIdentity` (the read that preceded the write), the write
/// preparation handshakes, the 630 blocks of the ZP5Ki write plan, each acknowledged within
/// 1.5 s, and the closing request. Returns the number of acknowledged blocks (630). Throws
/// NorixSerialError: invalidRadioImage before the port is touched, openFailed, configureFailed,
/// noConnectionReply, writePreparationFailed or wrongModel ("same ZP5Ki") before anything is
/// written, writeBlockFailed with the address of the block that failed. The port is closed on
/// every way out.
int programKi(const std::string& port, const Bytes& target, const std::string& expectedIdentity,
              const LinkContext& context);

/// The same for a ZP5K: no preamble, one identity request before the cold memory probe, the ZP5K
/// write plan, wrongModel "same ZP5K".
int programZP5K(const std::string& port, const Bytes& target, const std::string& expectedIdentity,
                const LinkContext& context);

}  // namespace ferrolink::NorixSerialReader
