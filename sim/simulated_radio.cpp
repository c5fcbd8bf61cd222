/*
 * Plays the radio side of the link: receive() collects incoming bytes, resynchronises on 0x7E and
 * cuts frames by the length byte at offset 9. Each frame that passes requestFault() goes to
 * handleFrame(), and every other byte ends up in a violation. handleFrame() logs the request and
 * applies the fault plan's cable-pull and reply faults. It gets the reply from answerRead() or
 * from answer() (which calls answerWrite()) and turns the result into emissions. The session flags
 * connected_, unlocked_, cold_ and poweredOff_ are shared by these steps and reset by
 * powerCycle(); plugCableIn() clears only the partial input and the resync state.
 */
#include "sim/simulated_radio.hpp"

#include <algorithm>
#include <cstdio>

#include "formats/rcd_document.hpp"
#include "link/frames.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::sim {

namespace Command = NorixSerialReader::Command;

namespace {

/// The radio answers reads in blocks of at most 200 bytes.
constexpr std::uint32_t readBlockLimit = 200;
/// The largest payload a read reply frame can carry: 255 - 32.
constexpr std::uint32_t replyPayloadLimit = 223;

// An unset field matches any request; all set fields must agree.
bool matches(const RequestMatch& match, const ReceivedFrame& request) {
    return (!match.commandValue || *match.commandValue == request.command) &&
           (!match.modeValue || match.modeValue == request.mode) &&
           (!match.addressValue || match.addressValue == request.address);
}

/// Counts a match and tells whether it falls in the selected numbers.
bool selects(const RequestMatch& match, const ReceivedFrame& request, int& counter) {
    if (!matches(match, request)) {
        return false;
    }
    ++counter;
    // counter is the 1-based number of this match; count 0 means no upper end. For example, first
    // 2 and count 3 select the 2nd, 3rd and 4th matching requests.
    return counter >= match.first && (match.count == 0 || counter < match.first + match.count);
}

/// Parses a request that passed requestFault(), so every field it reads is present.
ReceivedFrame parseRequest(const Bytes& frame) {
    ReceivedFrame request;
    request.frame = frame;
    // A frame of only the header is the connection request, so command keeps its connectionRequest
    // default.
    if (frame.size() == NorixSerialReader::frameHeaderLength) {
        return request;  // the connection request
    }
    request.command = readUInt16LE(frame, 13);
    if (request.command == Command::identity) {
        request.mode = frame[17];
    }
    if (request.command == Command::memoryRead || request.command == Command::memoryWrite) {
        request.address = readUInt32LE(frame, 23);
        request.length = readUInt16LE(frame, 27);
    }
    return request;
}

/// Adds one zero data byte to an NRCP reply, keeping both checksums right.
void addDataByte(Bytes& frame) {
    // Shorter frames cannot hold the length field at 15 and are left as they are.
    if (frame.size() < 19) {
        return;
    }
    // The zero goes in just ahead of the frame's last two bytes, and the length field at 15 is
    // raised to match.
    frame.insert(frame.end() - 2, 0x00);
    writeUInt16LE(frame, static_cast<std::uint16_t>(readUInt16LE(frame, 15) + 1), 15);
    // The length byte at 9 must equal the new frame size, or the frame no longer parses.
    frame[9] = static_cast<std::uint8_t>(frame.size());
    RadioFrames::resealPacket(frame);
}

}  // namespace

std::string describe(const ReceivedFrame& frame) {
    switch (frame.command) {
        case connectionRequest:
            return "connect";
        case Command::preamble:
            return "preamble";
        case Command::identity:
            return "identity " + (frame.mode ? std::to_string(*frame.mode) : std::string("?"));
        case Command::memoryRead:
            return "read " + (frame.address ? std::to_string(*frame.address) : std::string("?"));
        case Command::memoryWrite:
            return "write " + (frame.address ? std::to_string(*frame.address) + "+" +
                                                   std::to_string(frame.length.value_or(0))
                                             : std::string("?"));
        case Command::capability:
            return "capability";
        case Command::closing:
            return "closing";
        default: {
            char text[24];
            // 24 characters hold "command 0xFFFF" with room to spare.
            std::snprintf(text, sizeof text, "command 0x%04X", frame.command);
            return text;
        }
    }
}

bool inUnreadableRange(std::uint32_t address) {
    // Both ends are inclusive: 85599 is unreadable, 85600 is not.
    return (address >= 85200 && address <= 85599) || (address >= 96000 && address <= 98799) ||
           (address >= 109000 && address <= 110399) || (address >= 120800 && address <= 124199);
}

SimulatedRadio::SimulatedRadio(RadioModel model, Bytes memory)
    : model_(model),
      memory_(std::move(memory)),
      identity_(RadioFrames::identityFrame(model, RadioFrames::defaultSerial(model))) {
    // Pads a short image with 0xFF and truncates a long one.
    memory_.resize(radioImageSize, 0xFF);
}

std::vector<Emission> SimulatedRadio::receive(const std::uint8_t* data, std::size_t size) {
    std::vector<Emission> out;
    // A radio without power drops the bytes without buffering them, so nothing is left over once
    // power returns.
    if (poweredOff_) {
        return out;
    }
    input_.insert(input_.end(), data, data + size);
    // The same resynchronising search as the program's frame reader.
    while (!poweredOff_) {
        const auto marker = std::find(input_.begin(), input_.end(), 0x7E);
        // Everything before the first 0x7E is stray; when there is no marker at all the whole
        // buffer is stray.
        if (marker != input_.begin()) {
            skip(Bytes(input_.begin(), marker));
            input_.erase(input_.begin(), marker);
        }
        // The length byte sits at offset 9, so ten bytes are needed to read it.
        if (input_.size() < 10) {
            break;
        }
        const std::size_t length = input_[9];
        if (length < NorixSerialReader::frameHeaderLength) {
            refuse("frame length byte " + std::to_string(length) + ", below the 12-byte header",
                   {input_.front()});
            // Only the 0x7E is dropped, so the search restarts at the next marker and a real frame
            // hidden inside is still found.
            input_.erase(input_.begin());
            continue;
        }
        // Waits for more input while the frame is incomplete.
        if (input_.size() < length) {
            break;
        }
        Bytes frame(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(length));
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(length));
        if (auto fault = requestFault(frame)) {
            refuse(std::move(*fault), std::move(frame));
            continue;
        }
        // Ends the current violation, so stray bytes after this frame start a new one.
        resynchronising_ = false;
        // The number of bytes from this call consumed up to the end of this frame; with 50 new
        // bytes and 20 left buffered it is 30. Bytes buffered from earlier calls make it 0.
        handleFrame(frame, size >= input_.size() ? size - input_.size() : 0, out);
    }
    return out;
}

void SimulatedRadio::refuse(std::string reason, Bytes bytes) {
    violations_.push_back({std::move(reason), std::move(bytes)});
    resynchronising_ = true;
}

void SimulatedRadio::skip(Bytes bytes) {
    // While resynchronising, stray bytes join the last violation, so one garbled stretch gives one
    // violation.
    if (resynchronising_) {
        Bytes& kept = violations_.back().bytes;
        kept.insert(kept.end(), bytes.begin(), bytes.end());
        return;
    }
    refuse("bytes outside a frame", std::move(bytes));
}

void SimulatedRadio::plugCableIn() {
    cablePulled_ = false;
    // Drops whatever part of a request was buffered.
    input_.clear();
    resynchronising_ = false;
}

void SimulatedRadio::handleFrame(const Bytes& frame, std::size_t inputEnd,
                                 std::vector<Emission>& out) {
    ReceivedFrame request = parseRequest(frame);
    // Logged before the cable check, so the request that pulls the cable still appears in
    // received().
    received_.push_back(request);

    if (faults_.cablePulledAt && !cablePulled_ &&
        selects(*faults_.cablePulledAt, request, cableMatches_)) {
        // Pulled once: a cable plugged in again stays in.
        faults_.cablePulledAt.reset();
        cablePulled_ = true;
    }
    // With the cable pulled nothing is answered, and reply-fault counters do not advance.
    if (cablePulled_) {
        return;
    }

    // Keeps counts for rules already seen; rules added to the plan since start counting at 0.
    faultMatches_.resize(faults_.replies.size(), 0);
    std::vector<const ReplyFault*> active;
    // Every rule's counter advances on every request it matches, even when another rule of the
    // same kind is active.
    for (std::size_t i = 0; i < faults_.replies.size(); ++i) {
        if (selects(faults_.replies[i].when, request, faultMatches_[i])) {
            active.push_back(&faults_.replies[i]);
        }
    }
    auto has = [&](ReplyFault::Kind kind) -> const ReplyFault* {
        for (const auto* fault : active) {
            if (fault->kind == kind) {
                return fault;
            }
        }
        return nullptr;
    };

    std::optional<Bytes> replyFrame;
    // Reads while not connected go to answer(), which stays silent; a ZP5Ki read starting in an
    // unreadable range leaves replyFrame empty, so it is never answered.
    if (request.command == Command::memoryRead && connected_) {
        const auto* length = has(ReplyFault::Kind::payloadLength);
        if (model_ == RadioModel::zp5k || !request.address ||
            !inUnreadableRange(*request.address)) {
            replyFrame = answerRead(request, length ? length->value : 0, length != nullptr);
        }
    } else {
        replyFrame = answer(request);
    }

    // answer() has already run, so storedWrites_ includes this block: with a value of 3, the write
    // that makes the count 3 cuts the power. poweredOff_ then stops the loop in receive().
    if (request.command == Command::memoryWrite && faults_.powerLossAfterBlock &&
        static_cast<int>(storedWrites_) >= *faults_.powerLossAfterBlock) {
        // The acknowledgement of this block still goes out; then the radio is dead.
        faults_.powerLossAfterBlock.reset();
        poweredOff_ = true;
        input_.clear();
    }

    // These go out ahead of the reply with the same inputEnd, even when the reply is silenced or
    // missing.
    for (const auto* fault : active) {
        if (fault->kind == ReplyFault::Kind::garbageBefore ||
            fault->kind == ReplyFault::Kind::extraFrameBefore) {
            out.push_back({inputEnd, {}, fault->bytes});
        }
    }
    // Silence only suppresses the bytes; any state the request changed, such as a stored write or
    // a new session, stays changed.
    if (!replyFrame || has(ReplyFault::Kind::silence)) {
        return;
    }
    Bytes& bytes = *replyFrame;
    for (const auto* fault : active) {
        switch (fault->kind) {
            case ReplyFault::Kind::wrongAddress:
                // The four bytes at 24 exist only in frames of at least 28 bytes.
                if (bytes.size() >= 28) {
                    writeUInt32LE(bytes, fault->value, 24);
                    RadioFrames::resealFrame(bytes);
                }
                break;
            case ReplyFault::Kind::extraByte:
                addDataByte(bytes);
                break;
            case ReplyFault::Kind::setByte:
                if (fault->offset < bytes.size()) {
                    bytes[fault->offset] = static_cast<std::uint8_t>(fault->value);
                    // Resealing keeps the checksums valid, so the changed byte reaches the program
                    // as a well-formed frame.
                    RadioFrames::resealFrame(bytes);
                }
                break;
            default:
                break;
        }
    }
    if (const auto* corrupt = has(ReplyFault::Kind::corruptByte)) {
        // Applied after every reseal, so the frame arrives with a wrong checksum; an offset past
        // the end hits the last byte.
        bytes[std::min(corrupt->offset, bytes.size() - 1)] ^= 0xFF;
    }
    // An offset at or past the end sends the reply whole; offset 0 gives an empty first emission
    // followed by the pause.
    if (const auto* split = has(ReplyFault::Kind::split); split && split->offset < bytes.size()) {
        const auto cut = bytes.begin() + static_cast<std::ptrdiff_t>(split->offset);
        out.push_back({inputEnd, {}, Bytes(bytes.begin(), cut)});
        out.push_back({inputEnd, split->pause, Bytes(cut, bytes.end())});
    } else {
        out.push_back({inputEnd, {}, std::move(bytes)});
    }
}

std::optional<Bytes> SimulatedRadio::answer(const ReceivedFrame& request) {
    if (request.command == connectionRequest) {
        connected_ = true;
        // A new connection always starts with writes locked.
        unlocked_ = false;
        return NorixSerialReader::connectReply();
    }
    if (!connected_) {
        return std::nullopt;
    }
    switch (request.command) {
        case Command::identity: {
            // A request without a mode byte counts as mode 0xFF, which gets the short reply and
            // changes nothing.
            const std::uint8_t mode = request.mode.value_or(0xFF);
            if (mode == 0 && !faults_.staysCold) {
                cold_ = false;
            }
            if (mode == 7) {
                unlocked_ = true;
            }
            if (mode == 0 || mode == 4) {
                return identity_;
            }
            return RadioFrames::reply(Command::identity, {0x00, mode, 0x00, 0x00});
        }
        case Command::preamble:
            if (model_ == RadioModel::zp5k) {
                return std::nullopt;
            }
            return RadioFrames::reply(Command::preamble, {0x00});
        case Command::memoryWrite:
            return answerWrite(request);
        case Command::capability:
            return RadioFrames::reply(Command::capability,
                                      {0x00, 0x76, 0x00, 0x02, 0x00, 0x20, 0x00});
        case Command::closing:
            connected_ = false;
            unlocked_ = false;
            return RadioFrames::reply(Command::closing, {0x00});
        default:
            return std::nullopt;
    }
}

Bytes SimulatedRadio::answerRead(const ReceivedFrame& request, std::uint32_t lengthOverride,
                                 bool overridden) {
    const std::uint32_t address = request.address.value_or(0);
    // The request's length is capped at 200 unless a fault overrides it, and the result is always
    // capped at 223, so an override can go up to 223 bytes.
    std::uint32_t length =
        overridden ? lengthOverride
                   : std::min<std::uint32_t>(request.length.value_or(0), readBlockLimit);
    length = std::min(length, replyPayloadLimit);
    Bytes payload(length, 0xFF);
    // During a cold start a read at address 0 returns the full length of 0xFF.
    if (!(cold_ && address == 0)) {
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint64_t at = std::uint64_t{address} + i;
            if (at < memory_.size()) {
                payload[i] = memory_[at];
            } else if (!overridden) {
                // Address 129900 with length 200 returns 100 bytes. With an override, bytes past
                // the end stay 0xFF instead.
                payload.resize(i);  // the radio stops at the end of its memory
                break;
            }
        }
    }
    return RadioFrames::readReply(address, payload);
}

Bytes SimulatedRadio::answerWrite(const ReceivedFrame& request) {
    const std::uint32_t address = request.address.value_or(0);
    const std::uint16_t length = request.length.value_or(0);
    if (!unlocked_) {
        Bytes refused = RadioFrames::writeAcknowledgement(address, length);
        // A locked radio acknowledges with these two bytes changed and the checksums resealed;
        // memory and storedWrites_ are left as they are.
        refused[17] = 0x01;
        refused[21] = 0x00;
        RadioFrames::resealFrame(refused);
        return refused;
    }
    const Bytes& frame = request.frame;
    // Data starts at offset 29, and the frame's last two bytes are not data; at most that many
    // bytes are stored, whatever the length field says.
    const std::size_t available = frame.size() >= 31 ? frame.size() - 31 : 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(length, available); ++i) {
        const std::uint64_t at = std::uint64_t{address} + i;
        // Ranges are half-open [first, second); bytes in them are acknowledged but not stored.
        const bool sticks =
            std::none_of(faults_.nonStickyRanges.begin(), faults_.nonStickyRanges.end(),
                         [&](const auto& range) { return at >= range.first && at < range.second; });
        if (at < memory_.size() && sticks) {
            memory_[at] = frame[29 + i];
        }
    }
    // Counts the block even when none of its bytes stuck.
    ++storedWrites_;
    return RadioFrames::writeAcknowledgement(address, length);
}

void SimulatedRadio::powerCycle() {
    // Leaves memory, the fault plan, the logs and cablePulled_ as they are.
    input_.clear();
    connected_ = false;
    unlocked_ = false;
    cold_ = true;
    poweredOff_ = false;
    resynchronising_ = false;
    if (faults_.identityAfterPowerCycle) {
        // Used once: later power cycles keep this identity.
        identity_ = std::move(*faults_.identityAfterPowerCycle);
        faults_.identityAfterPowerCycle.reset();
    }
}

std::vector<std::string> SimulatedRadio::conversation() const {
    std::vector<std::string> lines;
    lines.reserve(received_.size());
    for (const auto& frame : received_) {
        lines.push_back(describe(frame));
    }
    return lines;
}

std::size_t SimulatedRadio::countReceived(std::uint16_t command,
                                          std::optional<std::uint8_t> mode) const {
    return static_cast<std::size_t>(
        std::count_if(received_.begin(), received_.end(), [&](const ReceivedFrame& frame) {
            // Without a mode, frames match whatever mode they carry.
            return frame.command == command && (!mode || frame.mode == mode);
        }));
}

void SimulatedRadio::clearLog() {
    received_.clear();
}

}  // namespace ferrolink::sim
