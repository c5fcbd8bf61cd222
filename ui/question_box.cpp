#include "ui/question_box.hpp"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ferrolink {

bool askGoAhead(QWidget* parent, const QString& title, const QString& message,
                const QString& goAhead) {
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box.setInformativeText(message);
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setWordWrap(false);
    }
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* yes = box.addButton(goAhead, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace ferrolink
