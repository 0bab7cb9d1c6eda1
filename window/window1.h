#pragma once

#include "background_conversion.h"
#include "code_area.h"
#include "conversion.h"
#include "file_type.h"
#include "menu_items.h"
#include "picture_reader.h"
#include "read/read.h"
#include "window_seams.h"
#include "window_state.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <string_view>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDropEvent;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QMimeData;
class QPushButton;
class QSlider;

namespace monoslate {

enum class DropKind;

// Monoslate's one window: the preview canvas, the conversion log and options,
// the image library and the code area. Its handlers are thin glue over the
// frame core.
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    // Shows the application's menu bar, whose items are `items`, and takes
    // picture files of the `accepted` type.
    Window1(QMenuBar* menuBar, const MenuItems& items, FileType accepted, WindowSeams seams = WindowSeams::Standard());

    // Controls, in creation order (which is also the focus order).
    QLabel* Canvas1() const { return m_Canvas1; }
    CodeArea* taData() const { return m_taData; }
    QComboBox* imageSelector() const { return m_imageSelector; }
    QListWidget* lb1() const { return m_lb1; }
    QSlider* SliderBW() const { return m_SliderBW; }
    QLabel* Label1() const { return m_Label1; }
    QLabel* Label2() const { return m_Label2; }
    QCheckBox* cbCenter() const { return m_cbCenter; }
    QLabel* Label3() const { return m_Label3; }
    QComboBox* fontSizeSelector() const { return m_fontSizeSelector; }
    QLabel* Label4() const { return m_Label4; }
    QComboBox* fontSelector() const { return m_fontSelector; }
    QWidget* rbColour() const { return m_rbColour; }
    QLabel* Label5() const { return m_Label5; }
    QWidget* rbBGColour() const { return m_rbBGColour; }
    QLabel* Label6() const { return m_Label6; }
    QSlider* SliderZoom() const { return m_SliderZoom; }
    QLabel* Label7() const { return m_Label7; }
    QLabel* Label8() const { return m_Label8; }
    QComboBox* ditherSelector() const { return m_ditherSelector; }
    QCheckBox* cbSerpentine() const { return m_cbSerpentine; }
    QCheckBox* cbInvert() const { return m_cbInvert; }
    QLabel* Label9() const { return m_Label9; }
    QSlider* SliderBrightness() const { return m_SliderBrightness; }
    QLabel* Label10() const { return m_Label10; }
    QSlider* SliderContrast() const { return m_SliderContrast; }
    QLabel* Label11() const { return m_Label11; }
    QComboBox* gammaSelector() const { return m_gammaSelector; }
    QPushButton* pbAutoThreshold() const { return m_pbAutoThreshold; }
    QLabel* SliderBWValue() const { return m_SliderBWValue; }
    QLabel* SliderZoomValue() const { return m_SliderZoomValue; }
    QLabel* SliderBrightnessValue() const { return m_SliderBrightnessValue; }
    QLabel* SliderContrastValue() const { return m_SliderContrastValue; }
    // The panel bar, above the canvas: the panel and its layout, and how
    // the picture is turned.
    QLabel* Label12() const { return m_Label12; }
    QComboBox* panelSelector() const { return m_panelSelector; }
    QComboBox* layoutSelector() const { return m_layoutSelector; }
    // Bits a pixel (one, or four greys packed or in two planes), and the
    // panel's colours (black and white, or with red or yellow).
    QLabel* Label14() const { return m_Label14; }
    QComboBox* depthSelector() const { return m_depthSelector; }
    QLabel* Label15() const { return m_Label15; }
    QComboBox* coloursSelector() const { return m_coloursSelector; }
    QLabel* Label13() const { return m_Label13; }
    QComboBox* rotateSelector() const { return m_rotateSelector; }
    QCheckBox* cbFlipHorizontal() const { return m_cbFlipHorizontal; }
    QCheckBox* cbFlipVertical() const { return m_cbFlipVertical; }

    // Menu items of the window's menu bar.
    const MenuItems& menuItems() const { return m_items; }
    QMenu* HelpMenu() const { return m_items.HelpMenu; }
    QMenu* EditMenu() const { return m_items.EditMenu; }
    QAction* EditSelectAll() const { return m_items.EditSelectAll; }
    QAction* EditSeparator2() const { return m_items.EditSeparator2; }
    QAction* EditClear() const { return m_items.EditClear; }
    QAction* EditPaste() const { return m_items.EditPaste; }
    QAction* EditCopy() const { return m_items.EditCopy; }
    QAction* EditCut() const { return m_items.EditCut; }
    QAction* EditSeparator1() const { return m_items.EditSeparator1; }
    QAction* EditUndo() const { return m_items.EditUndo; }
    QAction* EditRedo() const { return m_items.EditRedo; }
    QMenu* FileMenu() const { return m_items.FileMenu; }
    QAction* FileQuit() const { return m_items.FileQuit; }

    const WindowState& state() const { return m_state; }
    // The picture the canvas shows; null while it shows none.
    const QImage& canvasPicture() const { return m_canvasPicture; }
    WindowSeams& seams() { return m_seams; }

    // The selected button of a radio group, from 0.
    static int SelectedIndex(const QWidget* radioGroup);
    static QButtonGroup* Buttons(const QWidget* radioGroup);

    // Converts a picture with the option controls' values: logs, shows and
    // stores it (as a new image while IsDrop is raised, otherwise in place of
    // the selected one) and writes its declarations into the code area.
    // Returns the name it is stored under.
    QString HandlePicture(const SourcePicture& picture);

    // How a wrong byte count is told: in the message box, for text that
    // arrived whole (chosen, pasted, dropped), or on the status line while
    // the user types, so that no keystroke lands in a dialog.
    enum class CountReport { MessageBox, StatusLine };
    // Parses code-area text (frame text, or declarations as Monoslate writes
    // them) and shows its frame on the canvas, or reports a wrong count.
    // Returns whether it showed a frame.
    bool Code2Image(QStringView text, CountReport report = CountReport::MessageBox);
    QString FormatContents(const QString& byteList, const QString& name, qint64 count) const;

    // Converts picture files as a drop of each would, in order, each into a
    // new image; a file that cannot be used is named on the status line
    // with the reason. The files are read beside the window's thread: each
    // converts when its reading is done, while the window goes on.
    void OpenPictureFiles(const QStringList& paths);
    // The same for file names as the system gives them (bytes, which need
    // not be UTF-8).
    void OpenPictureFiles(const QList<QByteArray>& localPaths);
    // Whether pictures are being read (Esc stops it).
    bool isReading() const { return m_reader.pending() > 0; }
    // Whether a direct binary search is under way beside the window.
    bool isSearching() const { return m_pendingSearch.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Asks before work that was never saved is lost.
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction.
    void Layout(QMenuBar* menuBar);
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    template <typename Control>
    Control* addControl(Control* control, const char* name, QRect design);
    QSize textNeed(const QWidget* control) const;
    void layOutControls();

    // Handlers, in the order of the wiring table.
    void Event_Opening();
    void Canvas1_Opening();
    void Canvas1_DropObject(const QMimeData* item, QPoint position);
    bool Canvas1_MouseDrag(int x, int y);
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseUp(int x, int y);
    bool Canvas1_DragEnter(const QMimeData* item);
    void Canvas1_DragExit();
    void taData_TextChanged();
    void imageSelector_SelectionChanged(int row);
    void SliderBW_ValueChanged();
    void cbCenter_ValueChanged();
    void fontSizeSelector_SelectionChanged(int row);
    void fontSelector_SelectionChanged(int row);
    void rbBGColour_SelectionChanged(int button);
    void SliderZoom_ValueChanged();
    void ditherSelector_SelectionChanged(int row);
    void cbSerpentine_ValueChanged();
    void cbInvert_ValueChanged();
    void SliderBrightness_ValueChanged();
    void SliderContrast_ValueChanged();
    void gammaSelector_SelectionChanged(int row);
    void panelSelector_SelectionChanged(int row);
    void layoutSelector_SelectionChanged(int row);
    void depthSelector_SelectionChanged(int row);
    void coloursSelector_SelectionChanged(int row);
    void rotateSelector_SelectionChanged(int row);
    void cbFlipHorizontal_ValueChanged();
    void cbFlipVertical_ValueChanged();
    void pbAutoThreshold_Action();
    void FileOpen_Action();
    void FileSaveCodeAs_Action();
    void FileExportPng_Action();
    void EditCopyCode_Action();
    void EditPastePicture_Action();
    void EditStampText_Action();
    void HelpKeyboardShortcuts_Action();
    void HelpAbout_Action();

    void showSliderValues();
    void setToolTips();
    void connectMenuItems();
    void updateFileItems();
    void paintCanvasFrame();
    void readPicture(const QString& what, PictureReader::Read read, PictureReader::Then then);
    void showReading();
    void readingDone();
    void cancelReading();
    void takePictureData(const QMimeData& item, const QString& source);
    void showStatus(const QString& text);
    static QString conversionStatus(const QString& name, const QString& source, const ConversionResult& result);
    QString withUndoHint(const QString& status) const;
    bool confirmWholeFrame(const QString& proceed);
    bool saveCode();
    void markKept();
    QString writeChosenFile(
        const QString& caption, const QString& suffix, const QString& filter, const std::string& bytes);
    void stampText(const QString& text, QPoint at);

    bool canvasEvent(QEvent* event);
    bool dragEvent(QDropEvent* event, bool onCanvas);
    DropKind dropKindFor(const QMimeData& item, bool onCanvas) const;
    bool isOwnExport(const QMimeData& item) const;
    void dropPictureFiles(const QMimeData& item);
    void takeNewPicture(SourcePicture picture, const QString& source, PictureOrigin origin);
    void rereadLastPicture();
    // Converts into the library: a new image while IsDrop is raised, else
    // in place of the selected one. A picture's image keeps the picture and
    // settings, to be tuned again; a stamped frame keeps neither.
    enum class Made { Picture, Stamp };
    QString convertIntoLibrary(
        const SourcePicture& picture, const ConversionSettings& settings, const QString& source, Made made);
    void storeConversion(const QString& name, const SourcePicture& picture, const ConversionSettings& settings,
        const QString& source, Made made, const ConversionResult& result);
    void searchBeside(const ConversionSettings& settings);
    void finishSearch();
    ConversionSettings optionSettings() const;
    // The panel and layout the code area is read for and pictures converted for.
    FrameFormat panelFormat() const { return m_format; }
    // The panel changed: the canvas takes its size, the controls move round
    // it, and the picture is converted for it (or the code read for it).
    void panelChanged();
    void showPanel(const FrameFormat& format);
    // Follows the Colours popup: the depth in force and the modes that can
    // be chosen; says what changed with it (a mode), if anything.
    QString followColours();
    void updateSampleRows();
    // The canvas's size in the window: one device pixel per panel pixel,
    // times the whole scale nearest the screen's.
    QSize canvasSize() const;
    int canvasScale() const;
    QPoint panelPoint(QPoint canvasPoint) const;
    // What pictures are read for: the panel and the turn the controls show.
    ReadTarget readTarget() const;
    void showOptionSettings(const ConversionSettings& settings);
    void showLog(const QStringList& rows);
    void makeCurrent(const QString& name, const PictureConversion& conversion);
    void reconvertLastPicture();
    void addImageRow(const QString& name);
    void showLibraryText(const QString& frameText, const QString& name);
    void declareInPlace(const QString& text, QStringView frameList);
    void setCanvasPicture(const QImage& picture);
    void showCanvasPicture();
    void writeCodeArea(const QString& text);
    void reportCount(qint64 tokenCount, CountReport report);
    void showOddTokens(std::string_view codeText);

    // Where a press on the canvas stands: a click until the pointer has moved
    // the start-drag distance, then an export, which either started its drag
    // (the release is the drag's) or could not (the release is a click).
    enum class Press { None, Held, Exporting, ExportFailed };

    MenuItems m_items;
    FileType m_accepted;
    WindowState m_state;
    PlacementCache m_placementCache; // reused while only the threshold changes
    WindowSeams m_seams;
    PictureReader m_reader;
    // The reads of one batch (a drop, Open, the command line), for the
    // status line: how many, how many done, what was refused.
    struct Reading {
        int asked = 0;
        int done = 0;
        QStringList names; // what each read is of, for the status line
        QStringList refusals;
        bool busyShown = false;
    } m_reading;
    QAction* m_cancelReading = nullptr;
    // The direct binary search under way: what it converts, into which image.
    struct PendingSearch {
        SourcePicture picture;
        ConversionSettings settings;
        QString entry;
        QString source;
    };
    std::optional<PendingSearch> m_pendingSearch;
    BackgroundConversion m_search;
    FrameFormat m_format;
    QImage m_canvasPicture;
    QByteArray m_exportMark; // marks this canvas's own export drags
    bool m_opened = false;
    bool m_sliderStep = false; // inside a slider's step
    Press m_press = Press::None;
    QPoint m_pressAt;
    QString m_lastFolder; // where the last file was opened or written
    std::vector<std::pair<QWidget*, QRect>> m_designed; // each control and where it was designed to stand

    QLabel* m_Canvas1 = nullptr;
    CodeArea* m_taData = nullptr;
    QComboBox* m_imageSelector = nullptr;
    QListWidget* m_lb1 = nullptr;
    QSlider* m_SliderBW = nullptr;
    QLabel* m_Label1 = nullptr;
    QLabel* m_Label2 = nullptr;
    QCheckBox* m_cbCenter = nullptr;
    QLabel* m_Label3 = nullptr;
    QComboBox* m_fontSizeSelector = nullptr;
    QLabel* m_Label4 = nullptr;
    QComboBox* m_fontSelector = nullptr;
    QWidget* m_rbColour = nullptr;
    QLabel* m_Label5 = nullptr;
    QWidget* m_rbBGColour = nullptr;
    QLabel* m_Label6 = nullptr;
    QSlider* m_SliderZoom = nullptr;
    QLabel* m_Label7 = nullptr;
    QLabel* m_Label8 = nullptr;
    QComboBox* m_ditherSelector = nullptr;
    QCheckBox* m_cbSerpentine = nullptr;
    QCheckBox* m_cbInvert = nullptr;
    QLabel* m_Label9 = nullptr;
    QSlider* m_SliderBrightness = nullptr;
    QLabel* m_Label10 = nullptr;
    QSlider* m_SliderContrast = nullptr;
    QLabel* m_Label11 = nullptr;
    QComboBox* m_gammaSelector = nullptr;
    QPushButton* m_pbAutoThreshold = nullptr;
    QLabel* m_SliderBWValue = nullptr;
    QLabel* m_SliderZoomValue = nullptr;
    QLabel* m_SliderBrightnessValue = nullptr;
    QLabel* m_SliderContrastValue = nullptr;
    QLabel* m_Label12 = nullptr;
    QComboBox* m_panelSelector = nullptr;
    QComboBox* m_layoutSelector = nullptr;
    QLabel* m_Label13 = nullptr;
    QLabel* m_Label14 = nullptr;
    QComboBox* m_depthSelector = nullptr;
    QLabel* m_Label15 = nullptr;
    QComboBox* m_coloursSelector = nullptr;
    int m_depthBeforeAccent = 0; // the Depth popup's row while an accent is chosen
    QComboBox* m_rotateSelector = nullptr;
    QCheckBox* m_cbFlipHorizontal = nullptr;
    QCheckBox* m_cbFlipVertical = nullptr;
};

} // namespace monoslate
