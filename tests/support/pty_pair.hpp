#pragma once

#include <string>

namespace ferrolink::test_support {

/// A pseudo-terminal pair, closed when the value goes: its slave is a real terminal device, on
/// which termios, exclusive mode and an input queue apply as on a serial cable.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    /// Lets every user open the slave, so that a process without privileges can try it.
    void openToEveryone() const;

private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace ferrolink::test_support
