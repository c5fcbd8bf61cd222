/*
 * Performs the connection handshake. It writes the fixed connect frame, then reads frames until
 * the fixed reply arrives, and retries with a modem-line pulse between attempts.
 */
#include "link/connection.hpp"

#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

constexpr int connectionAttempts = 3;
constexpr Duration repeatPulseWait = std::chrono::milliseconds(150);
constexpr double attemptSeconds = 2.0;
constexpr double sliceSeconds = 0.25;

void pulseModemLines(NRNPStream& stream) {
    SerialPort& port = stream.port();
    port.setModemLines(false);
    stream.clock().sleep(repeatPulseWait);
    port.setModemLines(true);
    stream.clock().sleep(repeatPulseWait);
    port.flush();
}

}  // namespace

void establishConnection(NRNPStream& stream) {
    Clock& clock = stream.clock();
    for (int attempt = 0; attempt < connectionAttempts; ++attempt) {
        if (attempt > 0) {
            pulseModemLines(stream);
        }
        stream.write(connect());
        const Duration deadline = clock.now() + seconds(attemptSeconds);
        // Frames other than the reply, and slices that bring nothing, just go round the loop; the
        // deadline is checked only between slices.
        while (clock.now() < deadline) {
            const auto frame = stream.nextFrame(sliceSeconds);
            if (frame && *frame == connectReply()) {
                return;
            }
        }
    }
    throw NorixSerialError::noConnectionReply();
}

}  // namespace ferrolink::NorixSerialReader
