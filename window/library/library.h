#pragma once

#include "library/image_library.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;

namespace monoslate {

// The image library as the window shows it: the images of this session
// (the samples, then every converted picture and stamped frame) in the
// Image popup, and the log of the conversion shown.
class Library : public QObject {
    Q_OBJECT
public:
    Library();

    const ImageLibrary& images() const { return m_images; }
    ImageLibrary& images() { return m_images; }

    // Whether the samples are in; opening puts them in, none chosen.
    bool isOpen() const { return m_open; }
    void open();

    // The image chosen in the popup; empty while none is.
    QString chosen() const;
    // Chooses an image (none for an empty name) without telling anyone.
    void chooseQuietly(const QString& name);
    // The name a new image takes: "Image_" and its number.
    QString newName() const;
    // Stores an image the window made under `name`, a new row when `isNew`
    // (chosen quietly: the code written after it is all the code area shows
    // of it), and remembers what its code declares last.
    void store(const QString& name, ImageLibrary::Made made, bool isNew, qint64 lastIndex);
    // The last index of the array the latest conversion declared last.
    qint64 lastIndex() const { return m_lastIndex; }

    // Takes the chosen image out of the library and the popup, none chosen
    // after; false when none is chosen. The image last taken out comes back
    // with restoreRemoved (Undo while the popup has the focus, through
    // undoRemove), at its row, not chosen; it gives its name.
    bool removeChosen();
    // The chosen image under another name, still chosen; false when none is
    // chosen or another image has the name.
    bool renameChosen(const QString& to);
    QString restoreRemoved();
    QAction* undoRemove() const { return m_undoRemove; }

    // The samples are frames of the default panel: for another they cannot
    // be chosen.
    void allowSamples(bool usable);
    // The log's rows, each rewritten only where it changed: a slider step
    // changes a row or two, and the list need not be laid out again for them.
    void showLog(const QStringList& rows);

    QComboBox* imageSelector = nullptr;
    QListWidget* lb1 = nullptr;
    QLabel* Label1 = nullptr;

private:
    struct Taken {
        ImageLibrary::Removed image;
        int row = 0;
        QVariant label;
    };

    ImageLibrary m_images;
    std::optional<Taken> m_removed;
    QAction* m_undoRemove = nullptr;
    bool m_open = false;
    qint64 m_lastIndex = 0;
};

} // namespace monoslate
