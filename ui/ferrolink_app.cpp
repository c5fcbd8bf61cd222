/*
 * Sets up the single main window around a ContentView and routes both ways of closing it, the
 * close button and the end of the desktop session, through the workspace's requestClose decision.
 * "close" lets the window go and "refuse" keeps it open. "confirm" asks the replaceable confirm_
 * question, which by default is a go-ahead box over the window. An event filter on the window
 * intercepts its Close event, and the session handler cancels the session end when mayEndSession
 * refuses it.
 */
#include "ui/ferrolink_app.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>

#include "ui/content_view.hpp"
#include "ui/focus_ring_style.hpp"
#include "ui/question_box.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

FerrolinkApp::FerrolinkApp(WorkspaceEnvironment environment)
    : content_(new ContentView(std::move(environment))),
      confirm_([this](const CloseDecision& question) {
          return askGoAhead(&window_, question.title, question.message,
                            QStringLiteral("Close Anyway"));
      }) {
    FocusRingStyle::install();
    window_.setObjectName(QStringLiteral("ferrolinkWindow"));
    window_.setWindowTitle(QStringLiteral("Ferrolink v") + WorkspaceModel::version());
    window_.setCentralWidget(content_);
    window_.installEventFilter(this);
    // The menus are disabled while the result panel covers the content; a window without a menu
    // widget is left alone.
    connect(content_, &ContentView::coveredChanged, this, [this](bool covered) {
        if (QWidget* menus = window_.menuWidget()) {
            menus->setEnabled(!covered);
        }
    });
#ifndef QT_NO_SESSIONMANAGER
    // The desktop's session ending closes the window as surely as the close button does.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        const bool canAsk = session.allowsInteraction();
        const bool end = mayEndSession(canAsk);
        // Interaction is released only when it was granted, and a refusal then cancels the
        // session's end.
        if (canAsk) {
            session.release();
        }
        if (!end) {
            session.cancel();
        }
    });
#endif
}

FerrolinkApp::~FerrolinkApp() {
    window_.removeEventFilter(this);
}

void FerrolinkApp::show() {
    window_.resize(window_.sizeHint());
    window_.show();
    content_->focusNextStep();
}

bool FerrolinkApp::mayEndSession(bool canAsk) {
    const CloseDecision decision = content_->workspace().requestClose();
    switch (decision.kind) {
        case CloseDecision::Kind::close:
            return true;
        case CloseDecision::Kind::refuse:
            return false;
        case CloseDecision::Kind::confirm:
            // Without a chance to ask, a confirm decision refuses the end rather than closing
            // unasked.
            return canAsk && confirm_(decision);
    }
    return false;
}

bool FerrolinkApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::Close) {
        return QObject::eventFilter(watched, event);
    }
    const CloseDecision decision = content_->workspace().requestClose();
    const bool close = decision.kind == CloseDecision::Kind::close ||
                       (decision.kind == CloseDecision::Kind::confirm && confirm_(decision));
    event->setAccepted(close);
    // Returning true swallows a refused Close event, so the window stays open.
    return !close;
}

}  // namespace ferrolink
