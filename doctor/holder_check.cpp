/*
 * Turns the processes that hold a device into the holders check. With no visible holder, the brief
 * open's errno tells a hidden holder (EBUSY) from a free device. With holders, the advice is to
 * wait when a Ferrolink process is among them, and otherwise to close or kill them by pid.
 */
#include "doctor/holder_check.hpp"

#include <cerrno>

namespace ferrolink::doctor {

namespace {

bool isFerrolink(const CableHolder& holder) {
    return holder.command.starts_with("ferrolink");
}

}  // namespace

CableCheck holderCheck(const std::vector<CableHolder>& holders, int openError) {
    if (holders.empty()) {
        if (openError == EBUSY) {
            return {"holders", Finding::cableFault, "In use by a program that this user cannot see",
                    "Run the check as the administrator (sudo) to name it, then close it."};
        }
        return {"holders", Finding::passed, "No other program has it open", {}};
    }
    std::string advice;
    std::string pids;
    bool ferrolink = false;
    bool othersOwn = false;
    for (const CableHolder& holder : holders) {
        ferrolink = ferrolink || isFerrolink(holder);
        // A holder with an empty command name switches the kill advice to sudo kill.
        othersOwn = othersOwn || holder.command.empty();
        pids += " " + std::to_string(holder.pid);
    }
    if (ferrolink) {
        // Ending Ferrolink in the middle of a write would leave the radio half written.
        advice = "Wait until Ferrolink has finished with the radio, then check again.";
    } else {
        // For example, holders 412 and 977 with names give "Close them (or end them: kill 412
        // 977), then check again."
        advice = "Close " + std::string(holders.size() == 1 ? "it" : "them") + " (or end " +
                 (holders.size() == 1 ? "it" : "them") + ": " + (othersOwn ? "sudo kill" : "kill") +
                 pids + "), then check again.";
    }
    return {"holders", Finding::cableFault, "In use by " + holderText(holders), advice};
}

}  // namespace ferrolink::doctor
