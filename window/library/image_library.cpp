/*
 * Stores images in a hash by name, beside a list that gives the names their order. Both must hold
 * the same names, so adding, removing, renaming and restoring change the two together. Both insert
 * methods go through entry, which creates what is absent. A removal hands back the entry with its
 * position, from which restore can undo it.
 */
#include "library/image_library.h"

#include "qt_bridge.h"

#include <algorithm>

namespace monoslate {

// The reference points into the hash, so finish with it before another entry is added or removed.
ImageLibrary::Entry& ImageLibrary::entry(const QString& name)
{
    auto it = m_entries.find(name);
    if (it == m_entries.end()) {
        m_names.append(name);
        ++m_named;
        it = m_entries.insert(name, Entry{});
    }
    return *it;
}

std::optional<ImageLibrary::Removed> ImageLibrary::remove(const QString& name)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return std::nullopt;
    // The position is read and the entry moved out before either container drops the name.
    Removed removed{name, m_names.indexOf(name), std::make_shared<const Entry>(std::move(*it))};
    m_entries.erase(it);
    m_names.removeAt(removed.position);
    return removed;
}

bool ImageLibrary::rename(const QString& name, const QString& to)
{
    const auto it = m_entries.find(name);
    // A name already in use is refused, even when both arguments are the same.
    if (it == m_entries.end() || m_entries.contains(to))
        return false;
    Entry moved = std::move(*it);
    m_entries.erase(it);
    m_entries.insert(to, std::move(moved));
    m_names[m_names.indexOf(name)] = to;
    ++m_named;
    return true;
}

void ImageLibrary::restore(const Removed& removed)
{
    if (!removed.entry || m_entries.contains(removed.name))
        return;
    // The list may have shrunk since: position 5 in a list of 3 becomes 3, the end. m_named stays,
    // as this name was counted before.
    m_names.insert(std::clamp<qsizetype>(removed.position, 0, m_names.size()), removed.name);
    m_entries.insert(removed.name, *removed.entry);
}

void ImageLibrary::insert(const QString& name, const QString& frameText)
{
    entry(name).frameText = ToUtf8(frameText);
}

std::optional<QString> ImageLibrary::frameText(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.cend())
        return std::nullopt;
    return ToQString(it->frameText);
}

void ImageLibrary::insertMade(const QString& name, Made made)
{
    Entry& e = entry(name);
    e.frameText = std::move(made.frameText);
    e.code = std::move(made.code);
    e.status = std::move(made.status);
    e.label = std::move(made.label);
    e.conversion = std::move(made.conversion);
    e.made = true;
    // Replacing a kept image makes unkept list it again.
    e.kept = false;
}

const PictureConversion* ImageLibrary::conversion(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.cend() || !it->conversion ? nullptr : &*it->conversion;
}

QString ImageLibrary::label(const QString& name) const
{
    return m_entries.value(name).label;
}

ViewText ImageLibrary::code(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.cend() ? ViewText() : it->code;
}

QString ImageLibrary::status(const QString& name) const
{
    return m_entries.value(name).status;
}

void ImageLibrary::markKept(const QString& name)
{
    if (const auto it = m_entries.find(name); it != m_entries.end())
        it->kept = true;
}

QStringList ImageLibrary::unkept() const
{
    QStringList names;
    // Walks the list, since the hash has no order.
    for (const QString& name : m_names) {
        const Entry& e = m_entries[name];
        if (e.made && !e.kept)
            names << name;
    }
    return names;
}

} // namespace monoslate
