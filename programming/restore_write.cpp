/*
 * Turns a backup file into a restore. planRestore loads the backup and builds the target, and
 * readBeforeRestore reads the radio. writeRestore refuses a radio other than the backup's, passes
 * the target to writeTarget, and marks the result with the backup's location.
 */
#include "programming/restore_write.hpp"

#include "formats/radio_identity.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "model/radio_profile.hpp"
#include "programming/company_write.hpp"
#include "programming/write_baselines.hpp"
#include "programming/write_targets.hpp"

namespace ferrolink::NorixSerialReader {

RestorePlan planRestore(const std::filesystem::path& backupFile) {
    RestorePlan plan;
    plan.backup = loadRadioBackup(backupFile);
    const NorixLiveReadResult& read = plan.backup.read;
    plan.channels = RCDCodec::channels(RCDDocument(read.rawData, read.model));
    // The write also covers what no read returns; those bytes are written as the company write
    // writes them, never as the 0xFF the backup holds there.
    switch (radioProfile(read.model).companyTarget) {
        case CompanyTargetBuilder::masterTemplate:
            plan.target = read.rawData;
            break;
        // The target merges the loaded write baseline with the backup's image through
        // withUnreadBytesFrom. A missing or altered baseline throws here, before any port is
        // opened.
        case CompanyTargetBuilder::overWriteBaseline:
            plan.target = withUnreadBytesFrom(loadKiWriteBaseline(), read.rawData, read.model);
            break;
    }
    return plan;
}

NorixLiveReadResult readBeforeRestore(const std::string& port, const RestorePlan& plan,
                                      const LinkContext& context) {
    // The model comes from the backup, and ImageCheck::none lets a radio whose image does not
    // decode still be read.
    return readRadio(port, plan.backup.read.model, context, ImageCheck::none);
}

NorixPendingVerification writeRestore(const std::string& port, const NorixLiveReadResult& before,
                                      const RestorePlan& plan, const LinkContext& context) {
    const NorixLiveReadResult& backup = plan.backup.read;
    // Both model and identity must match before writeTarget runs, so a mismatch throws with
    // nothing written.
    if (before.model != backup.model || !sameRadio(before.identity(), backup.identity())) {
        throw NorixSerialError::otherRadioThanBackup(
            shownIdentity(backup.identity(), before.identity()),
            shownIdentity(before.identity(), backup.identity()));
    }
    NorixPendingVerification pending =
        writeTarget(port, before, plan.target, plan.channels, context);
    pending.restoredBackup = backup.backupURL;
    return pending;
}

}  // namespace ferrolink::NorixSerialReader
