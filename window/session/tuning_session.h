#pragma once

#include "conversion.h"
#include "session/background_conversion.h"
#include "session/picture_reading.h"
#include "session/tuned_picture.h"
#include "window_seams.h"

#include <QObject>
#include <QString>

#include <optional>

namespace monoslate {

// The tuning session: the picture the options tune (the latest one taken,
// or the one of the image chosen last), with the image it converts into,
// where it came from and its last placement; the pictures being read beside
// the window's thread; and a direct binary search under way. It has no
// widgets: each conversion it makes comes out as converted().
class TuningSession : public QObject {
    Q_OBJECT
public:
    explicit TuningSession(WindowSeams& seams);

    // A conversion for the image library: a new image or in place of an
    // image; of a picture, which the image keeps to be tuned again, or of a
    // stamped frame, which it does not.
    enum class Made { Picture, Stamp };
    struct Conversion {
        QString entry;
        bool isNew = false;
        Made made = Made::Picture;
        SourcePicture picture;
        ConversionSettings settings;
        QString source; // "photo.jpg", "the dropped picture", "the stamped frame"
        PictureOrigin origin;
        ConversionResult result;
        int frame = 0; // the frame of an animated picture converted, from 0
    };

    // The picture the options tune (an animation with its frames), and its
    // image; the frame of it converted.
    const std::optional<SourcePicture>& picture() const { return m_picture; }
    int frame() const { return m_frame; }
    const QString& entry() const { return m_entry; }

    // A picture that arrived whole (a file or picture data) becomes the
    // picture tuned, converted into the new image `entry`.
    void take(SourcePicture picture, const QString& source, PictureOrigin origin, const QString& entry,
        const ConversionSettings& settings);
    // A converted image chosen: its picture becomes the one tuned. Nothing
    // is converted.
    void tune(const QString& entry, const PictureConversion& conversion);
    // The picture tuned, converted again into its image. When another panel
    // or turn needs more of a large picture than it was read with, it is read
    // again first, and reread() asks for the conversion when that is done;
    // direct binary search runs beside the window's thread. Nothing happens
    // before a picture arrived.
    void retune(const ConversionSettings& settings);
    // Frame `frame` of the animated picture tuned, converted into its
    // image with the settings.
    void showFrame(int frame, const ConversionSettings& settings);
    // A stamped frame, converted as it stands into the new image `entry`.
    void stamp(SourcePicture frame, const ConversionSettings& settings, const QString& entry);
    // The threshold Auto Threshold takes for the picture tuned; none before
    // a picture arrived.
    std::optional<int> autoThreshold(const ConversionSettings& settings);

    // The image tuned was renamed: conversions go into `entry`.
    void rename(const QString& entry);
    // The picture tuned is let go, its image having been removed: options
    // convert nothing until another is chosen or arrives.
    void forget();

    // A search still under way is done here and now, before anything reads
    // or replaces what it will store.
    void finish();
    bool isSearching() const { return m_pending.has_value(); }

    // Reads picture files (as the system names them) or picture data, each
    // coming out as pictureRead.
    void readFiles(const QList<QByteArray>& paths, const ReadTarget& target);
    void readData(std::shared_ptr<const PictureData> data, const QString& source, const ReadTarget& target);
    bool isReading() const { return m_reading.isReading(); }
    void stopReading() { m_reading.stop(); }

signals:
    // A conversion to show and store; what the receiver takes out of it
    // (the preview's pixels) is its own.
    void converted(TuningSession::Conversion& conversion);
    // A search started: its starting frame, to show while it runs.
    void searchStarted(const QString& entry, const ConversionResult& start);
    void pictureRead(const SourcePicture& picture, const QString& source, const PictureOrigin& origin);
    // The picture tuned was read again for the panel and turn now chosen.
    void reread();
    void status(const QString& text);
    void readingChanged(bool reading);

private:
    void convert(Conversion conversion);
    void readAgain(const ReadTarget& target);
    void searchBeside(const ConversionSettings& settings);

    WindowSeams& m_seams;
    std::optional<SourcePicture> m_picture;
    int m_frame = 0;
    QString m_entry;
    QString m_source;
    PictureOrigin m_origin;
    PlacementCache m_placementCache; // reused while only the threshold changes
    PictureReading m_reading;
    BackgroundConversion m_search;
    // The direct binary search under way: what it converts, into which image.
    std::optional<Conversion> m_pending;
};

} // namespace monoslate
