#pragma once

#include "text/format_contents.h"
#include "text/target_text.h"
#include "values/animation.h"
#include "values/conversion_result.h"
#include "values/target.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace monoslate {

// One picture's conversion and the name its arrays take; for an
// animation written as a table, its frames (the result is its first
// frame's).
struct NamedConversion {
    std::string name;
    ConversionResult result;
    std::optional<FrameTable> table = {};
};

struct FramesFileOptions {
    // "#pragma once" and "#include <stdint.h>" before the arrays.
    bool header = false;
    // Every declaration const.
    bool constant = false;
    // A single picture's partial sizes take its own name (logo_Partial_width,
    // …) as in a file of several, so that one header per picture links.
    bool pictureSizes = false;
    // The arrays' element type: "unsigned char" or "uint8_t" (which brings
    // "#include <stdint.h>").
    std::string type = std::string(kDefaultElementType);
    // AVR: PROGMEM on each array, and "#include <avr/pgmspace.h>".
    bool progmem = false;
    // __attribute__((section("<section>"), aligned(<align>))) on each
    // array, for whichever is given (empty, 0: none).
    std::string section = {};
    int align = 0;
    // The library call the text is for (a binary target's text target, see
    // TextTargetOf), and the kind of display it draws on. Monoslate's own
    // is the text Monoslate has always written.
    Target target = Target::Monoslate;
    Display display = Display::EPaper;
    // Each picture is written as a table of its frames (FrameTableCode),
    // which the form line says.
    bool frameTables = false;
};

// The text of a file of pictures' arrays, in order, a blank line between
// pictures. A single picture's code is exactly the code area's (its partial
// size variables keep the prefix Image_4) unless `pictureSizes`; with
// several, each picture's size variables take its own name
// (logo_Partial_width, …), so the file compiles. As a header, the text ends
// in a line feed.
std::string FramesFileText(std::span<const NamedConversion> pictures, const FramesFileOptions& options);

// A declarations header and the definitions source that goes with it, for
// builds in which many source files use the frames. The header has
// "#pragma once", <stdint.h>, extern "C" guards, an extern declaration of
// every array (each plane's) and size, and each size as a compile-time
// constant too: the picture's name in upper case with _LENGTH (the bytes of
// the frame's array, of each plane's when it has two), and, with a partial
// image, _PARTIAL_WIDTH, _PARTIAL_HEIGHT and _PARTIAL_LENGTH. The
// source includes the header by `headerName` and then defines what it
// declares, sizes named after their picture, so a const definition has
// external linkage in C++ as in C.
std::string FramesDeclarationsText(std::span<const NamedConversion> pictures, const FramesFileOptions& options);
std::string FramesDefinitionsText(
    std::span<const NamedConversion> pictures, const FramesFileOptions& options, std::string_view headerName);

// The same texts made one picture at a time, so that a batch holds one
// picture's text at a time: head() before the first picture (its form
// line from the pictures' format), picture() for each in turn, with what
// parts it from the one before, then end(). Together they are exactly
// FramesFileText's, FramesDeclarationsText's or FramesDefinitionsText's
// text of the same pictures.
class FramesText {
public:
    enum class Kind { File, Declarations, Definitions };
    FramesText(Kind kind, const FramesFileOptions& options, std::size_t pictureCount, std::string headerName = {});
    std::string head(const FrameFormat& format);
    std::string picture(const NamedConversion& picture);
    std::string end();

private:
    std::string emitted(std::string text);
    std::string declarationsOf(const NamedConversion& picture, const TargetText& target) const;

    Kind m_kind;
    FramesFileOptions m_options;
    std::size_t m_count;
    std::string m_headerName;
    std::size_t m_index = 0;
    bool m_endsInLineFeed = false;
};

// How the options write a picture for their target (TextTargetOf of it).
TargetText TargetTextOf(const FramesFileOptions& options);

// Every identifier the text of one picture named `name` may declare
// (arrays, the second plane's arrays for a format of two, partial arrays,
// partial sizes and, in a declarations header, constants), whether or not
// it turns out to have a partial image; sizes take the picture's name when
// `ownSizes`, else Image_4; for another target, its own (TargetIdentifiers);
// for a table of frames, the table's arrays, count and delays.
std::vector<std::string> DeclaredIdentifiers(std::string_view name, bool ownSizes, bool declarations,
    const FrameFormat& format = {}, Target target = Target::Monoslate, bool table = false);

} // namespace monoslate
