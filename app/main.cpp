// ferrolink: the window, on the machine's own serial cables.

#include <QApplication>
#include <cstdio>

#include "app/display_check.hpp"
#include "ferrolink_version.hpp"
#include "ui/dialog_file_chooser.hpp"
#include "ui/ferrolink_app.hpp"

int main(int argc, char** argv) {
    using namespace ferrolink;
    // The check comes before QApplication is made, so the notice and exit code 1 stand in for
    // starting Qt at all.
    if (const auto notice = missingDisplayNotice("ferrolink", "ferrolink-cli --help")) {
        std::fprintf(stderr, "%s\n", notice->c_str());
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ferrolink"));
    QApplication::setApplicationVersion(QString::fromUtf8(ferrolinkVersion));

    // Locals are destroyed in reverse order, so dialogs, declared first, outlives the app that is
    // built on its environment.
    DialogFileChooser dialogs;
    FerrolinkApp app(WorkspaceEnvironment::system(dialogs));
    app.show();
    return QApplication::exec();
}
