#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace ferrolink {
class FerrolinkApp;
}

namespace ferrolink::demo {

/// Drives the demo's window through its widgets, as a technician (or a screen reader) would:
///
/// - "full-pass" or "full-pass:ZP5Ki": chooses the model (ZP5K unless named) and its simulated
///   cable, reads, programs, acknowledges the "Complete" panel, waits for the radio's restart and
///   verifies, printing each step; quits with 0 when the verification notice says the write was
///   verified, 1 on any failure panel, other notice or a step that does not come;
/// - "keyboard-pass" or "keyboard-pass:ZP5Ki": the same pass with the keyboard alone, which also
///   fails when the focus is not on the next step after the read, after "Complete" and after the
///   verification (FERROLINK_SHOTS=folder saves the window there at those moments);
/// - "restore-pass" or "restore-pass:ZP5Ki": reads, programs with the cable pulled part of the
///   way through the write, restores the backup from the notice of the stopped write ("Restore
///   Backup", the question's "Restore"), acknowledges "Complete" and verifies; quits with 0 when
///   the notice says the restore was verified, after showing the backups in "Restore Backup…"
///   (FERROLINK_SHOTS=folder saves the notice, the question, "Complete", the verification and
///   the chooser there);
/// - "fault:ZP5K:<fault>", with a fault of the "Demo faults" menu: switches it on and runs into
///   it; quits with 0 when the window shows the failure the fault must cause ("Read Failed", or
///   "Company programming stopped" for another radio attached after the read).
///
/// Quits with 2 for any other `drive`.
std::unique_ptr<QObject> startDriver(FerrolinkApp& app, const QString& drive);

}  // namespace ferrolink::demo
