/*
 * Turns a 64-bit seed into a repeatable campaign scenario and renders a scenario as text for the
 * failure report. A scenario holds a radio model, a sequence of steps, a random fault plan for the
 * simulated radio and port, and record-folder flags. A single Draw, wrapping a seeded mt19937_64,
 * feeds every choice, so the order of draws in drawScenario fixes the values each seed yields;
 * moving or adding a draw shifts all later ones. drawRequest picks the requests to fault, both for
 * reply faults and for cable pulls.
 */
#include "tests/campaign/scenario.hpp"

#include <algorithm>
#include <random>
#include <sstream>

#include "link/frames.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::campaign {

namespace {

namespace Command = NorixSerialReader::Command;

using sim::ReplyFault;
using sim::RequestMatch;

// Wraps one engine so that every random choice consumes a single stream in call order. Each call
// builds a fresh distribution, so the engine is the only state.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}

    // Both bounds are inclusive: between(0, 9) yields one of ten values.
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(engine_); }
    template <typename T>
    const T& oneOf(const std::vector<T>& values) {
        // Picks uniformly by index; values must not be empty.
        return values[static_cast<std::size_t>(between(0, static_cast<int>(values.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

/// The requests the program sends, weighted towards the block transfers where most time goes.
RequestMatch drawRequest(Draw& draw) {
    RequestMatch match;
    // Ten equal outcomes: 5 and 6 give memory writes and 7 to 9 give memory reads, so block
    // transfers take half of all draws, 2 in 10 writes and 3 in 10 reads.
    switch (draw.between(0, 9)) {
        case 0:
            match.command(sim::connectionRequest);
            break;
        case 1:
            match.command(Command::identity)
                .mode(static_cast<std::uint8_t>(draw.oneOf(std::vector<int>{0, 2, 4, 7})));
            break;
        case 2:
            match.command(Command::capability);
            break;
        case 3:
            match.command(Command::closing);
            break;
        case 4:
            match.command(Command::preamble);
            break;
        case 5:
        case 6:
            match.command(Command::memoryWrite);
            break;
        default:
            match.command(Command::memoryRead);
            break;
    }
    const bool blocks =
        match.commandValue == Command::memoryRead || match.commandValue == Command::memoryWrite;
    // Block commands are matched at an occurrence from 1 to 700 and other commands at 1 to 4, so a
    // block fault can land deep inside a transfer.
    match.nth(blocks ? draw.between(1, 700) : draw.between(1, 4));
    if (draw.chance(0.3)) {
        match.times(draw.between(2, 4));  // a fault that repeats exhausts the retries
    }
    return match;
}

ReplyFault drawReplyFault(Draw& draw) {
    const RequestMatch when = drawRequest(draw);
    // Nine kinds, each with chance 1/9. The request is drawn first, so its draws come before the
    // kind's.
    switch (draw.between(0, 8)) {
        case 0:
            return ReplyFault::silence(when);
        case 1:
            return ReplyFault::corruptByte(when, static_cast<std::size_t>(draw.between(0, 40)));
        case 2:
            return ReplyFault::setByte(when, static_cast<std::size_t>(draw.between(12, 40)),
                                       static_cast<std::uint8_t>(draw.between(0, 255)));
        case 3:
            return ReplyFault::ackLength33(when);
        case 4: {
            // Garbage of 1 to 40 random bytes; the length is drawn first, then each byte in turn.
            Bytes garbage(static_cast<std::size_t>(draw.between(1, 40)));
            for (auto& byte : garbage) {
                byte = static_cast<std::uint8_t>(draw.between(0, 255));
            }
            return ReplyFault::garbageBefore(when, garbage);
        }
        case 5:
            return ReplyFault::extraFrameBefore(
                when, sim::RadioFrames::reply(Command::identity, Bytes{0x00}));
        case 6:
            return ReplyFault::split(when, static_cast<std::size_t>(draw.between(1, 30)),
                                     std::chrono::milliseconds(draw.between(1, 1600)));
        case 7:
            return ReplyFault::wrongAddress(when,
                                            static_cast<std::uint32_t>(draw.between(0, 129800)));
        default:
            return ReplyFault::payloadLength(when,
                                             static_cast<std::uint32_t>(draw.between(0, 260)));
    }
}

/// Another radio whose printable identity is the one of the scenario's radio: its identity reply
/// differs only in a piece the printable identity drops (its band, four letters).
Bytes sameTextOtherRadio(RadioModel model) {
    // Takes the model's identity frame with its default serial and changes the fourth letter of
    // the first UHF1 to 2, giving UHF2. It then reseals the frame. The frame must contain UHF1.
    Bytes frame = sim::RadioFrames::identityFrame(model, sim::RadioFrames::defaultSerial(model));
    const std::string_view band = "UHF1";
    const auto at = std::search(frame.begin(), frame.end(), band.begin(), band.end());
    at[3] = '2';
    sim::RadioFrames::resealPacket(frame);
    return frame;
}

sim::FaultPlan drawFaults(Draw& draw, RadioModel model) {
    sim::FaultPlan faults;
    // Three in ten scenarios return here and skip every later draw of this function, which also
    // changes the draws that follow in drawScenario.
    if (draw.chance(0.3)) {
        return faults;  // a healthy radio
    }
    // Zero to three reply faults, so a faulty radio may still have no reply fault.
    const int replyFaults = draw.between(0, 3);
    for (int i = 0; i < replyFaults; ++i) {
        faults.replies.push_back(drawReplyFault(draw));
    }
    if (draw.chance(0.1)) {
        faults.powerLossAfterBlock = draw.between(0, 640);
    }
    if (draw.chance(0.08)) {
        faults.cablePulledAt = drawRequest(draw);
    }
    if (draw.chance(0.1)) {
        // The range starts within 0 to 129000 and spans 1 to 900 more, so it ends at 129900 at
        // most.
        const auto first = static_cast<std::uint32_t>(draw.between(0, 129000));
        faults.nonStickyRanges.push_back(
            {first, first + static_cast<std::uint32_t>(draw.between(1, 900))});
    }
    faults.staysCold = draw.chance(0.05);
    // Of the 8 in 100 faulty scenarios that get another radio, half get sameTextOtherRadio. The
    // other half get identity OTHERRADIO, on the scenario's model or on a ZP5K with equal chance.
    if (draw.chance(0.08)) {
        faults.identityAfterPowerCycle =
            draw.chance(0.5) ? sameTextOtherRadio(model)
                             : sim::RadioFrames::identityFrame(
                                   draw.chance(0.5) ? model : RadioModel::zp5k, "OTHERRADIO");
    }
    if (draw.chance(0.03)) {
        // Each kind of port error is an errno value, drawn in 3 in 100 faulty scenarios.
        faults.port.openError = draw.oneOf(std::vector<int>{EACCES, ENOENT, EBUSY});
    }
    if (draw.chance(0.03)) {
        faults.port.lineSettingsError = draw.oneOf(std::vector<int>{EINVAL, EIO});
    }
    if (draw.chance(0.03)) {
        faults.port.modemLinesError = draw.oneOf(std::vector<int>{ENOTTY, EINVAL});
    }
    faults.port.writeStalls = draw.chance(0.02);
    return faults;
}

std::vector<Step> drawSteps(Draw& draw) {
    // The full read, program, power cycle and verify pass is listed twice, so it is drawn half the
    // time and each shorter pass a quarter.
    static const std::vector<std::vector<Step>> passes = {
        {Step::read},
        {Step::read, Step::program},
        {Step::read, Step::program, Step::powerCycle, Step::verify},
        {Step::read, Step::program, Step::powerCycle, Step::verify},
    };
    std::vector<Step> steps = draw.oneOf(passes);
    if (draw.chance(0.25)) {
        // The position runs from 0 to size inclusive, so the refresh can go before the first step
        // or after the last.
        const auto at =
            static_cast<std::ptrdiff_t>(draw.between(0, static_cast<int>(steps.size())));
        steps.insert(steps.begin() + at, Step::refresh);
    }
    if (draw.chance(0.15)) {
        // A second attempt after whatever happened: another read, or the write retried.
        steps.push_back(draw.chance(0.5) ? Step::read : Step::program);
    }
    return steps;
}

}  // namespace

Scenario drawScenario(std::uint64_t seed) {
    Draw draw(seed);
    Scenario scenario;
    scenario.seed = seed;
    scenario.model = draw.chance(0.5) ? RadioModel::zp5k : RadioModel::zp5ki;
    scenario.steps = drawSteps(draw);
    scenario.faults = drawFaults(draw, scenario.model);
    scenario.channelAnnounce = draw.chance(0.5);
    scenario.recordRefused = draw.chance(0.1);
    // && short-circuits, so this draw happens only when recordRefused holds; that shifts the draw
    // below, which then differs depending on recordRefused.
    scenario.fallbackRefused = scenario.recordRefused && draw.chance(0.3);
    // Drawn last, so that the scenarios of every seed keep their earlier draws: some end by
    // restoring the radio's first backup, the way a technician recovers from what went before.
    if (draw.chance(0.25)) {
        // Appended after any extra attempt from drawSteps, so when drawn the restore sequence ends
        // the scenario.
        scenario.steps.insert(scenario.steps.end(),
                              {Step::powerCycle, Step::restore, Step::powerCycle, Step::verify});
    }
    return scenario;
}

std::string_view stepName(Step step) {
    switch (step) {
        case Step::read:
            return "read";
        case Step::program:
            return "program";
        case Step::powerCycle:
            return "power cycle";
        case Step::verify:
            return "verify";
        case Step::refresh:
            return "refresh";
        case Step::restore:
            return "restore";
    }
    // Reached only for a Step value outside the enumerators.
    return "?";
}

std::string describe(const Scenario& scenario) {
    std::ostringstream out;
    out << "model " << rawValue(scenario.model) << ", steps:";
    for (const Step step : scenario.steps) {
        // Every step is followed by a comma, the last one included.
        out << ' ' << stepName(step) << ',';
    }
    const auto& faults = scenario.faults;
    out << " reply faults: " << faults.replies.size();
    for (const auto& fault : faults.replies) {
        // Hex is switched on only around the command value and reset right away, so the counts
        // print in decimal. A match without a command prints 0x0.
        out << "\n  reply fault kind " << static_cast<int>(fault.kind) << " on command 0x"
            << std::hex << fault.when.commandValue.value_or(0) << std::dec << " from #"
            << fault.when.first << " x" << fault.when.count;
    }
    if (faults.powerLossAfterBlock) {
        out << "\n  power lost after block " << *faults.powerLossAfterBlock;
    }
    if (faults.cablePulledAt) {
        out << "\n  cable pulled at command 0x" << std::hex
            << faults.cablePulledAt->commandValue.value_or(0) << std::dec << " #"
            << faults.cablePulledAt->first;
    }
    for (const auto& [first, last] : faults.nonStickyRanges) {
        out << "\n  bytes " << first << "-" << last << " do not stick";
    }
    if (faults.staysCold) {
        out << "\n  stays cold";
    }
    if (faults.identityAfterPowerCycle) {
        out << "\n  another radio after the power cycle";
    }
    if (scenario.recordRefused) {
        out << "\n  the record refused by the backup folder"
            << (scenario.fallbackRefused ? " and the fallback folder" : "");
    }
    // The port fields are printed in every description; writeStalls prints as 1 or 0 because
    // boolalpha is not set.
    out << "\n  port errors: open " << faults.port.openError << ", line settings "
        << faults.port.lineSettingsError << ", modem lines " << faults.port.modemLinesError
        << ", writes stall " << faults.port.writeStalls;
    return out.str();
}

}  // namespace ferrolink::campaign
