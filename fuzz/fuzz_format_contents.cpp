// Any text through FormatContents; short texts are also checked against the
// line-breaking rule run by a regular-expression engine (Qt's).
#include "text/text.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace monoslate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Well-formed UTF-8, as the window passes it.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::string utf8 = text.toStdString();
    const std::string declaration = FormatContents(utf8, "Image_4", CountTokens(utf8));
    if (!declaration.starts_with("unsigned char gImage_4[") || !declaration.ends_with("\n};"))
        std::abort();
    if (text.size() <= 4096) {
        static const QRegularExpression run(QStringLiteral("((?:0x[^\\n][^\\n],){16})"));
        QString expected = text;
        expected.replace(run, QStringLiteral("  \\1\n"));
        if (QString::fromStdString(BreakLines(utf8)) != expected)
            std::abort();
    }
    return 0;
}
