#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace ferrolink {

/// Where the program's resource files are looked for: a list of folders, searched in order.
struct ResourceLocation {
    std::vector<std::filesystem::path> folders;

    /// The file "name.extension" in the first folder that holds it; nothing if none does.
    std::optional<std::filesystem::path> find(std::string_view name,
                                              std::string_view extension) const;

    /// The program's own folders: beside the executable (the build tree copies the resources
    /// there), the installed layout "../share/ferrolink" relative to it, and the named resource
    /// folder "Ferrolink_Ferrolink.bundle" beside it. Resolved once per process.
    static const ResourceLocation& application();

    bool operator==(const ResourceLocation&) const = default;
};

namespace NorixSerialReader {

/// The installed resource "name.extension", if the program has it.
std::optional<std::filesystem::path> resourceURL(std::string_view name, std::string_view extension);

}  // namespace NorixSerialReader

}  // namespace ferrolink
