#include "workspace/workspace_environment.hpp"

#include <filesystem>
#include <system_error>

#include "link/port_configuration.hpp"

namespace ferrolink {

std::vector<std::string> systemDeviceNames() {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries("/dev", error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        names.push_back(entries->path().filename().string());
    }
    if (error) {
        return {};
    }
    return names;
}

WorkspaceEnvironment WorkspaceEnvironment::system(FileChooser& files) {
    return WorkspaceEnvironment{
        LinkContext::system(),
        &systemDeviceNames,
        [](const std::string& path) {
            NorixSerialReader::releaseConnection(path, LinkContext::system());
        },
        &files,
    };
}

}  // namespace ferrolink
