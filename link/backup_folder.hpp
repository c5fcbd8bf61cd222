#pragma once

#include <filesystem>

namespace ferrolink {

/// "`home`/Documents/Norix Radio Backups" as an absolute path: a relative `home` is taken from the
/// working folder now, so that every record names its files absolutely and the commands it
/// prints work from any folder. LinkContext::system() takes it once, at the program's start.
/// When the working folder cannot be had, the path stays as it is.
std::filesystem::path backupFolderIn(const std::filesystem::path& home);

}  // namespace ferrolink
