#pragma once

#include "canvas/canvas.h"
#include "code/code_area.h"
#include "files/files.h"
#include "layout/designed_layout.h"
#include "menu_items.h"
#include "session/tuning_session.h"
#include "text/target_text.h"
#include "window_seams.h"

#include <QMainWindow>

#include <chrono>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QMimeData;
class QPushButton;
class QSlider;
class QTimer;

namespace monoslate {

class AnimationStrip;
class CallBar;
class CodeOptions;
class FindField;
class Library;
class OptionPanel;
class PanelBar;

// Monoslate's one window: the preview canvas, the conversion log and options,
// the image library and the code area. It is made of parts that own their
// state: the option panel, the panel bar, the canvas, the tuning session,
// the library and the code area, with the layout they are placed in and the
// files the window reads and writes. Its handlers are thin glue between
// them and the frame core.
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    // Shows the application's menu bar, whose items are `items`, and takes
    // picture files of the `accepted` type.
    Window1(QMenuBar* menuBar, const MenuItems& items, FileType accepted, WindowSeams seams = WindowSeams::Standard());
    ~Window1() override;

    // The canvas's zoom as a person left it: a whole zoom, or 0 for Fit.
    int canvasZoom() const;
    void setCanvasZoom(int zoom);

    // Controls, in creation order (which is also the focus order).
    Canvas* Canvas1() const { return m_canvas; }
    CodeArea* taData() const { return m_code; }
    QComboBox* imageSelector() const;
    QListWidget* lb1() const;
    QSlider* SliderBW() const;
    QLabel* Label1() const;
    QLabel* Label2() const;
    QCheckBox* cbCenter() const;
    QLabel* Label3() const;
    QComboBox* fontSizeSelector() const;
    QLabel* Label4() const;
    QComboBox* fontSelector() const;
    QWidget* rbColour() const;
    QLabel* Label5() const;
    QWidget* rbBGColour() const;
    QLabel* Label6() const;
    QSlider* SliderZoom() const;
    QLabel* Label7() const;
    QLabel* Label8() const;
    QComboBox* ditherSelector() const;
    QCheckBox* cbSerpentine() const;
    QCheckBox* cbInvert() const;
    QLabel* Label9() const;
    QSlider* SliderBrightness() const;
    QLabel* Label10() const;
    QSlider* SliderContrast() const;
    QLabel* Label11() const;
    QComboBox* gammaSelector() const;
    QPushButton* pbAutoThreshold() const;
    QLabel* SliderBWValue() const;
    QLabel* SliderZoomValue() const;
    QLabel* SliderBrightnessValue() const;
    QLabel* SliderContrastValue() const;
    // The panel bar, above the canvas: the panel and its layout, and how
    // the picture is turned; below it the depth, the colours and the target.
    QLabel* Label12() const;
    QComboBox* panelSelector() const;
    QComboBox* layoutSelector() const;
    QLabel* Label14() const;
    QComboBox* depthSelector() const;
    QLabel* Label15() const;
    QComboBox* coloursSelector() const;
    QLabel* Label13() const;
    QComboBox* rotateSelector() const;
    QCheckBox* cbFlipHorizontal() const;
    QCheckBox* cbFlipVertical() const;
    // Beside the panel's popup, whether it shines; on the frame's line, the
    // library call the frame is for; under the code area, that call.
    QCheckBox* cbOled() const;
    QLabel* Label16() const;
    QComboBox* targetSelector() const;
    QLabel* lbCall() const;
    QPushButton* pbCopyCall() const;
    // Under the canvas, an animated picture's frames.
    AnimationStrip* animationStrip() const { return m_strip; }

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

    // The parts that hold what no control shows.
    const Library& library() const { return *m_library; }
    const TuningSession& session() const { return *m_session; }
    WindowSeams& seams() { return m_seams; }

    // The selected button of a radio group, from 0.
    static int SelectedIndex(const QWidget* radioGroup);
    static QButtonGroup* Buttons(const QWidget* radioGroup);

    // Converts picture files as a drop of each would, in order, each into a
    // new image; a file that cannot be used is named on the status line
    // with the reason. The files are read beside the window's thread: each
    // converts when its reading is done, while the window goes on.
    void OpenPictureFiles(const QStringList& paths);
    // The same for file names as the system gives them (bytes, which need
    // not be UTF-8).
    void OpenPictureFiles(const QList<QByteArray>& localPaths);

    // How a wrong byte count is told: in the message box, for text that
    // arrived whole (chosen, pasted, dropped), or on the status line while
    // the user types, so that no keystroke lands in a dialog.
    enum class CountReport { MessageBox, StatusLine };
    // Parses code-area text (frame text, or declarations as Monoslate writes
    // them) and shows its frame on the canvas, or reports a wrong count.
    // Returns whether it showed a frame.
    bool Code2Image(QStringView text, CountReport report = CountReport::MessageBox);

    // A code text longer than this many characters is read when typing
    // pauses for kTypingPause, not at each key.
    static constexpr qsizetype kReadAtOnce = qsizetype(1) << 20;
    static constexpr std::chrono::milliseconds kTypingPause{200};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Asks before work that was never saved is lost.
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction: the content area, the parts' controls placed as
    // designed, the handlers wired.
    void Layout(QMenuBar* menuBar);
    void CreateControls();
    void connectHandlers();
    void layOutControls();
    void showZoom();

    // Handlers, in the order of the wiring table.
    void Event_Opening();
    void Canvas1_Opening();
    void Canvas1_DropObject(const QMimeData* item, QPoint position);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseUp(int x, int y);
    void Canvas1_DragEnter(const QMimeData* item);
    void Canvas1_DragExit();
    void taData_TextChanged();
    // Reads the code area's text into a frame (a bare list of it wrapped in
    // its declaration), reporting a wrong count as said.
    void readCode(CountReport report);
    bool Code2Image(std::string_view utf8, CountReport report);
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
    void cbOled_ValueChanged();
    void targetSelector_SelectionChanged(int row);
    void pbCopyCall_Action();
    void pbAutoThreshold_Action();
    void FileOpen_Action();
    void FileSaveCodeAs_Action();
    void FileExportPng_Action();
    void EditCopyCode_Action();
    void EditPastePicture_Action();
    void EditStampText_Action();
    void EditRemoveImage_Action();
    void EditRenameImage_Action();
    void putBackImage();
    void HelpKeyboardShortcuts_Action();
    void HelpAbout_Action();

    // Glue between the parts.
    ConversionSettings settings() const;
    void retune();
    void panelChanged(bool newPanel = false);
    TargetText targetText() const;
    std::string codeText(const ConversionResult& result, const std::string& frameList, const QString& name) const;
    void showCall(const Frame& frame);
    void takePicture(const SourcePicture& picture, const QString& source, const PictureOrigin& origin);
    void store(TuningSession::Conversion& conversion);
    void showAnimation(const SourcePicture* picture, int frame);
    // An animated image's whole table as Save and Copy Code write it; none
    // for a still image, when the code area holds the user's own text, or
    // when the table would be too large to read back (`made` says so).
    struct AnimationTable {
        int frames = 0;
        bool cut = false; // the window read the first frames only
        bool tooLarge = false;
    };
    std::optional<QString> animationTable(AnimationTable& made) const;
    // What the status line says of a table written, or of one too large.
    static QString tableStatus(const AnimationTable& made, const QString& done);
    void showSearchStart(const QString& entry, const ConversionResult& start);
    void showLibraryText(const QString& frameText, const QString& name);
    void writeCode(const ViewText& text);
    void reportCount(qint64 tokenCount, CountReport report);
    void showOddTokens(std::string_view codeText);
    void stampText(const QString& text, QPoint at);
    bool saveCode();
    void markKept();
    void updateFileItems();
    void showStatus(const QString& text);
    QString withUndoHint(const QString& status) const;

    // The parts. The seams come first: the others reach the outside world
    // through them.
    WindowSeams m_seams;
    MenuItems m_items;
    Files m_files;
    DesignedLayout m_layout;
    QLabel* m_zoomShown = nullptr;
    FindField* m_find = nullptr;
    CodeOptions* m_codeOptions = nullptr;
    // The image whose frame was copied last with partial sizes named as
    // the default output names them, which a second such frame would clash
    // with in one file.
    QString m_copiedSizes;
    OptionPanel* m_options = nullptr;
    PanelBar* m_panel = nullptr;
    CallBar* m_call = nullptr;
    AnimationStrip* m_strip = nullptr;
    Canvas* m_canvas = nullptr;
    CodeArea* m_code = nullptr;
    QTimer* m_pausedRead = nullptr; // a long text, typed, read when typing pauses
    std::string m_codeUtf8; // the code read last, its room kept for the next
    Library* m_library = nullptr;
    TuningSession* m_session = nullptr;
};

} // namespace monoslate
