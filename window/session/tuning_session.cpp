#include "session/tuning_session.h"

#include "dither/dither.h"
#include "read/read.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace monoslate {

TuningSession::TuningSession(WindowSeams& seams) : m_seams(seams), m_reading(seams)
{
    connect(&m_reading, &PictureReading::status, this, &TuningSession::status);
    connect(&m_reading, &PictureReading::readingChanged, this, &TuningSession::readingChanged);
}

void TuningSession::take(SourcePicture picture, const QString& source, PictureOrigin origin, const QString& entry,
    const ConversionSettings& settings)
{
    m_picture = std::move(picture);
    m_frame = 0;
    m_source = source;
    m_origin = std::move(origin);
    m_entry = entry;
    convert({entry, true, Made::Picture, *m_picture, settings, source, m_origin, {}});
}

void TuningSession::tune(const QString& entry, const PictureConversion& conversion)
{
    m_picture = conversion.picture;
    m_frame = conversion.frame;
    m_entry = entry;
    m_source = conversion.source;
    m_origin = conversion.origin;
}

void TuningSession::retune(const ConversionSettings& settings)
{
    if (!m_picture)
        return;
    const ReadTarget target{settings.format.panel, settings.turn};
    if (NeedsRereading(*m_picture, target) && m_origin.known()) {
        readAgain(target);
        return;
    }
    if (settings.dither == Dither::DirectBinarySearch) {
        searchBeside(settings);
        return;
    }
    convert({m_entry, false, Made::Picture, *m_picture, settings, m_source, m_origin, {}, m_frame});
}

void TuningSession::showFrame(int frame, const ConversionSettings& settings)
{
    if (!m_picture || !m_picture->animation)
        return;
    // A search of the frame shown before is of no use now.
    m_search.cancel();
    m_pending.reset();
    m_frame = std::clamp(frame, 0, int(m_picture->animation->frames.size()) - 1);
    retune(settings);
}

void TuningSession::stamp(SourcePicture frame, const ConversionSettings& settings, const QString& entry)
{
    convert({entry, true, Made::Stamp, std::move(frame), settings, QStringLiteral("the stamped frame"), {}, {}});
}

std::optional<int> TuningSession::autoThreshold(const ConversionSettings& settings)
{
    if (!m_picture)
        return std::nullopt;
    return AutoThreshold(FrameOf(*m_picture, m_frame), settings, &m_placementCache);
}

// Every conversion goes into the library as converted(); one under way
// beside the window's thread is done first.
void TuningSession::convert(Conversion conversion)
{
    finish();
    conversion.result
        = ConvertPicture(FrameOf(conversion.picture, conversion.frame), conversion.settings, &m_placementCache);
    emit converted(conversion);
}

void TuningSession::readAgain(const ReadTarget& target)
{
    m_search.cancel();
    m_pending.reset();
    const PictureOrigin origin = m_origin;
    const QString entry = m_entry;
    const QString what = m_source + QStringLiteral(" again");
    PictureReader::Read read;
    if (!origin.file.isEmpty())
        read = [readFile = m_seams.readPictureFile, file = origin.file.toStdString(), target] {
            return readFile(file, target);
        };
    else
        read = [data = origin.data, target] { return ReadPictureData(*data, target); };
    m_reading.read(what, std::move(read), what, [this, entry, origin](SourcePicture picture) {
        // Converted only while it is still the picture the options tune.
        if (m_entry != entry || m_origin.file != origin.file || m_origin.data != origin.data)
            return;
        m_picture = std::move(picture);
        // Read for another panel, fewer frames may have fitted.
        const int frames = m_picture->animation ? int(m_picture->animation->frames.size()) : 1;
        m_frame = std::clamp(m_frame, 0, frames - 1);
        emit reread();
    });
}

// Direct binary search takes longer than a slider step may: the frame it
// starts from is shown at once, and the search runs beside the window's
// thread; a newer step cancels it. Its own frame, log, code and entry follow
// when it ends, so what is stored and written is always the search's.
void TuningSession::searchBeside(const ConversionSettings& settings)
{
    ConversionSettings start = settings;
    start.dither = kDbsStart;
    const SourcePicture& shown = FrameOf(*m_picture, m_frame);
    emit searchStarted(m_entry, ConvertPicture(shown, start, &m_placementCache));
    m_pending = Conversion{m_entry, false, Made::Picture, *m_picture, settings, m_source, m_origin, {}, m_frame};
    m_search.start(shown, settings, [this](std::optional<ConversionResult> result) {
        Conversion search = *std::exchange(m_pending, std::nullopt);
        if (!result) {
            emit status(QStringLiteral("%1 could not be searched: out of memory").arg(search.entry));
            return;
        }
        search.result = std::move(*result);
        emit converted(search);
    });
}

void TuningSession::rename(const QString& entry)
{
    finish();
    m_entry = entry;
}

void TuningSession::forget()
{
    finish();
    m_picture.reset();
    m_frame = 0;
    m_entry.clear();
    m_source.clear();
    m_origin = {};
}

void TuningSession::finish()
{
    if (!m_pending)
        return;
    m_search.cancel();
    Conversion search = *std::exchange(m_pending, std::nullopt);
    search.result = ConvertPicture(FrameOf(search.picture, search.frame), search.settings, &m_placementCache);
    emit converted(search);
}

void TuningSession::readFiles(const QList<QByteArray>& paths, const ReadTarget& target)
{
    for (const QByteArray& path : paths) {
        const QString name = QFileInfo(QFile::decodeName(path)).fileName();
        m_reading.read(
            name, [read = m_seams.readPictureFile, file = path.toStdString(), target] { return read(file, target); },
            name,
            [this, name, path](SourcePicture picture) {
                emit pictureRead(picture, name, {path, nullptr});
            });
    }
}

void TuningSession::readData(std::shared_ptr<const PictureData> data, const QString& source, const ReadTarget& target)
{
    QString refused = source;
    refused[0] = refused[0].toUpper();
    m_reading.read(
        source, [data, target] { return ReadPictureData(*data, target); }, refused,
        [this, source, data](SourcePicture picture) {
            // Picture data of another kind (a bitmap) is taken whole: nothing
            // to read again.
            emit pictureRead(picture, source, {{}, data->bytes.isEmpty() ? nullptr : data});
        });
}

} // namespace monoslate
