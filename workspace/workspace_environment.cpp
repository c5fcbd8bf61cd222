#include "workspace/workspace_environment.hpp"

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
    };
}

}  // namespace ferrolink
