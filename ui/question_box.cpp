#include "ui/question_box.hpp"

#include <QMessageBox>
#include <QPushButton>

namespace ferrolink {

bool askGoAhead(QWidget* parent, const QString& title, const QString& message,
                const QString& goAhead) {
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    // The message wraps: a long sentence is never cut at the box's widest.
    box.setInformativeText(message);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* yes = box.addButton(goAhead, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace ferrolink
