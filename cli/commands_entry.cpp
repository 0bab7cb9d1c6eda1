// The entry point of the commands module (see command_module.h).
#include "command_line.h"
#include "convert_command.h"
#include "render_command.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int monoslate_cli_run_command(const QStringList* args)
{
    using namespace monoslate::cli;
    const QString command = args->value(1);
    if (command == u"convert")
        return RunConvert(*args);
    if (command == u"render")
        return RunRender(*args);
    return UsageError(QString(), QStringLiteral("Unknown command '%1'.").arg(command));
}
