#pragma once

#include <QApplication>

namespace monoslate {

// The application object. It adds nothing to Qt's own.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
};

} // namespace monoslate
