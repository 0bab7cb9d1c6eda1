#include "code_text.h"

#include "format_contents.h"

namespace monoslate {

QString PartialBlock(const PartialImage& partial, QStringView partialByteList, QStringView name)
{
    const QString partialName = QStringLiteral("Partial_") + name.toString();
    QString block = FormatContents(partialByteList, partialName, partial.length());
    block += QStringLiteral("\nuint16_t Image_4_Partial_width = %1;\n"
                            "uint16_t Image_4_Partial_height = %2;\n"
                            "uint16_t Image_4_Partial_length = %3;\n")
                 .arg(partial.width)
                 .arg(partial.height)
                 .arg(partial.length());
    return block;
}

QString CodeAreaText(const ConversionResult& result, QStringView name)
{
    QString text = FormatContents(result.frameByteList, name, kFrameBytes);
    if (result.partial) {
        text += u'\n';
        text += PartialBlock(*result.partial, *result.partialByteList, name);
    }
    return text;
}

qint64 LastDeclaredIndex(const ConversionResult& result)
{
    return result.partial ? result.partial->length() - 1 : kFrameBytes - 1;
}

} // namespace monoslate
