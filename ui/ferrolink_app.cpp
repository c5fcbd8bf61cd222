#include "ui/ferrolink_app.hpp"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "ui/content_view.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

namespace {

/// The question before closing, with "Cancel" as the default answer.
bool askToClose(QWidget* parent, const CloseDecision& question) {
    QMessageBox box(QMessageBox::Warning, question.title, question.title, QMessageBox::NoButton,
                    parent);
    box.setInformativeText(question.message);
    // Every line kept whole, so that the command in the question is never broken.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setWordWrap(false);
    }
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* close = box.addButton(QStringLiteral("Close Anyway"), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == close;
}

}  // namespace

FerrolinkApp::FerrolinkApp(WorkspaceEnvironment environment)
    : content_(new ContentView(std::move(environment))),
      confirm_([this](const CloseDecision& question) { return askToClose(&window_, question); }) {
    window_.setObjectName(QStringLiteral("ferrolinkWindow"));
    window_.setWindowTitle(QStringLiteral("Ferrolink v") + WorkspaceModel::version());
    window_.setCentralWidget(content_);
    window_.installEventFilter(this);
    connect(content_, &ContentView::coveredChanged, this, [this](bool covered) {
        if (QWidget* menus = window_.menuWidget()) {
            menus->setEnabled(!covered);
        }
    });
}

FerrolinkApp::~FerrolinkApp() {
    window_.removeEventFilter(this);
}

void FerrolinkApp::show() {
    window_.resize(window_.sizeHint());
    window_.show();
    content_->setFocus();
}

bool FerrolinkApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::Close) {
        return QObject::eventFilter(watched, event);
    }
    const CloseDecision decision = content_->workspace().requestClose();
    const bool close = decision.kind == CloseDecision::Kind::close ||
                       (decision.kind == CloseDecision::Kind::confirm && confirm_(decision));
    event->setAccepted(close);
    return !close;
}

}  // namespace ferrolink
