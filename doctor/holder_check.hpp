#pragma once

#include <string>

#include "doctor/cable_check.hpp"
#include "doctor/doctor_system.hpp"
#include "link/cable_holders.hpp"

namespace ferrolink::doctor {

/// Who holds the device: a fault naming each process that has it open, or, when none can be
/// named but a brief open was refused as busy (`openError` EBUSY), one naming no one.
CableCheck holderCheck(const std::vector<CableHolder>& holders, int openError);

}  // namespace ferrolink::doctor
