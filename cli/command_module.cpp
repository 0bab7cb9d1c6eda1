/*
 * Finds a command's entry function in a separately loaded library. ResolveCommand tries the
 * candidate paths in order and returns the first match, or prints one error and returns null.
 */
#include "command_module.h"

#include "command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace monoslate::cli {

namespace {

// Beside the program in a build; in the library folder once installed.
QStringList candidates()
{
    // Resolving the link gives the program's real folder, even when it was started through a
    // symbolic link.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir dir = QFileInfo(self).absoluteDir();
    return {dir.filePath(QStringLiteral(MONOSLATE_COMMANDS_FILE)),
            dir.filePath(QStringLiteral(MONOSLATE_COMMANDS_INSTALLED) + u'/' + QStringLiteral(MONOSLATE_COMMANDS_FILE))};
}

} // namespace

QFunctionPointer ResolveCommand(const char* symbol)
{
    QString errors;
    for (const QString& path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path); // stays loaded after this object goes
        if (QFunctionPointer function = module.resolve(symbol))
            return function;
        // A later candidate's error replaces an earlier one; files that do not exist leave none.
        errors = module.errorString();
    }
    PrintError(QStringLiteral("cannot load the commands (%1): %2")
                   .arg(QStringLiteral(MONOSLATE_COMMANDS_FILE), errors.isEmpty() ? QStringLiteral("not found") : errors));
    return nullptr;
}

} // namespace monoslate::cli
