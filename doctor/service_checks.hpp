#pragma once

#include <set>
#include <string>

#include "doctor/cable_check.hpp"
#include "doctor/device_facts.hpp"
#include "doctor/doctor_system.hpp"

namespace ferrolink::doctor {

/// The command names of the processes running on the system ("proc/PID/comm").
std::set<std::string> runningCommands(const DoctorSystem& system);

/// A modem manager that runs without the ignore tag on this adapter may send its own probes to
/// the radio when the cable is plugged in: a fault. Running with the tag, or not running, passes.
CableCheck modemManagerCheck(const DeviceFacts& facts, const std::set<std::string>& running,
                             const DoctorSystem& system);

/// A Braille display service whose udev rules claim this adapter's USB ids takes the adapter as
/// its own, and the serial device vanishes when plugged in: a fault naming the rule file. A rule
/// file that a file of the same name in a folder of higher precedence masks does not count.
CableCheck brailleCheck(const DeviceFacts& facts, const DoctorSystem& system);

}  // namespace ferrolink::doctor
