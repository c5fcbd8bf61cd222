/*
 * Gathers the registration functions of the commands that act on radios and files; main adds the
 * demo command after them.
 */
#include "cli/commands.hpp"

namespace ferrolink::cli {

std::vector<CommandRegistration> machineCommands() {
    return {addPortsCommand,  addReadCommand,  addProgramCommand, addRestoreCommand,
            addVerifyCommand, addPlanCommand,  addRecordsCommand, addDiffCommand,
            addSheetCommand,  addDoctorCommand};
}

}  // namespace ferrolink::cli
