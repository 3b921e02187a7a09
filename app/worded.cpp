/*
 * Translates each sentence's pattern before filling in its values, since the lookup needs the
 * source text exactly as written, and joins several with newlines.
 */
#include "app/worded.hpp"

#include <QCoreApplication>
#include <QStringList>

QString Worded(const CoreText& text) {
    const QString pattern = QCoreApplication::translate(text.context, text.source);
    return QString::fromStdString(FillIn(pattern.toStdString(), text.values));
}

QString WordedLines(std::initializer_list<CoreText> texts) {
    QStringList lines;
    for (const CoreText& text : texts)
        if (!text.Empty())
            lines << Worded(text);
    return lines.join(QLatin1Char('\n'));
}
