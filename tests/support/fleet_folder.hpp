#pragma once

#include <filesystem>
#include <string>

#include "link/link_context.hpp"
#include "link/live_read_result.hpp"
#include "model/radio_model.hpp"
#include "model/write_kind.hpp"
#include "sim/virtual_clock.hpp"

namespace ferrolink::test_support {

/// Writes the record files of a fleet into one folder with the program's own writers: backups
/// (saveBackup), pending-verification records (savePendingVerification) and program reports
/// (saveProgramReport), as the program leaves them after reading, programming and verifying
/// radios. Each step moves the folder's clock on by a minute, so every record has a name and a
/// time of its own; radios are told apart by the serial number in their identity.
///
///     FleetFolder fleet(folder.path());
///     const auto before = fleet.read(RadioModel::zp5k, "5K0000001");
///     fleet.write(before);
///     fleet.verify(before);
class FleetFolder {
public:
    explicit FleetFolder(std::filesystem::path folder,
                         WallTime start = sim::VirtualClock::defaultStart());

    /// A read of the radio: its backup image and manifest.
    NorixLiveReadResult read(RadioModel model, const std::string& serial,
                             const std::string& port = "/dev/ttyUSB0");
    /// The same for a radio whose identity reply is `identityFrame`.
    NorixLiveReadResult read(RadioModel model, const Bytes& identityFrame,
                             const std::string& port = "/dev/ttyUSB0");
    /// A read of the radio holding `image` (one a write stopped part-way left, say).
    NorixLiveReadResult readHolding(RadioModel model, const std::string& serial,
                                    const Bytes& image);
    /// An acknowledged write after `before`: the pending record and its target copy.
    std::filesystem::path write(const NorixLiveReadResult& before,
                                const std::string& port = "/dev/ttyUSB0");
    /// The verification of the write after `before`: a read of its own, then the report and its
    /// target copy.
    std::filesystem::path verify(const NorixLiveReadResult& before,
                                 const std::string& port = "/dev/ttyUSB0");
    /// A restore after `before` that wrote the image of `backup` back: its pending record and
    /// target copy.
    std::filesystem::path restore(const NorixLiveReadResult& before,
                                  const NorixLiveReadResult& backup,
                                  const std::string& port = "/dev/ttyUSB0");
    /// The verification of that restore: a read of its own, then the "…-Restore-…" report.
    std::filesystem::path verifyRestore(const NorixLiveReadResult& before,
                                        const NorixLiveReadResult& backup,
                                        const std::string& port = "/dev/ttyUSB0");

    /// The identity text a radio of `model` with `serial` gives.
    static std::string identity(RadioModel model, const std::string& serial);
    /// The same radio's identity as records hold it: that text and its reply's digest.
    static RadioIdentity exactIdentity(RadioModel model, const std::string& serial);
    /// The target every write of `model` writes.
    static const Bytes& target(RadioModel model);

    sim::VirtualClock& clock() { return clock_; }
    const std::filesystem::path& folder() const { return context_.backupFolder; }

private:
    std::filesystem::path savePending(const NorixLiveReadResult& before, const Bytes& target,
                                      const std::filesystem::path& restoredBackup,
                                      const std::string& port);
    std::filesystem::path saveReport(const NorixLiveReadResult& before, const Bytes& target,
                                     WriteKind kind, const std::string& port);

    sim::VirtualClock clock_;
    LinkContext context_;
};

}  // namespace ferrolink::test_support
