#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "link/clock.hpp"
#include "link/progress.hpp"

namespace ferrolink::cli {

/// A write stopped half-way leaves a radio that does not work. While radios are being written,
/// every signal that would end the program and can be caught (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
/// SIGUSR1, SIGALRM and the rest: Ctrl-C, Ctrl-\, kill, a closed terminal) is held back: the write
/// goes on to its end, its outcome is printed and its record saved, and only then does the program
/// end with the status of that signal. At any other time such a signal ends the program at once, as
/// it would without this. Once a signal is held, no further write starts and reads still going on
/// are stopped. A signal the program was started to ignore stays ignored.
///
/// One at a time: it installs its handlers when made and puts the earlier ones back when it goes.
class WriteSignals {
public:
    /// Prints a notice to the technician at the terminal.
    using Tell = std::function<void(const std::string& text)>;

    /// `tell` is how the technician is told why the program does not end yet (nothing is said
    /// without it), in lines of at most `width` columns; `end` ends the program with a held
    /// signal (by default its default action, which ends the process as the signal would have).
    explicit WriteSignals(Tell tell, int width = 80, std::function<void(int signal)> end = {});
    ~WriteSignals();
    WriteSignals(const WriteSignals&) = delete;
    WriteSignals& operator=(const WriteSignals&) = delete;

    /// A radio's write (and the saving of its record) begins; false when a held signal is to end
    /// the program, and the write must not start.
    bool beginWrite();
    /// That write and its record are done.
    void endWrite();

    /// The signal held back, or 0.
    int heldSignal() const;

    /// `progress` for a read: it stops the read (by throwing) once a signal is held.
    ProgressCallback stoppingReads(ProgressCallback progress) const;
    /// `progress` for a write: once a signal is held, it tells the technician, once, that the
    /// write cannot be stopped safely and about how long it still takes, timed with `clock`;
    /// through `tell` when given (a progress board on the same terminal), else as made.
    ProgressCallback tellingHeldSignal(ProgressCallback progress, Clock& clock, Tell tell = {});

    /// The notice, for a write that ends in about `secondsLeft`, wrapped to `width` columns.
    static std::string notice(double secondsLeft, int width);

    /// Ends the program with the held signal, if there is one.
    void endIfHeld() const;

    /// Whether there is anyone to tell.
    bool tells() const { return static_cast<bool>(tell_); }

private:
    Tell tell_;
    int width_;
    std::function<void(int)> end_;
    std::atomic<bool> told_{false};
};

}  // namespace ferrolink::cli
