/*
 * Reads a numbered sample from the program's Qt resources as Latin-1 text, or gives an empty
 * string when it cannot be opened.
 */
#include "library/samples/sample_frames.h"

#include <QFile>

namespace monoslate {

QString SampleFrameText(int number)
{
    QFile file(QStringLiteral(":/samples/image%1.txt").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

} // namespace monoslate
