/*
 * Builds one cable's report from device facts read without opening the device. It appends the
 * checks in a fixed order: the device, then permission and holders when the device is present,
 * then the modem manager and Braille services, and last the radio when a link context is given.
 * The brief probe open runs only on a present device that this user may open, that no visible
 * program holds, and only when a probe function is set. The radio is asked only when the checks
 * before the service checks pass.
 */
#include "doctor/cable_doctor.hpp"

#include "doctor/device_checks.hpp"
#include "doctor/holder_check.hpp"
#include "doctor/radio_check.hpp"
#include "doctor/service_checks.hpp"

namespace ferrolink::doctor {

CableReport examineCable(const std::string& port, const DoctorSystem& system,
                         const std::optional<LinkContext>& radioLink) {
    const DeviceFacts facts = deviceFacts(port, system);
    CableCheck permission = permissionCheck(facts, system);
    const auto holders = cableHolders(port, {system.root, system.ownPid});
    // A brief open tells the low-latency flag, and a busy device whose holder cannot be seen;
    // only a device this user may open and nobody holds is opened.
    OpenProbe probe;
    const bool present = facts.present;
    // Opening a held or forbidden device would only repeat what the other checks already show. An
    // unset probe leaves error 0 and no low-latency flag.
    if (present && permission.finding == Finding::passed && holders.empty() && system.probe) {
        probe = system.probe(port);
    }
    CableReport report{port, {deviceCheck(facts, probe.lowLatency)}};
    bool opens = present;
    if (present) {
        report.checks.push_back(permission);
        report.checks.push_back(holderCheck(holders, probe.error));
        // The verdict is taken before the service checks are added, so a modem manager or Braille
        // fault never stops the radio from being asked.
        opens = report.verdict() == Finding::passed;
    }
    report.checks.push_back(modemManagerCheck(facts, runningCommands(system), system));
    report.checks.push_back(brailleCheck(facts, system));
    if (radioLink) {
        if (opens) {
            report.checks.push_back(radioCheck(port, *radioLink));
        } else {
            // Keeps the radio row in the report, marked as a cable fault, so the report shows the
            // radio was skipped.
            report.checks.push_back({"radio",
                                     Finding::cableFault,
                                     "The radio was not asked: the cable cannot be opened",
                                     {}});
        }
    }
    return report;
}

}  // namespace ferrolink::doctor
