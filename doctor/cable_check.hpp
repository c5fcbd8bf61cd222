#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferrolink::doctor {

/// What one check found.
enum class Finding {
    passed,
    /// Something about the cable, its device or the system keeps Ferrolink from the radio.
    cableFault,
    /// The cable is fine but the radio did not answer as a radio Ferrolink programs.
    radioFault,
};

/// One line of the diagnosis.
struct CableCheck {
    /// The check's name in JSON: "device", "permission", "holders", "modem_manager", "braille",
    /// "radio".
    std::string name;
    Finding finding = Finding::passed;
    /// What was found, as one sentence: "In use by minicom (PID 4242)".
    std::string text;
    /// For a fault, the one thing to do; empty otherwise.
    std::string advice;

    bool operator==(const CableCheck&) const = default;
};

/// Every check of one cable, in the order they are shown.
struct CableReport {
    std::string port;
    std::vector<CableCheck> checks;

    /// The worst finding: a cable fault before a radio fault.
    Finding verdict() const;
};

/// "passed", "cable_fault", "radio_fault": a finding as JSON names it.
std::string_view findingName(Finding finding);

/// The marks of a check line: "✔" and "✖", or "ok" and "FAIL" for a terminal whose character
/// set has no such marks (padded to one width, so that the texts after them line up).
struct Marks {
    std::string_view passed = "\u2714";
    std::string_view failed = "\u2716";

    static Marks ascii() { return {"ok  ", "FAIL"}; }
};

/// The diagnosis as plain text, as the command line prints it and the window copies it: the
/// port, then per check its mark and text and, under a fault, its advice.
std::string reportText(const CableReport& report, const Marks& marks = {});

}  // namespace ferrolink::doctor
