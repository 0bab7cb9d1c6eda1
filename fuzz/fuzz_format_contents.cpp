// Any text through FormatContents; short texts are also checked against the
// line-breaking rule run by a regular-expression engine.
#include "format_contents.h"
#include "frame_text.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace monoslate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString declaration = FormatContents(text, u"Image_4", CountTokens(text));
    if (!declaration.startsWith(u"unsigned char gImage_4[") || !declaration.endsWith(u"\n};"))
        std::abort();
    if (text.size() <= 4096) {
        static const QRegularExpression run(QStringLiteral("((?:0x[^\\n][^\\n],){16})"));
        QString expected = text;
        expected.replace(run, QStringLiteral("  \\1\n"));
        if (BreakLines(text) != expected)
            std::abort();
    }
    return 0;
}
