/*
 * Runs the cable doctor's examineCable against a FakeSystem and checks its named findings one at a
 * time. Each test builds the fake's cables, processes, locks and files, examines /dev/ttyUSB0 as a
 * user from FakeSystem::stranger, and picks one check by name through checkOf. The checks covered
 * tell the device apart by driver and USB ids, find other holders by open descriptors and lock
 * files, explain missing permission from the group file and the session's groups, flag brltty and
 * ModemManager udev setups, and report a missing device without asking the radio.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "doctor/cable_doctor.hpp"
#include "doctor/fake_system.hpp"

namespace ferrolink::doctor {
namespace {

using test_support::FakeSystem;

/// The check called `name` of a report; a failure when there is none.
CableCheck checkOf(const CableReport& report, const std::string& name) {
    // The first check with the name is returned.
    for (const CableCheck& check : report.checks) {
        if (check.name == name) {
            return check;
        }
    }
    // ADD_FAILURE does not stop the test, so the default check returned here also fails the
    // caller's comparisons.
    ADD_FAILURE() << "no check " << name;
    return {};
}

CableCheck examined(const FakeSystem& fake, const std::string& name,
                    const UserIdentity& user = FakeSystem::stranger()) {
    // The link argument is left empty here; only the missing-device test passes a LinkContext.
    return checkOf(examineCable("/dev/ttyUSB0", fake.system(user), std::nullopt), name);
}

TEST(CableDoctorTest, TheDeviceCheckNamesWhatTellsTheCableApart) {
    FakeSystem fake;
    // With no driver given, the fake's cable reports driver ftdi_sio and serial FLttyUSB0, as the
    // expected text shows.
    fake.addCable("ttyUSB0", "0403", "6001");
    EXPECT_EQ(examined(fake, "device"),
              (CableCheck{"device",
                          Finding::passed,
                          "Device /dev/ttyUSB0: driver ftdi_sio, USB 0403:6001, serial FLttyUSB0",
                          {}}));
}

TEST(CableDoctorTest, HoldersAreFoundByTheirDescriptorsAndLocks) {
    struct Case {
        const char* name;
        void (*setUp)(FakeSystem&);
        Finding finding;
        std::string text;
    };
    // Every case also has ttyUSB1 present, so descriptors and locks on that other cable must never
    // count as holders of ttyUSB0.
    const Case cases[] = {
        {"nobody", [](FakeSystem& fake) { fake.addProcess(100, "bash", {"/dev/ttyUSB1"}); },
         Finding::passed, "No other program has it open"},
        {"a descriptor",
         [](FakeSystem& fake) {
             fake.addProcess(100, "bash", {"/dev/pts/0", "/dev/ttyUSB1"});
             fake.addProcess(4242, "minicom", {"/dev/null", "/dev/ttyUSB0"});
         },
         Finding::cableFault, "In use by minicom (PID 4242)"},
        {"this process's own descriptor",
         [](FakeSystem& fake) { fake.addProcess(1, "ferrolink-cli", {"/dev/ttyUSB0"}); },
         Finding::passed, "No other program has it open"},
        {"another user's lock",
         [](FakeSystem& fake) {
             // A lock whose PID has no process name is expected to be reported as another user's
             // process; the lock of PID 78 on ttyUSB1 must be ignored.
             fake.addProcess(77, "");
             fake.addLock(77, "ttyUSB0");
             fake.addLock(78, "ttyUSB1");
         },
         Finding::cableFault, "In use by a process of another user (PID 77)"},
        {"both",
         [](FakeSystem& fake) {
             // PID 900 both opens and locks the cable yet must be named once, with both holders in
             // one sentence.
             fake.addProcess(4242, "minicom", {"/dev/ttyUSB0"});
             fake.addProcess(900, "ferrolink", {"/dev/ttyUSB0"});
             fake.addLock(900, "ttyUSB0");
         },
         Finding::cableFault, "In use by ferrolink (PID 900) and minicom (PID 4242)"},
    };
    for (const Case& test : cases) {
        FakeSystem fake;
        fake.addCable("ttyUSB0", "0403", "6001");
        fake.addCable("ttyUSB1", "10c4", "ea60", "cp210x", "188:1");
        test.setUp(fake);
        const CableCheck check = examined(fake, "holders");
        EXPECT_EQ(check.finding, test.finding) << test.name;
        EXPECT_EQ(check.text, test.text) << test.name;
    }
}

TEST(CableDoctorTest, AHolderIsToldToCloseButFerrolinkIsWaitedFor) {
    FakeSystem fake;
    fake.addCable("ttyUSB0", "0403", "6001");
    fake.addProcess(4242, "minicom", {"/dev/ttyUSB0"});
    EXPECT_EQ(examined(fake, "holders").advice,
              "Close it (or end it: kill 4242), then check again.");
    // Once a Ferrolink process holds the cable, the advice is to wait, even though minicom still
    // holds it too.
    fake.addProcess(900, "ferrolink-cli", {"/dev/ttyUSB0"});
    // Ending a write half-way would leave the radio half written.
    EXPECT_EQ(examined(fake, "holders").advice,
              "Wait until Ferrolink has finished with the radio, then check again.");
}

TEST(CableDoctorTest, PermissionTellsASessionWithoutTheGroupFromAUserWithout) {
    // The device group is this test process's effective group id, named dialout in the fake group
    // file.
    const unsigned deviceGroup = ::getegid();
    const std::string groupLine = "dialout:x:" + std::to_string(deviceGroup) + ":";
    struct Case {
        const char* name;
        std::string groupFile;
        std::vector<unsigned> session;
        CableCheck expected;
    };
    // In the third case alicia must not count as alice, and the empty session holds no group, so
    // the advice is to add alice to the group.
    const Case cases[] = {
        {"in the session",
         groupLine + "alice\n",
         {deviceGroup},
         {"permission", Finding::passed, "This user may open it (group dialout)", {}}},
        {"in the group file only",
         "users:x:100:\n" + groupLine + "bob,alice\n",
         {},
         {"permission", Finding::cableFault,
          "This user (alice) may not open it: alice is in group dialout in the group file, but "
          "not yet in this login session",
          "Log out and log in again (or restart the computer), then check again."}},
        {"not in the group",
         groupLine + "bob,alicia\n",
         {},
         {"permission", Finding::cableFault,
          "This user (alice) may not open it: it is open to group dialout, which alice is not in",
          "sudo usermod -aG dialout alice, then log out and log in again."}},
    };
    for (const Case& test : cases) {
        FakeSystem fake;
        fake.addCable("ttyUSB0", "0403", "6001");
        fake.write("etc/group", test.groupFile);
        EXPECT_EQ(examined(fake, "permission", FakeSystem::stranger(test.session)), test.expected)
            << test.name;
    }
}

TEST(CableDoctorTest, ABrailleRuleClaimingTheAdapterIsAFaultUnlessMasked) {
    // The claim matches the adapter in PRODUCT form, with the vendor 0403 written as 403; a rule
    // for product 6010 must not match.
    const std::string claim = "ENV{PRODUCT}==\"403/6001/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\"\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rules;
        Finding finding;
    };
    // An empty file of the same name under etc/udev/rules.d masks the packaged rule, as udev lets
    // that folder override the others; the same claim in a file with another name is expected to
    // pass.
    const Case cases[] = {
        {"claimed", {{"usr/lib/udev/rules.d/85-brltty.rules", claim}}, Finding::cableFault},
        {"claimed by ids",
         {{"lib/udev/rules.d/85-brltty.rules",
           "SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
           "GOTO=\"b\"\n"}},
         Finding::cableFault},
        {"another adapter",
         {{"usr/lib/udev/rules.d/85-brltty.rules", "ENV{PRODUCT}==\"403/6010/*\"\n"}},
         Finding::passed},
        {"commented out",
         {{"usr/lib/udev/rules.d/85-brltty.rules", "# " + claim}},
         Finding::passed},
        {"masked by the administrator",
         {{"usr/lib/udev/rules.d/85-brltty.rules", claim},
          {"etc/udev/rules.d/85-brltty.rules", ""}},
         Finding::passed},
        {"another service's rule",
         {{"usr/lib/udev/rules.d/60-other.rules", claim}},
         Finding::passed},
    };
    for (const Case& test : cases) {
        FakeSystem fake;
        fake.addCable("ttyUSB0", "0403", "6001");
        for (const auto& [file, text] : test.rules) {
            fake.write(file, text);
        }
        const CableCheck check = examined(fake, "braille");
        EXPECT_EQ(check.finding, test.finding) << test.name;
        if (test.finding == Finding::cableFault) {
            // The text must name the offending rule file by its absolute path in parentheses.
            EXPECT_NE(check.text.find("(/" + test.rules.front().first + ")"), std::string::npos)
                << check.text;
        }
    }
}

TEST(CableDoctorTest, ARunningModemManagerNeedsTheIgnoreTag) {
    struct Case {
        const char* name;
        bool running;
        std::string udevData;
        Finding finding;
    };
    // Only ID_MM_DEVICE_IGNORE=1 in the device's udev data satisfies a running ModemManager; a
    // value of 0 counts as absent, and with ModemManager not running no data is needed.
    const Case cases[] = {
        {"running, tag absent", true, "E:ID_VENDOR_ID=0403\nG:uaccess\n", Finding::cableFault},
        {"running, tag present", true, "E:ID_MM_DEVICE_IGNORE=1\nG:uaccess\n", Finding::passed},
        {"running, tag cleared", true, "E:ID_MM_DEVICE_IGNORE=0\n", Finding::cableFault},
        {"not running", false, "", Finding::passed},
    };
    for (const Case& test : cases) {
        FakeSystem fake;
        fake.addCable("ttyUSB0", "0403", "6001");
        fake.write("run/udev/data/c188:0", test.udevData);
        if (test.running) {
            fake.addProcess(500, "ModemManager");
        }
        EXPECT_EQ(examined(fake, "modem_manager").finding, test.finding) << test.name;
    }
}

TEST(CableDoctorTest, AMissingDeviceIsOneFaultAndTheRadioIsNotAsked) {
    FakeSystem fake;
    LinkContext link;  // never used: nothing may be opened
    // No cable is added, so the device check fails and the radio check reports that it was
    // skipped, while the whole report's verdict stays a cable fault.
    const CableReport report = examineCable("/dev/ttyUSB3", fake.system(), link);
    EXPECT_EQ(report.verdict(), Finding::cableFault);
    EXPECT_EQ(checkOf(report, "device").text, "No device /dev/ttyUSB3");
    EXPECT_EQ(checkOf(report, "radio").text, "The radio was not asked: the cable cannot be opened");
}

}  // namespace
}  // namespace ferrolink::doctor
