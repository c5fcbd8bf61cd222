#pragma once

#include <filesystem>
#include <string>

namespace ferrolink::test_support {

/// What the shell command `command` prints on its standard output.
std::string outputOf(const std::string& command);

/// `path` in single quotes for the shell (a path of the tests, which holds no quote).
std::string quoted(const std::filesystem::path& path);

}  // namespace ferrolink::test_support
