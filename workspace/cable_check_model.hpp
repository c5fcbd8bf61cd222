#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "doctor/cable_check.hpp"
#include "workspace/workspace_environment.hpp"

namespace ferrolink {

class BackgroundWork;

/// Whether `error` is the cable's own failure: it could not be opened (missing, no permission,
/// held by another program) or configured. Such a failure offers "Cable Check…".
bool isCableFailure(std::exception_ptr error);

/// "Cable Check": the cable doctor's checks of one cable, as the command line's `doctor` makes
/// them, run on a background thread. The radio on the cable is asked only when `radio` gives a
/// link as a run starts (nothing else of the workspace uses the cable then): the check's window
/// stays open beside the workspace's, whose operations may have started since it was made.
class CableCheckModel : public QObject {
    Q_OBJECT
public:
    CableCheckModel(QString port, CableChecker checker,
                    std::function<std::optional<LinkContext>()> radio, QObject* parent = nullptr);
    ~CableCheckModel() override;

    /// Runs the checks (again); returns at once while they run.
    void run();
    bool isChecking() const { return checking_; }
    const QString& port() const { return port_; }
    /// The checks of the last run; none before it has ended.
    const doctor::CableReport& report() const { return report_; }
    /// "Checking /dev/ttyUSB0…" while the checks run; then a summary: every check passed, or how
    /// many failed.
    QString summaryLine() const;
    /// The report as plain text, the command line's, for the clipboard.
    QString text() const;

signals:
    /// A run has ended; report() is new.
    void finished();

private:
    QString port_;
    CableChecker checker_;
    std::function<std::optional<LinkContext>()> radio_;
    std::unique_ptr<BackgroundWork> work_;
    bool checking_ = false;
    doctor::CableReport report_;
};

}  // namespace ferrolink
