#include "sheet/gui_session.hpp"

#include <QGuiApplication>
#include <cstdio>
#include <stdexcept>

namespace ferrolink::sheet {

namespace {

// Qt keeps references to the arguments for the application's life, and takes the options it
// reads out of them: each session sets them anew.
int argumentCount = 3;
char programName[] = "ferrolink";
char platformOption[] = "-platform";
char platformName[] = "offscreen";
char* arguments[] = {programName, platformOption, platformName, nullptr};

QtMessageHandler earlierHandler = nullptr;

/// Qt's notes on its platform (no runtime folder set, and the like) are not the program's to
/// show; its critical messages still reach the earlier handler.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg) {
        return;
    }
    if (earlierHandler != nullptr) {
        earlierHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

}  // namespace

GuiSession::GuiSession() {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing == nullptr) {
        argumentCount = 3;
        arguments[1] = platformOption;
        arguments[2] = platformName;
        arguments[3] = nullptr;
        earlierHandler = qInstallMessageHandler(quietHandler);
        application_ = std::make_unique<QGuiApplication>(argumentCount, arguments);
        return;
    }
    if (qobject_cast<QGuiApplication*>(existing) == nullptr) {
        throw std::runtime_error(
            "Radio sheets need a graphical application object for their fonts.");
    }
}

GuiSession::~GuiSession() {
    if (application_) {
        application_.reset();
        qInstallMessageHandler(earlierHandler);
    }
}

}  // namespace ferrolink::sheet
