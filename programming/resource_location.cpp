/*
 * Finds resource files by searching, in order, folders derived once from the running executable's
 * path. If the platform gives no executable path, the folder list is empty and every lookup finds
 * nothing.
 */
#include "programming/resource_location.hpp"

#include <string>
#include <system_error>

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#endif

namespace ferrolink {

namespace {

/// The running program's own file; empty when the platform does not say.
std::filesystem::path executablePath() {
    std::error_code error;
#if defined(__APPLE__)
    std::uint32_t size = 0;
    // The first call, with no buffer, only stores the needed size; the second fills a buffer of
    // that size.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) {
        return {};
    }
    auto path = std::filesystem::canonical(buffer.c_str(), error);
#else
    // Elsewhere the /proc/self/exe link names the executable; an error in either branch yields an
    // empty path.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
#endif
    return error ? std::filesystem::path{} : path;
}

ResourceLocation locateApplicationResources() {
    const auto executable = executablePath();
    if (executable.empty()) {
        return {};
    }
    const auto folder = executable.parent_path();
    return {{folder, (folder / ".." / "share" / "ferrolink").lexically_normal(),
             folder / "Ferrolink_Ferrolink.bundle"}};
}

}  // namespace

std::optional<std::filesystem::path> ResourceLocation::find(std::string_view name,
                                                            std::string_view extension) const {
    std::string fileName{name};
    fileName += '.';
    fileName += extension;
    for (const auto& folder : folders) {
        std::error_code error;
        auto candidate = folder / fileName;
        // The error_code overload keeps a folder that cannot be examined from throwing; it simply
        // does not hold the file.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

const ResourceLocation& ResourceLocation::application() {
    // Resolved on the first call and reused afterwards.
    static const ResourceLocation location = locateApplicationResources();
    return location;
}

namespace NorixSerialReader {

std::optional<std::filesystem::path> resourceURL(std::string_view name,
                                                 std::string_view extension) {
    return ResourceLocation::application().find(name, extension);
}

}  // namespace NorixSerialReader

}  // namespace ferrolink
