// Every control and picture a screen reader can reach has a name: the main
// window, the Import window and the editor are walked through Qt's
// accessibility interfaces, and each one that acts or informs must say what
// it is.
#include "tests/app/app_test_support.hpp"

#include "app/editor/edit_window.hpp"
#include "app/import/import_dialog.hpp"

#include <QAccessible>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The roles whose objects a user acts on or reads.
bool NeedsName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::Graphic:
    case QAccessible::ProgressBar:
    case QAccessible::Canvas: return true;
    default: return false;
    }
}

// The shown widgets below window whose role needs a name and that have none.
QStringList Nameless(QWidget& window) {
    QStringList found;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisibleTo(&window))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face == nullptr || !NeedsName(face->role()))
            continue;
        if (face->text(QAccessible::Name).trimmed().isEmpty())
            found << QStringLiteral("%1 (%2, role %3)")
                         .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                         .arg(int(face->role()));
    }
    return found;
}

}  // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowNamesItsControls_data();
    void everyWindowNamesItsControls();
};

void AccessibleNamesTest::everyWindowNamesItsControls_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window with a logo") << "main";
    QTest::newRow("Import") << "import";
    QTest::newRow("editor") << "editor";
}

void AccessibleNamesTest::everyWindowNamesItsControls() {
    QFETCH(QString, window);
    TestWindows windows;
    QVERIFY(QTest::qWaitForWindowExposed(windows.form.get()));
    OpenSampleLogo(*windows.form);
    QStringList nameless;
    if (window == "main") {
        windows.form->ProgressBar->show();
        nameless = Nameless(*windows.form);
        QVERIFY(windows.form->LogoBMP->accessibleName().contains("sample-logo.bmp"));
    } else if (window == "import") {
        QTemporaryDir dir;
        const QString picture = dir.filePath("photo.png");
        QCOMPARE(QProcess::execute("convert", {"-size", "300x200", "gradient:white-black", picture}), 0);
        QString error;
        const auto dialog = TImportDialog::ForPicture(picture, error, windows.form.get());
        QVERIFY2(dialog != nullptr, qPrintable(error));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        nameless = Nameless(*dialog);
    } else {
        TEditWindow editor(DocumentOf(*windows.form), FilesOf(*windows.form));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        nameless = Nameless(editor);
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
}

ZEDOVUDE_TEST_MAIN(AccessibleNamesTest)
#include "test_accessible_names.moc"
