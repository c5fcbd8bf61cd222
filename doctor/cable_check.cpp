/*
 * Sums up and renders a cable's diagnosis: the worst finding across its checks, a finding's JSON
 * name, and the plain-text report that prints a mark per check and advice under faults.
 */
#include "doctor/cable_check.hpp"

namespace ferrolink::doctor {

Finding CableReport::verdict() const {
    Finding worst = Finding::passed;
    for (const CableCheck& check : checks) {
        // A cable fault outranks everything, so it ends the scan at once; radio faults only raise
        // the result. Example: passed, radioFault, cableFault gives cableFault.
        if (check.finding == Finding::cableFault) {
            return Finding::cableFault;
        }
        if (check.finding == Finding::radioFault) {
            worst = Finding::radioFault;
        }
    }
    return worst;
}

std::string_view findingName(Finding finding) {
    switch (finding) {
        case Finding::passed:
            return "passed";
        case Finding::cableFault:
            return "cable_fault";
        case Finding::radioFault:
            return "radio_fault";
    }
    // Reached only for a value outside the enum's three.
    return "passed";
}

std::string reportText(const CableReport& report, const Marks& marks) {
    std::string text = report.port + "\n";
    for (const CableCheck& check : report.checks) {
        const bool passed = check.finding == Finding::passed;
        text += "  " + std::string(passed ? marks.passed : marks.failed) + " " + check.text + "\n";
        // Advice is printed only under a failing check, and only when it is non-empty.
        if (!passed && !check.advice.empty()) {
            text += "      " + check.advice + "\n";
        }
    }
    return text;
}

}  // namespace ferrolink::doctor
