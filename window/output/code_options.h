#pragma once

#include "text/text.h"
#include "values/target.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QMainWindow;
class QToolBar;

namespace monoslate {

// The options of the code written, as monoslate-cli convert takes them:
// const, the arrays' element type, PROGMEM, a header's first lines, and
// partial sizes named after each picture (so that frames copied from
// several images into one file compile). They are C's: for a target of
// another language they are passed by. A bar of their own, under the
// frame's.
class CodeOptions : public QObject {
    Q_OBJECT
public:
    explicit CodeOptions(QMainWindow* window);

    // The options for a target's language: as chosen for C, the defaults
    // for the others.
    FramesFileOptions options(Language language) const;
    // Whether they write the code as it is written without them.
    bool areDefault(Language language) const;
    // Enables the controls for a target's language.
    void allowFor(Language language);

    QToolBar* codeBar = nullptr;
    QLabel* Label17 = nullptr;
    QCheckBox* cbConst = nullptr;
    QLabel* Label18 = nullptr;
    QComboBox* typeSelector = nullptr;
    QCheckBox* cbProgmem = nullptr;
    QCheckBox* cbHeader = nullptr;
    QCheckBox* cbPictureSizes = nullptr;

signals:
    void changed();
};

} // namespace monoslate
