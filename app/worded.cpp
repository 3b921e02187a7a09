/*
 * Translates before filling in, because the lookup needs the unfilled source text.
 */
#include "app/worded.hpp"

#include <QCoreApplication>

QString Worded(const CoreText& text) {
    const QString pattern = QCoreApplication::translate(text.context, text.source);
    return QString::fromStdString(FillIn(pattern.toStdString(), text.values));
}
