// The plan commands' save dialogs: a name typed without an extension is saved with the format's
// own, so that Open Plan reads the file back in the format it was written in.

#include "ui/dialog_file_chooser.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace ferrolink {
namespace {

/// Types `name` into the save dialog that is showing and presses Return.
void typeName(const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field);
    field->clear();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

TEST(DialogFileChooser, AddsTheFormatsExtensionWhenNoneIsTyped) {
    const struct {
        PlanFileKind kind;
        const char* typed;
        const char* saved;
    } cases[] = {
        {PlanFileKind::csv, "fleet", "fleet.csv"},
        {PlanFileKind::json, "fleet", "fleet.json"},
        {PlanFileKind::csv, "fleet.CSV", "fleet.CSV"},
        {PlanFileKind::json, "fleet.ferrolink.json", "fleet.ferrolink.json"},
        {PlanFileKind::csv, "fleet.txt", "fleet.txt"},  // an extension typed is the user's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogFileChooser chooser;
        QTimer::singleShot(0, [&] { typeName(QString::fromUtf8(c.typed)); });
        const auto chosen = chooser.chooseSaveLocation(c.kind, QStringLiteral("proposed"));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(QFileInfo(*chosen).fileName(), QString::fromUtf8(c.saved));
    }
}

}  // namespace
}  // namespace ferrolink
