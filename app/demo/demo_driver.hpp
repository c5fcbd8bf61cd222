#pragma once

#include <QObject>
#include <memory>

namespace ferrolink {
class FerrolinkApp;
}

namespace ferrolink::demo {

/// Makes the demo drive itself when FERROLINK_DEMO_DRIVE says so, through its widgets as a
/// technician (or a screen reader) would:
///
/// - "first-frame": once the window's first frame is shown, prints the time since the process
///   started and the peak memory, then quits;
/// - "full-pass" or "full-pass:ZP5Ki": chooses the model (ZP5K unless named) and its simulated
///   cable, reads, programs, acknowledges the "Complete" panel, waits for the radio's restart and
///   verifies, printing each step; quits with 0 when the verification notice says the write was
///   verified, 1 on any failure panel, other notice or a step that does not come.
///
/// Nothing when the variable is unset.
std::unique_ptr<QObject> startDriverFromEnvironment(FerrolinkApp& app);

}  // namespace ferrolink::demo
