#pragma once

namespace ferrolink {

/// One cable serves one program at a time. A port takes the cable for itself as soon as it is
/// open: an advisory exclusive lock on the device (which every Ferrolink process, the window and
/// the command line alike, takes), and the terminal's exclusive mode where the driver accepts it,
/// so that other programs cannot open the cable either.

/// Takes the cable open on `fd`. Returns false when another open of the same device holds it
/// (in this process or another); anything else that fails is left to the port's own calls.
bool holdCable(int fd);

/// Gives the cable back before `fd` is closed: ends the terminal's exclusive mode, which would
/// otherwise outlive this open while another one keeps the terminal alive, and the lock.
void releaseCable(int fd);

}  // namespace ferrolink
