#include "command_module.h"

#include "command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace monoslate::cli {

namespace {

using RunCommand = int (*)(const QStringList*);

// Beside the program in a build; in the library folder once installed.
QStringList candidates()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir dir = QFileInfo(self).absoluteDir();
    return {dir.filePath(QStringLiteral(MONOSLATE_COMMANDS_FILE)),
            dir.filePath(QStringLiteral(MONOSLATE_COMMANDS_INSTALLED) + u'/' + QStringLiteral(MONOSLATE_COMMANDS_FILE))};
}

} // namespace

int RunCommandModule(const QStringList& args)
{
    QString errors;
    for (const QString& path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        auto run = reinterpret_cast<RunCommand>(module.resolve("monoslate_cli_run_command"));
        if (run)
            return run(&args);
        errors = module.errorString();
    }
    PrintError(QStringLiteral("cannot load the commands (%1): %2")
                   .arg(QStringLiteral(MONOSLATE_COMMANDS_FILE), errors.isEmpty() ? QStringLiteral("not found") : errors));
    return kExitFailure;
}

} // namespace monoslate::cli
