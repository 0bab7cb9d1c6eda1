#pragma once

#include "conversion_settings.h"
#include "source_picture.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace monoslate {

// What the window keeps of a picture it converted, so that the picture can
// be tuned again: the picture as read (reduced, as the reader leaves it, to
// what the largest placement needs), the options of its last conversion and
// that conversion's log.
struct PictureConversion {
    SourcePicture picture;
    ConversionSettings settings;
    QStringList log;
    QString source; // where the picture came from: a file's name, or "the dropped picture"
};

// The window's image library: image names to frame text, yielding its names
// in the order they were first inserted. Entries are replaced, never removed.
// A converted image also keeps where it came from and whether it was saved.
class ImageLibrary {
public:
    void insert(const QString& name, const QString& frameText);
    QString value(const QString& name, const QString& fallback) const;
    qsizetype size() const { return m_names.size(); }
    const QStringList& names() const { return m_names; }

    // A picture's conversion stored under `name`: its frame text as insert
    // takes it, the picture and its settings kept for tuning again. A new
    // result has not been saved.
    void insertConversion(const QString& name, const QString& frameText, PictureConversion conversion);
    // A frame made by the window itself (a stamped frame), not a sample: it
    // counts as work to keep, but has no picture to tune. `label` says what
    // it is beside its name.
    void insertMade(const QString& name, const QString& frameText, const QString& label);
    // The picture and settings behind a converted image; none for samples
    // and stamped frames.
    const PictureConversion* conversion(const QString& name) const;
    // What the image popup shows beside the name: the file it came from.
    QString label(const QString& name) const;

    // The image was saved, copied or exported as it stands.
    void markKept(const QString& name);
    // The images made in this session that were never saved, copied or
    // exported since they last changed.
    QStringList unkept() const;

private:
    struct Entry {
        QString frameText;
        std::optional<PictureConversion> conversion;
        QString label;
        bool made = false; // converted or stamped in this session
        bool kept = false;
    };
    Entry& entry(const QString& name);

    QStringList m_names;
    QHash<QString, Entry> m_entries;
};

} // namespace monoslate
