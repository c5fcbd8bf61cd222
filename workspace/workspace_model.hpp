#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "link/live_read_result.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"
#include "model/radio_port.hpp"
#include "programming/pending_verification.hpp"
#include "workspace/workspace_environment.hpp"

namespace ferrolink {

class FleetRecordsModel;

/// The one long-lived object of the program: every value the window shows and every value the
/// read, program and verify workflows hand to each other. Every field is read and written on the
/// interface thread; assigning a field emits its signal and then `changed()`. Radio work runs on
/// one background thread at a time, and its outcome is applied back on the interface thread. The
/// busy flags are the only guard: every radio operation returns at once while one of them is set.
class WorkspaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString autoPort READ autoPort WRITE setAutoPort NOTIFY autoPortChanged)
    Q_PROPERTY(QString autoReadyPort READ autoReadyPort NOTIFY autoReadyPortChanged)
    Q_PROPERTY(QString noticeTitle READ noticeTitle NOTIFY noticeTitleChanged)
    Q_PROPERTY(QString noticeMessage READ noticeMessage NOTIFY noticeMessageChanged)
    Q_PROPERTY(bool showingNotice READ showingNotice WRITE setShowingNotice NOTIFY
                   showingNoticeChanged)
    Q_PROPERTY(bool showingReadFailure READ showingReadFailure WRITE setShowingReadFailure NOTIFY
                   showingReadFailureChanged)
    Q_PROPERTY(QString readFailureMessage READ readFailureMessage NOTIFY readFailureMessageChanged)
    Q_PROPERTY(bool showingProgramComplete READ showingProgramComplete NOTIFY
                   showingProgramCompleteChanged)
    Q_PROPERTY(QString programCompleteMessage READ programCompleteMessage NOTIFY
                   programCompleteMessageChanged)
    Q_PROPERTY(bool isLiveReading READ isLiveReading NOTIFY isLiveReadingChanged)
    Q_PROPERTY(bool isRefreshingConnection READ isRefreshingConnection NOTIFY
                   isRefreshingConnectionChanged)
    Q_PROPERTY(QString liveReadStatus READ liveReadStatus NOTIFY liveReadStatusChanged)
    Q_PROPERTY(bool isProgramming READ isProgramming NOTIFY isProgrammingChanged)
    Q_PROPERTY(bool channelAnnounceEnabled READ channelAnnounceEnabled WRITE
                   setChannelAnnounceEnabled NOTIFY channelAnnounceEnabledChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString progressPhase READ progressPhase NOTIFY progressChanged)
    Q_PROPERTY(int progressDone READ progressDone NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressChanged)

public:
    /// Sets every field to its initial value and lists the cables once.
    explicit WorkspaceModel(WorkspaceEnvironment environment, QObject* parent = nullptr);
    ~WorkspaceModel() override;

    // Fields.
    const std::vector<Channel>& channels() const;
    /// Replaces the plan in the table.
    void setChannels(std::vector<Channel> channels);
    /// Replaces one channel of the plan (an edit in the table); `index` counts from 0.
    void setChannel(std::size_t index, const Channel& channel);
    QString autoPort() const;
    void setAutoPort(const QString& path);
    std::optional<RadioModel> selectedRadioModel() const;
    /// The window calls selectedRadioTypeChanged() after every change.
    void setSelectedRadioModel(std::optional<RadioModel> model);
    std::optional<RadioModel> autoReadyModel() const;
    QString autoReadyPort() const;
    const std::vector<RadioPort>& ports() const;
    QString noticeTitle() const;
    QString noticeMessage() const;
    bool showingNotice() const;
    /// The notice's "OK" sets it to false.
    void setShowingNotice(bool showing);
    bool showingReadFailure() const;
    /// The read-failure panel's "OK" sets it to false.
    void setShowingReadFailure(bool showing);
    QString readFailureMessage() const;
    bool showingProgramComplete() const;
    QString programCompleteMessage() const;
    std::optional<RadioModel> masterModel() const;
    bool isLiveReading() const;
    bool isRefreshingConnection() const;
    QString liveReadStatus() const;
    const std::map<RadioModel, NorixLiveReadResult>& liveResults() const;
    bool isProgramming() const;
    const std::optional<NorixPendingVerification>& pendingVerification() const;
    const std::optional<NorixPendingVerification>& optionalVerification() const;
    bool channelAnnounceEnabled() const;
    void setChannelAnnounceEnabled(bool enabled);
    QString version() const;

    // Progress of the running radio operation, published at most about 20 times a second and
    // with the last block of each phase; cleared (empty phase, 0 of 0) when the operation ends.
    /// "Connecting", "Reading", "Preparing", "Writing", "Closing", or empty.
    QString progressPhase() const;
    int progressDone() const;
    int progressTotal() const;

    // Cables and connection.
    void refreshPorts();
    void selectedRadioTypeChanged();
    void refreshConnection();
    void show(const QString& title, const QString& message);

    // Read, program and verify.
    void readAttachedRadio(const QString& port);
    void programAttachedCompanyDefault(const QString& port);
    void verifyPending(const QString& port);
    void verifyOptional(const QString& port);
    void acknowledgeProgramComplete();
    void continueToNextRadio();

    // The plan.
    QStringList validationIssues() const;
    void applyCompanyStandard();
    void saveWorkspace();
    void openWorkspace();
    void exportCSV();

    // Fleet records.
    /// A new table of the fleet ledger of the backup folder and its cable subfolders, not read
    /// yet; the caller owns it.
    FleetRecordsModel* makeFleetRecords() const;

signals:
    /// After any field changed.
    void changed();
    void channelsChanged();
    void autoPortChanged();
    void selectedRadioModelChanged();
    void autoReadyModelChanged();
    void autoReadyPortChanged();
    void portsChanged();
    void noticeTitleChanged();
    void noticeMessageChanged();
    void showingNoticeChanged();
    void showingReadFailureChanged();
    void readFailureMessageChanged();
    void showingProgramCompleteChanged();
    void programCompleteMessageChanged();
    void masterModelChanged();
    void isLiveReadingChanged();
    void isRefreshingConnectionChanged();
    void liveReadStatusChanged();
    void liveResultsChanged();
    void isProgrammingChanged();
    void pendingVerificationChanged();
    void optionalVerificationChanged();
    void channelAnnounceEnabledChanged();
    void progressChanged();
    /// A radio operation or cable release has applied its outcome and cleared its busy flag.
    void operationFinished();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ferrolink
