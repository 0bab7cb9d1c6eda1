#pragma once

#include <QString>
#include <QStringList>

namespace monoslate {

// What `monoslate [OPTION] [PICTURE…]` asks for.
struct StartupRequest {
    enum class Kind { Run, Help, Version, UsageError };
    Kind kind = Kind::Run;
    QStringList pictures; // converted in this order once the window is open
    QString text; // the help, the version or the error, for standard output or error
};

// Reads the arguments after the program's name (Qt's own options already
// taken out). "--" ends the options; every later argument is a picture.
StartupRequest ParseStartupArguments(const QStringList& arguments);

} // namespace monoslate
