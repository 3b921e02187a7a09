// The program's windows as accessibility tools see them through Qt: each a
// window or a dialog, named by its title (a plain widget would reach the
// desktop's accessibility bus as a nameless filler).
#include "tests/app/app_test_support.hpp"

#include <QAccessible>
#include <QTest>

class WindowRolesTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowIsAWindowNamedByItsTitle();
};

void WindowRolesTest::everyWindowIsAWindowNamedByItsTitle() {
    const TestWindows windows;
    const struct {
        QWidget* window;
        QAccessible::Role role;
    } cases[] = {
        {windows.form.get(), QAccessible::Window},
        {windows.guidelines.get(), QAccessible::Window},
        {windows.about.get(), QAccessible::Dialog},
    };
    for (const auto& [window, role] : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), role);
        QVERIFY(!window->windowTitle().isEmpty());
        QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
    }
}

ZEDOVUDE_TEST_MAIN(WindowRolesTest)
#include "test_window_roles.moc"
