/*
 * Predicates and builders over the window's values: whether a restore may start now, whether a
 * failure stopped a write part-way, and the question that confirms a restore.
 */
#include "workspace/restore_rules.hpp"

#include "formats/radio_identity.hpp"
#include "link/norix_serial_error.hpp"
#include "workspace/content_state.hpp"
#include "workspace/restore_texts.hpp"

namespace ferrolink {

bool canRestore(const WorkspaceValues& v) {
    return v.selectedRadioModel && !v.autoPort.isEmpty() && !busy(v) && !resultPanel(v) &&
           !v.pendingVerification;
}

bool stoppedPartWay(std::exception_ptr error) {
    if (!error) {
        return false;
    }
    try {
        // Rethrowing is how the stored exception's type is tested; any error that is not a
        // NorixSerialError counts as not part-way.
        std::rethrow_exception(error);
    } catch (const NorixSerialError& failure) {
        return failure.kind() == NorixSerialError::Kind::writeBlockFailed;
    } catch (...) {
        return false;
    }
}

std::filesystem::path restoreOffered(const WorkspaceValues& v) {
    return v.showingNotice && canRestore(v) ? v.failureOffersRestore : std::filesystem::path();
}

RadioQuestion restoreQuestion(const WorkspaceValues& v,
                              const NorixSerialReader::RadioBackup& backup) {
    const NorixLiveReadResult& read = backup.read;
    const auto& unverified = v.optionalVerification;
    // The question mentions replacing an unverified write only when that write's radio has the
    // backup's model and is the same radio by identity.
    const bool replacesUnverified = unverified && unverified->before.model == read.model &&
                                    sameRadio(unverified->before.identity(), read.identity());
    return {RestoreTexts::questionTitle(),
            RestoreTexts::question(read.model, read.radioIdentity, v.autoPort, read.backupURL,
                                   backup.createdAt, replacesUnverified),
            RestoreTexts::goAhead()};
}

}  // namespace ferrolink
