// Frame text of any shape into the parser and, when it holds a frame, the preview.
#include "frame_text.h"

#include <cstdint>
#include <cstdlib>

using namespace monoslate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ParsedFrame parsed = ParseFrameText(text);
    if (parsed.tokenCount != CountTokens(text) || parsed.frame.has_value() != (parsed.tokenCount == kFrameBytes))
        std::abort();
    if (parsed.frame) {
        const QImage preview = RenderFrame(*parsed.frame);
        if (preview.size() != QSize(kFrameWidth, kFrameHeight))
            std::abort();
    }
    return 0;
}
