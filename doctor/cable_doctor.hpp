#pragma once

#include <optional>
#include <string>

#include "doctor/cable_check.hpp"
#include "doctor/doctor_system.hpp"
#include "link/link_context.hpp"

namespace ferrolink::doctor {

/// Diagnoses one cable: its device, this user's permission, the programs that hold it, the
/// services that take or probe serial adapters, and, when `radioLink` is given, the radio that
/// answers on it (connection and identity only). Never writes to a radio. The radio is not asked
/// when the cable cannot be opened (no device, no permission, held by another program).
CableReport examineCable(const std::string& port, const DoctorSystem& system,
                         const std::optional<LinkContext>& radioLink);

}  // namespace ferrolink::doctor
