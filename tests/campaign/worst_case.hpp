#pragma once

#include "link/clock.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::campaign {

// The longest each radio operation may take when every exchange runs to its timeout, from the
// link's documented timeouts and retries, plus the wire time of every byte it may move. An
// operation that runs longer is waiting somewhere it should not.

/// A whole read: open and DTR/RTS pulse, three connection attempts of 2 s, the Ki preamble's
/// 0.35 s, three identity attempts of 1.2 s, three attempts of 1.0 s per block each followed by a
/// wake of 1.2 s, and the closing's 0.4 s; each wait may overrun by one 0.25 s poll.
Duration worstCaseRead(RadioModel model);

/// A whole write: open and pulse, the connection, the preamble's drain, nine handshakes and 630
/// blocks of 1.5 s each, and the closing's 0.5 s drain.
Duration worstCaseWrite(RadioModel model);

/// The cable reset: open, the DTR/RTS pulse, flush, close.
Duration worstCaseRefresh();

}  // namespace ferrolink::campaign
