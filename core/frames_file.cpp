/*
 * Joins the code PictureCode gives for each picture into one text, setting the declaration options
 * picture by picture.
 */
#include "frames_file.h"

#include "code_text.h"

namespace monoslate {

std::string FramesFileText(std::span<const NamedConversion> pictures, const FramesFileOptions& options)
{
    std::string text;
    if (options.header)
        text = "#pragma once\n\n#include <stdint.h>\n\n";
    const bool several = pictures.size() > 1;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const NamedConversion& picture = pictures[i];
        Declarations declarations;
        declarations.constant = options.constant;
        if (several)
            declarations.sizePrefix = picture.name;
        // A picture's code may or may not end in a line feed; adding one or two leaves a single
        // blank line either way.
        if (i > 0)
            text += text.ends_with('\n') ? "\n" : "\n\n";
        text += PictureCode(picture.result, picture.name, declarations);
    }
    if ((options.header || several) && !text.ends_with('\n'))
        text += '\n';
    return text;
}

} // namespace monoslate
