#pragma once

#include "code/view_text.h"
#include "session/tuned_picture.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace monoslate {

// The window's image library: image names to frame text, yielding its names
// in the order they were first inserted. An entry is replaced in place, or
// taken out and put back (Remove Image and its Undo). A converted image also
// keeps where it came from and whether it was saved.
class ImageLibrary {
public:
    void insert(const QString& name, const QString& frameText);
    // The frame text of an image; none for a name no image has.
    std::optional<QString> frameText(const QString& name) const;
    qsizetype size() const { return m_names.size(); }
    const QStringList& names() const { return m_names; }
    // How many names it was ever given, those taken out too: a new name is
    // never one it had.
    qsizetype named() const { return m_named; }

    // An image the window made (a picture's conversion, a stamped frame),
    // stored under `name`: its frame text as insert takes it, the code the
    // conversion wrote and its status line, what it is beside its name
    // (the file it came from), and for a picture the picture and settings,
    // kept for tuning again. A new result has not been saved.
    struct Made {
        std::string frameText; // as the core wrote it; read as text when asked for

        ViewText code;
        QString status;
        QString label;
        std::optional<PictureConversion> conversion;
    };
    void insertMade(const QString& name, Made made);
    // The picture and settings behind a converted image; none for samples
    // and stamped frames.
    const PictureConversion* conversion(const QString& name) const;
    // What the image popup shows beside the name: the file it came from.
    QString label(const QString& name) const;
    // The code and the status line of a made image's conversion; empty for
    // a sample.
    ViewText code(const QString& name) const;
    QString status(const QString& name) const;

    // The image was saved, copied or exported as it stands.
    void markKept(const QString& name);
    // The images made in this session that were never saved, copied or
    // exported since they last changed.
    QStringList unkept() const;

private:
    struct Entry;

public:
    // An image taken out, to be put back where it stood.
    struct Removed {
        QString name;
        qsizetype position = 0;
        std::shared_ptr<const Entry> entry;
    };
    // None for a name no image has.
    std::optional<Removed> remove(const QString& name);
    // The image of `name` under `to`, where it stands; false when there is
    // none or `to` names another.
    bool rename(const QString& name, const QString& to);
    void restore(const Removed& removed);

private:
    struct Entry {
        std::string frameText;
        std::optional<PictureConversion> conversion;
        QString label;
        ViewText code;
        QString status;
        bool made = false; // converted or stamped in this session
        bool kept = false;
    };
    Entry& entry(const QString& name);

    QStringList m_names;
    QHash<QString, Entry> m_entries;
    qsizetype m_named = 0;
};

} // namespace monoslate
