/*
 * Runs shell commands through popen and gathers all of their standard output; quoted wraps a path
 * in single quotes for such command lines.
 */
#include "support/command_output.hpp"

#include <cstdio>

namespace ferrolink::test_support {

std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A failed popen gives an empty string, the same as a command that printed nothing.
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, count);
    }
    ::pclose(pipe);
    return output;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace ferrolink::test_support
