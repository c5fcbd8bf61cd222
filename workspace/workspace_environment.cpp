/*
 * Builds the real machine's environment: the system link context, the device listing, cable
 * release through the serial reader with the system context, the given chooser kept by address,
 * `/dev` as device folder, and checks by the cable doctor.
 */
#include "workspace/workspace_environment.hpp"

#include "doctor/cable_doctor.hpp"
#include "link/cable_discovery.hpp"
#include "link/port_configuration.hpp"

namespace ferrolink {

WorkspaceEnvironment WorkspaceEnvironment::system(FileChooser& files) {
    return WorkspaceEnvironment{
        LinkContext::system(),
        [] { return ferrolink::deviceNames(); },
        [](const std::string& path) {
            NorixSerialReader::releaseConnection(path, LinkContext::system());
        },
        &files,
        "/dev",
        [](const std::string& port, const std::optional<LinkContext>& radio) {
            return doctor::examineCable(port, doctor::DoctorSystem::current(), radio);
        },
    };
}

}  // namespace ferrolink
