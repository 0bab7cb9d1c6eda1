#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace monoslate {

// The window's image library: image names to frame text, yielding its names
// in the order they were first inserted. Entries are replaced, never removed.
class ImageLibrary {
public:
    void insert(const QString& name, const QString& frameText);
    QString value(const QString& name, const QString& fallback) const;
    qsizetype size() const { return m_names.size(); }
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
    QHash<QString, QString> m_texts;
};

} // namespace monoslate
