/*
 * Classifies link errors as cable failures and runs the cable checks off the UI thread, keeping
 * the last report. run() takes the port, the checker and whatever link `radio_` gives at that
 * moment and hands them to BackgroundWork. The completion stores the report, or a single device
 * fault holding the failure, then clears checking_ and emits finished(). summaryLine() and text()
 * only read that stored state.
 */
#include "workspace/cable_check_model.hpp"

#include "link/norix_serial_error.hpp"
#include "workspace/background_work.hpp"

namespace ferrolink {

bool isCableFailure(std::exception_ptr error) {
    if (!error) {
        return false;
    }
    // Rethrows to inspect the type: only a NorixSerialError of kind openFailed or configureFailed
    // counts, and any other exception is false.
    try {
        std::rethrow_exception(error);
    } catch (const NorixSerialError& failure) {
        return failure.kind() == NorixSerialError::Kind::openFailed ||
               failure.kind() == NorixSerialError::Kind::configureFailed;
    } catch (...) {
        return false;
    }
}

CableCheckModel::CableCheckModel(QString port, CableChecker checker,
                                 std::function<std::optional<LinkContext>()> radio, QObject* parent)
    : QObject(parent),
      port_(std::move(port)),
      checker_(std::move(checker)),
      radio_(std::move(radio)),
      work_(std::make_unique<BackgroundWork>()) {}

CableCheckModel::~CableCheckModel() = default;

void CableCheckModel::run() {
    // A second run while one is in flight is ignored, so only one completion at a time writes
    // report_.
    if (checking_) {
        return;
    }
    checking_ = true;
    // Keeps the port but empties the checks, so report() shows none while this run is going.
    report_ = {port_.toStdString(), {}};
    work_->run<doctor::CableReport>(
        [port = port_.toStdString(), checker = checker_, radio = radio_()] {
            return checker(port, radio);
        },
        [this](const Outcome<doctor::CableReport>& outcome) {
            if (outcome.value) {
                report_ = *outcome.value;
            } else {
                report_.checks = {{"device", doctor::Finding::cableFault, outcome.failure, {}}};
            }
            checking_ = false;
            emit finished();
        });
}

QString CableCheckModel::summaryLine() const {
    if (checking_) {
        return QStringLiteral("Checking %1\u2026").arg(port_);
    }
    int failed = 0;
    for (const doctor::CableCheck& check : report_.checks) {
        failed += check.finding == doctor::Finding::passed ? 0 : 1;
    }
    if (failed == 0) {
        return QStringLiteral("Every check passed.");
    }
    return failed == 1 ? QStringLiteral("1 check failed.")
                       : QStringLiteral("%1 checks failed.").arg(failed);
}

QString CableCheckModel::text() const {
    return QString::fromStdString(doctor::reportText(report_));
}

}  // namespace ferrolink
