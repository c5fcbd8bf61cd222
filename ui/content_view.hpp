#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "workspace/window_commands.hpp"
#include "workspace/workspace_environment.hpp"

namespace ferrolink {

class AdvancedSection;
class KeyQuietPeriod;
class MainBar;
class ResultPanel;
class WorkingIndicator;
class WindowActions;
class WorkspaceModel;

/// The content of the window: the header, the main bar, the "Advanced channel tools" section and
/// "Refresh Connection", with the busy indicator, the result panel and the notice alert over
/// them. It owns the workspace for its whole life, shows what the workspace's content state
/// derives from its values each time they change and calls its operations; it decides nothing
/// itself.
///
/// At the keyboard: the content itself is no Tab stop. Return presses the focused button, does
/// nothing on a control that takes Return itself (a picker, the table) and otherwise triggers the
/// default button, which is drawn as the default. When a radio operation starts the focus moves
/// to a control that stays enabled; when it ends, or a panel over the window closes, to the
/// control of the next step. For half a second after a panel or dialog closes, keys reach nothing.
class ContentView : public QWidget {
    Q_OBJECT
public:
    /// Asks whether a radio command may go ahead; true to go ahead.
    using RadioConfirmation = std::function<bool(const RadioQuestion& question)>;

    /// The content is never smaller than this (and the open advanced section needs more height).
    static constexpr QSize minimumContentSize{1080, 260};
    /// The size the content would like: wide enough for every control, high enough that the
    /// busy indicator and the result panel sit below the controls while the advanced section is
    /// closed.
    static constexpr QSize idealSize{1200, 560};

    /// Creates the workspace on `environment`, whose file chooser must outlive the view.
    explicit ContentView(WorkspaceEnvironment environment, QWidget* parent = nullptr);
    ~ContentView() override;

    WorkspaceModel& workspace() const { return *workspace_; }

    /// Whether the "Advanced channel tools" section is open; closed when the view is made.
    bool advancedExpanded() const;
    void setAdvancedExpanded(bool expanded);

    MainBar& mainBar() const { return *mainBar_; }
    AdvancedSection& advanced() const { return *advanced_; }
    WorkingIndicator& indicator() const { return *indicator_; }
    ResultPanel& resultPanel() const { return *resultPanel_; }
    QPushButton& refreshConnectionButton() const { return *refreshConnection_; }
    /// The notice alert while it is shown, else null.
    QMessageBox* notice() const;
    WindowActions& actions() const { return *actions_; }
    KeyQuietPeriod& keyQuietPeriod() const { return *keyQuiet_; }

    /// Runs `command` if the content state allows it now, asking first where it would touch the
    /// radio whose write awaits verification. What every action of the window calls.
    void run(Command command);
    /// Restores the radio on the chosen cable from the backup `backup` belongs to, if a restore
    /// could run now: the backup is checked whole, then the question naming the radio, the
    /// backup and its date is asked, "Cancel" its default.
    void restoreFrom(const std::filesystem::path& backup);
    /// Replaces the question asked before such a command or a restore (a dialog by default).
    void setRadioConfirmation(RadioConfirmation confirm) { confirmRadio_ = std::move(confirm); }
    /// Gives the keyboard focus to the control of the next step (`nextStep()`).
    void focusNextStep();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// The result panel covers the content (true) or no longer does (false): everything else in
    /// the window is to be disabled meanwhile.
    void coveredChanged(bool covered);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderOverlays();
    void renderNotice();
    void renderProgress();
    /// A radio operation has ended: the focus goes to the next step once nothing covers the
    /// window.
    void operationFinished();
    /// Moves the focus to the next step if one is owed and nothing covers the window.
    void settleFocus();
    /// A radio operation may just have started: the pressed control may be disabled now.
    /// Asks `question`; true when the technician goes ahead and `command` can still run.
    bool confirmed(const RadioQuestion& question, Command command);
    void focusAfterStart();
    /// Return: the focused button, or the window's default action.
    void returnPressed();
    void fitWindowToSection(bool expanded);

    std::unique_ptr<WorkspaceModel> workspace_;
    MainBar* mainBar_;
    AdvancedSection* advanced_;
    QPushButton* refreshConnection_;
    WorkingIndicator* indicator_;
    ResultPanel* resultPanel_;
    QPointer<QMessageBox> notice_;
    WindowActions* actions_;
    KeyQuietPeriod* keyQuiet_;
    RadioConfirmation confirmRadio_;
    /// The notice's "Cable Check…", shown with a failure that is the cable's.
    QAbstractButton* noticeCableCheck_ = nullptr;
    /// The notice's "Restore Backup", shown with a write that stopped part-way.
    QAbstractButton* noticeRestore_ = nullptr;
    bool covered_ = false;
    /// A radio operation ended under a notice: its next step takes the focus after the notice.
    bool focusOwed_ = false;
    int heightBeforeExpanding_ = 0;
    int heightWhenExpanded_ = 0;
};

}  // namespace ferrolink
