#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "link/cable_lock.hpp"
#include "link/norix_serial_error.hpp"
#include "link/posix_serial_port.hpp"
#include "support/child_process.hpp"
#include "support/pty_pair.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

using test_support::PtyPair;

/// The text of a cable in use by `holder`.
std::string inUseBy(const std::string& holder) {
    return "The programming cable is in use by " + holder +
           ". Wait until it has finished with the radio, or close it, then try again. Nothing was "
           "sent to the radio.";
}

const std::string inUseText = inUseBy("another program");

/// This process as the text of a cable it holds names it: "link_tests (PID 4242)".
std::string thisProcess() {
    std::ifstream comm("/proc/self/comm");
    std::string command;
    std::getline(comm, command);
    return command + " (PID " + std::to_string(::getpid()) + ")";
}

/// What opening `path` gives: "opened", or the error's text.
std::string openOutcome(const std::string& path) {
    try {
        PosixSerialPort port(path);
        return "opened";
    } catch (const NorixSerialError& error) {
        return error.kind() == NorixSerialError::Kind::openFailed ? error.what() : "other error";
    }
}

/// The outcome of opening `path` in another process, as the superuser (when the tests run as
/// one) or as the unprivileged user "nobody".
std::string openOutcomeInAnotherProcess(const std::string& path, bool unprivileged) {
    return test_support::inChildProcess([&path] { return openOutcome(path); },
                                        unprivileged && ::geteuid() == 0);
}

TEST(CableLockTest, TwoPortsOnOneCableTheSecondIsRefusedUntilTheFirstCloses) {
    PtyPair pty;
    std::optional<PosixSerialPort> first(std::in_place, pty.slavePath());
    EXPECT_EQ(openOutcome(pty.slavePath()), inUseText);
    first.reset();
    EXPECT_EQ(openOutcome(pty.slavePath()), "opened");
}

TEST(CableLockTest, AnotherProcessIsRefusedWhileTheCableIsHeldAndServedAfter) {
    PtyPair pty;
    // A process without privileges meets the terminal's exclusive mode; the superuser passes it.
    pty.openToEveryone();
    std::optional<PosixSerialPort> held(std::in_place, pty.slavePath());
    // The lock stops another Ferrolink process whatever its privileges; the terminal's exclusive
    // mode stops an unprivileged one already at its open. Either way the refusal names this
    // process, found by its descriptor or, for a user who may not read those, by its lock.
    for (const bool unprivileged : {false, true}) {
        EXPECT_EQ(openOutcomeInAnotherProcess(pty.slavePath(), unprivileged),
                  inUseBy(thisProcess()))
            << "unprivileged " << unprivileged;
    }
    held.reset();
    // The exclusive mode ends with the port, although the terminal lives on.
    for (const bool unprivileged : {false, true}) {
        EXPECT_EQ(openOutcomeInAnotherProcess(pty.slavePath(), unprivileged), "opened")
            << "unprivileged " << unprivileged;
    }
}

TEST(CableLockTest, EveryNodeOfOneDeviceIsOneCable) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node takes the superuser";
    }
    // Two nodes of one device, each a file of its own; a pseudo-terminal opens only through its
    // own node, so the null device stands in for the cable.
    test_support::TempFolder folder;
    struct stat device {};
    ASSERT_EQ(::stat("/dev/null", &device), 0);
    std::vector<std::string> nodes;
    for (const char* name : {"cable", "twin"}) {
        nodes.push_back((folder.path() / name).string());
        ASSERT_EQ(::mknod(nodes.back().c_str(), S_IFCHR | 0600, device.st_rdev), 0);
    }

    for (const std::size_t first : {0u, 1u}) {
        const std::string& other = nodes[1 - first];
        std::optional<PosixSerialPort> held(std::in_place, nodes[first]);
        EXPECT_EQ(openOutcome(other), inUseText) << nodes[first];
        EXPECT_EQ(openOutcomeInAnotherProcess(other, false), inUseText) << nodes[first];
        held.reset();
        EXPECT_EQ(openOutcome(other), "opened") << nodes[first];
    }
}

TEST(CableLockTest, TheLockFolderIsTheFirstThatEveryUserCanCreateFilesIn) {
    test_support::TempFolder root;
    const auto folder = [&](const char* name, mode_t mode) {
        const std::filesystem::path path = root.path() / name;
        std::filesystem::create_directory(path);
        ::chmod(path.c_str(), mode);
        return path;
    };
    const auto missing = root.path() / "missing";
    const auto ownerOnly = folder("owner-only", 0755);
    const auto notSticky = folder("not-sticky", 0777);
    const auto shared = folder("shared", 01777);
    const auto alsoShared = folder("also-shared", 01777);
    const struct {
        std::vector<std::filesystem::path> candidates;
        std::filesystem::path chosen;
    } cases[] = {
        {{missing, ownerOnly, notSticky, shared, alsoShared}, shared},
        {{alsoShared, shared}, alsoShared},
        {{missing, ownerOnly, notSticky}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cableLockFolder(c.candidates), c.chosen);
    }
}

}  // namespace
}  // namespace ferrolink
