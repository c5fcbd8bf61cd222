#pragma once

#include "link/nrnp_stream.hpp"

namespace ferrolink::NorixSerialReader {

/// Opens the link on a configured, flushed port: up to three attempts of writing `connect` and
/// waiting 2 s (in 0.25 s slices) for a frame equal to `connectReply` byte for byte. Before the
/// second and third attempt the modem lines are pulsed (150 ms each way) and the port flushed;
/// failures of those calls are ignored. Throws NorixSerialError::noConnectionReply, or
/// configureFailed when the port fails.
void establishConnection(NRNPStream& stream);

}  // namespace ferrolink::NorixSerialReader
