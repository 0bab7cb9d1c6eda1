// The entry points of the commands module (see command_module.h).
#include "convert_command.h"
#include "render_command.h"

#include <QtGlobal>

// C linkage keeps the symbol unmangled, so a lookup by its plain name finds it. `options` is
// dereferenced unchecked and must not be null.
extern "C" Q_DECL_EXPORT int monoslate_cli_convert(const monoslate::cli::ConvertOptions* options,
                                                   monoslate::DecodedJpeg* decoded)
{
    return monoslate::cli::RunConvert(*options, decoded);
}

extern "C" Q_DECL_EXPORT int monoslate_cli_render(const QStringList* args)
{
    return monoslate::cli::RunRender(*args);
}
