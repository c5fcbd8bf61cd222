#pragma once

#include <optional>

#include "doctor/cable_check.hpp"
#include "doctor/device_facts.hpp"
#include "doctor/doctor_system.hpp"

namespace ferrolink::doctor {

/// The device itself: its path, stable name, driver, USB ids, serial number and, when a brief
/// open told it, the low-latency flag. A fault when there is no such device.
CableCheck deviceCheck(const DeviceFacts& facts, std::optional<bool> lowLatency);

/// Whether this user may open the device for reading and writing, and when not, why: a group the
/// group file gives the user but this login session does not have yet, a group the user is not
/// in, or an access control list.
CableCheck permissionCheck(const DeviceFacts& facts, const DoctorSystem& system);

}  // namespace ferrolink::doctor
