/*
 * Runs the connection and identity handshakes on the port and turns the outcome into the radio
 * check. A known model passes; an unknown model, a missing handshake reply or a failed identity is
 * a radio fault. Any other serial error is a cable fault carrying the error's own text. Exceptions
 * of other types are not caught here.
 */
#include "doctor/radio_check.hpp"

#include "link/norix_serial_error.hpp"
#include "link/radio_identification.hpp"

namespace ferrolink::doctor {

namespace {

const std::string seatAdvice =
    "Switch the radio on, seat the cable firmly in its socket, then check again.";

}  // namespace

CableCheck radioCheck(const std::string& port, const LinkContext& link) {
    try {
        const auto radio = NorixSerialReader::identifyAttachedRadio(port, link);
        // The radio answered, but its identity text maps to no known model.
        if (!radio.model) {
            return {"radio", Finding::radioFault,
                    "A radio answers but is not a ZP5K or ZP5Ki (" + radio.identity + ")",
                    "Ferrolink programs ZP5K and ZP5Ki radios only: connect one of those."};
        }
        return {
            "radio",
            Finding::passed,
            "Radio " + std::string(rawValue(*radio.model)) + " answers (" + radio.identity + ")",
            {}};
    } catch (const NorixSerialError& error) {
        switch (error.kind()) {
            case NorixSerialError::Kind::noConnectionReply:
                return {"radio", Finding::radioFault, "No radio answers the connection handshake",
                        seatAdvice};
            case NorixSerialError::Kind::identityFailed:
                return {"radio", Finding::radioFault,
                        "A radio connected but did not say which radio it is", seatAdvice};
            // Covers serial error kinds other than the two handshake failures.
            default:
                return {"radio", Finding::cableFault, error.what(),
                        "See the checks above; unplug the cable and plug it in again if they "
                        "all passed."};
        }
    }
}

}  // namespace ferrolink::doctor
