// doctor: one line per check with its mark, advice under each fault, and the exit status of the
// worst finding.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_bench.hpp"
#include "doctor/fake_system.hpp"
#include "sim/fault_plan.hpp"
#include "sim/simulated_radio.hpp"

namespace ferrolink::cli::test {
namespace {

using testing::HasSubstr;

const std::string usb0 = "/dev/ttyUSB0";

/// A bench whose machine is a fake system with the one cable /dev/ttyUSB0, open to this user.
struct DoctorBench {
    // The fake system lists one FTDI cable and reports the current effective user as the one
    // asking. The device list holds `ttyUSB0` and `ttyS0`, and the bench still fails to open any
    // port not attached.
    DoctorBench() {
        fake.addCable("ttyUSB0", "0403", "6001");
        bench.environment().machine.doctorSystem = [this] {
            return fake.system({::geteuid(), "alice", {}});
        };
        bench.environment().machine.deviceNames = [] {
            return std::vector<std::string>{"ttyUSB0", "ttyS0"};
        };
    }

    test_support::FakeSystem fake;
    CliBench bench;
};

TEST(DoctorCommandTest, AFreeCableWithARadioPassesEveryCheck) {
    DoctorBench doctor;
    // Attaching puts a simulated ZP5K behind the port, so the radio check can run.
    doctor.bench.attach(usb0, RadioModel::zp5k);
    ASSERT_EQ(doctor.bench.run({"doctor", "--port", usb0}), 0) << doctor.bench.err();
    const std::string out = doctor.bench.out();
    EXPECT_THAT(out, HasSubstr("/dev/ttyUSB0\n"
                               "  \u2714 Device /dev/ttyUSB0: driver ftdi_sio, USB 0403:6001, "
                               "serial FLttyUSB0\n"
                               "  \u2714 This user may open it\n"
                               "  \u2714 No other program has it open\n"));
    EXPECT_THAT(out, HasSubstr("  \u2714 Radio ZP5K answers ("));
    // Only the two handshakes: the radio's memory is neither read nor written.
    for (const std::string& request : doctor.bench.cable(usb0).radio().conversation()) {
        EXPECT_THAT(request, testing::AnyOf("connect", "identity 4", "closing")) << request;
    }
}

TEST(DoctorCommandTest, TheExitStatusIsTheWorstFinding) {
    // Each case gives a setup for a fresh bench, the arguments, the expected exit status and a
    // fragment of standard output.
    struct Case {
        const char* name;
        void (*setUp)(DoctorBench&);
        std::vector<std::string> arguments;
        int status;
        std::string shown;
    };
    // Passing exits 0, cable faults exit 3 (the port is held, it will not open, or there is no
    // cable at all), and a radio that does not answer exits 4. An empty `shown` matches any
    // output, since every string contains the empty one.
    const Case cases[] = {
        {"every cable found, no radio asked",
         [](DoctorBench&) {},
         {"doctor"},
         0,
         "  \u2714 No Braille display service claims this adapter\n"},
        {"held by another program",
         [](DoctorBench& doctor) { doctor.fake.addProcess(4242, "minicom", {usb0}); },
         {"doctor"},
         3,
         "  \u2716 In use by minicom (PID 4242)\n"
         "      Close it (or end it: kill 4242), then check again.\n"},
        {"a silent radio",
         [](DoctorBench& doctor) {
             // A silence fault on the connection request means the radio gets the handshake but
             // never replies.
             doctor.bench.attach(usb0, RadioModel::zp5ki)
                 .radio()
                 .faults()
                 .replies.push_back(
                     sim::ReplyFault::silence(sim::RequestMatch{}.command(sim::connectionRequest)));
         },
         {"doctor", "--port", usb0},
         4,
         "  \u2716 No radio answers the connection handshake\n"},
        {"a cable that does not open",
         [](DoctorBench&) {},
         {"doctor", "--port", usb0},
         3,
         "  \u2716 Could not open the programming cable: "},
        {"no cable at all",
         [](DoctorBench& doctor) {
             doctor.bench.environment().machine.deviceNames = [] {
                 return std::vector<std::string>{};
             };
         },
         {"doctor"},
         3,
         ""},
    };
    for (const Case& test : cases) {
        // A fresh bench for each case keeps processes, faults and attached cables from carrying
        // over.
        DoctorBench doctor;
        test.setUp(doctor);
        EXPECT_EQ(doctor.bench.run(test.arguments), test.status) << test.name;
        EXPECT_THAT(doctor.bench.out(), HasSubstr(test.shown)) << test.name;
    }
}

TEST(DoctorCommandTest, PlainMarksAndJSON) {
    DoctorBench doctor;
    doctor.fake.addProcess(4242, "minicom", {usb0});
    // With check marks off, the words "ok" and "FAIL" replace the symbols, and advice is indented
    // further to line up.
    doctor.bench.environment().console.checkMarks = false;
    ASSERT_EQ(doctor.bench.run({"doctor"}), 3);
    EXPECT_THAT(doctor.bench.out(), HasSubstr("  ok   This user may open it\n"
                                              "  FAIL In use by minicom (PID 4242)\n"
                                              "         Close it (or end it: kill 4242), then "
                                              "check again.\n"));

    // With `--json` there is one line per port, and its checks follow the text's order: index 2 is
    // the holders check, and index 1, which passed, has null advice.
    ASSERT_EQ(doctor.bench.run({"doctor", "--json"}), 3);
    const auto lines = doctor.bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["port"], usb0);
    EXPECT_EQ(lines[0]["result"], "cable_fault");
    EXPECT_EQ(lines[0]["checks"][2], nlohmann::json::parse(R"json({"name": "holders",
        "result": "cable_fault", "text": "In use by minicom (PID 4242)",
        "advice": "Close it (or end it: kill 4242), then check again."})json"));
    EXPECT_EQ(lines[0]["checks"][1]["advice"], nullptr);
}

}  // namespace
}  // namespace ferrolink::cli::test
