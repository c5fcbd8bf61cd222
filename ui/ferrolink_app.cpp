#include "ui/ferrolink_app.hpp"

#include "ui/content_view.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

FerrolinkApp::FerrolinkApp(WorkspaceEnvironment environment)
    : content_(new ContentView(std::move(environment))) {
    window_.setObjectName(QStringLiteral("ferrolinkWindow"));
    window_.setWindowTitle(QStringLiteral("Ferrolink v") + content_->workspace().version());
    window_.setCentralWidget(content_);
}

FerrolinkApp::~FerrolinkApp() = default;

void FerrolinkApp::show() {
    window_.resize(window_.sizeHint());
    window_.show();
    content_->setFocus();
}

}  // namespace ferrolink
