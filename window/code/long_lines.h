#pragma once

// Inside the code area: how its text's lines are laid out.

#include <QStringView>
#include <QTextOption>

namespace monoslate {

// Whether a text holds a line without break opportunities long enough for
// Qt to lay it out slowly.
inline bool hasLongLine(QStringView text)
{
    constexpr qsizetype kLongLine = 1000;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (end - start > kLongLine)
            return true;
        start = end + 1;
    }
    return false;
}

// Wrapped anywhere while the text holds such a line, otherwise at word
// boundaries.
inline QTextOption::WrapMode wrapModeFor(QStringView text)
{
    return hasLongLine(text) ? QTextOption::WrapAnywhere : QTextOption::WordWrap;
}

} // namespace monoslate
