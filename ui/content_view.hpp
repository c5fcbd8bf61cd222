#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "workspace/workspace_environment.hpp"

namespace ferrolink {

class AdvancedSection;
class MainBar;
class ResultPanel;
class WorkingIndicator;
class WorkspaceModel;

/// The content of the window: the header, the main bar, the "Advanced channel tools" section and
/// "Refresh Connection", with the busy indicator, the result panel and the notice alert over
/// them. It owns the workspace for its whole life, shows what the workspace's content state
/// derives from its values each time they change and calls its operations; it decides nothing
/// itself.
class ContentView : public QWidget {
    Q_OBJECT
public:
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
    /// The notice's "Cable Check…", shown with a failure that is the cable's.
    QAbstractButton* noticeCableCheck_ = nullptr;
    bool covered_ = false;
    int heightBeforeExpanding_ = 0;
    int heightWhenExpanded_ = 0;
};

}  // namespace ferrolink
