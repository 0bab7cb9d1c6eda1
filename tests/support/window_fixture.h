#pragma once

#include "window1.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QMimeData;

// A real Window1 whose message box, drag loop and clock are replaced, so a
// test never blocks and sees exactly what the window would have shown.
class WindowFixture {
public:
    struct Drag {
        QImage picture;
        QList<QUrl> urls;
        QImage pixmap;
        QStringList formats;
        QList<QByteArray> formatData;
        // The drag's data again, as a drop would carry it.
        std::unique_ptr<QMimeData> data() const;
    };

    WindowFixture();
    ~WindowFixture();

    monoslate::Window1& window() { return *m_window; }
    monoslate::Window1* operator->() { return m_window.get(); }

    // Shows the window (which opens it) and waits until it is exposed.
    bool open();

    QStringList messages;
    QList<Drag> drags;
    Qt::DropAction dropAction = Qt::CopyAction; // what the drop target does
    // The answers the file dialogs give, and what they were asked.
    QStringList filesToOpen;
    QString fileToSave;
    struct OpenQuestion {
        QString caption, folder, filter;
    };
    QList<OpenQuestion> openQuestions;
    struct SaveQuestion {
        QString caption, suggested, filter;
    };
    QList<SaveQuestion> saveQuestions;
    // The boxes with a title shown (About, Keyboard Shortcuts).
    QList<std::pair<QString, QString>> informations;
    // Each change of the busy cursor, in order.
    QList<bool> busy;
    // The questions asked before writing a wrong count (the message and
    // the proceeding button), and the answer given.
    struct Confirmation {
        QString message, proceed;
    };
    QList<Confirmation> confirmations;
    bool proceedAnswer = false;
    // The questions asked before quitting, and the answer given.
    QStringList quitQuestions;
    QList<bool> saveOffered;
    monoslate::WindowSeams::QuitAnswer quitAnswer = monoslate::WindowSeams::QuitAnswer::Cancel;
    // What Stamp Text is given, and the panel size an Other size… asks for.
    QString textToStamp;
    std::optional<QSize> panelSize;

    // Everything a conversion or a drop can change, to show that one changed
    // nothing: the library, the rows and selection, the log, the code text,
    // the canvas and the last dropped picture.
    struct Snapshot {
        QStringList names, texts, rows, log;
        int selected = -1;
        QString code;
        QImage canvas;
        quintptr lastPicture = 0; // the picture's pixels; 0 for none
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot();

    // Waits until the pictures asked for are read and converted, and a
    // direct binary search has ended.
    bool settle();

    // Drops data on the canvas through Qt's own drag-enter and drop events,
    // and waits until what it brought is read. Returns whether the canvas
    // accepted the drag when it entered.
    bool drop(const QMimeData& data, QPoint at = QPoint(10, 10));

private:
    std::unique_ptr<monoslate::Window1> m_window;
};
