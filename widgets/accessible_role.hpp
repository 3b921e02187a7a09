// AccessibleAs<Widget, role>: an accessibility factory (for
// QAccessible::installFactory) that presents every Widget to screen readers
// in that role, with the name and states any widget has. For widgets whose
// class Qt would present in another role: a window drawn as a plain widget,
// a label that paints a picture itself.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QWidget>

template <class Widget, QAccessible::Role role>
QAccessibleInterface* AccessibleAs(const QString& className, QObject* object) {
    if (className != QLatin1String(Widget::staticMetaObject.className()) || object == nullptr ||
        !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), role);
}
