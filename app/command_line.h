#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace monoslate {

// What `monoslate [OPTION] [PICTURE…]` asks for.
struct StartupRequest {
    enum class Kind { Run, Help, Version, UsageError };
    Kind kind = Kind::Run;
    // Converted in this order once the window is open; file names as the
    // system gave them, which need not be UTF-8.
    QList<QByteArray> pictures;
    QString text; // the help, the version or the error, for standard output or error
};

// Reads the arguments after the program's name (Qt's own options already
// taken out), as the system passed them. "--" ends the options; every later
// argument is a picture.
StartupRequest ParseStartupArguments(const QList<QByteArray>& arguments);

} // namespace monoslate
