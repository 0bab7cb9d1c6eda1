// The window's making: its content area, each part's controls placed where
// they were designed to stand, the wiring of controls to handlers, and the
// events the window itself takes.
#include "window1.h"

#include "access/named_popups.h"
#include "animation/animation_strip.h"
#include "canvas/canvas.h"
#include "code/call_bar.h"
#include "code/code_area.h"
#include "code/find_field.h"
#include "layout/control_layout.h"
#include "library/library.h"
#include "options/option_panel.h"
#include "output/code_options.h"
#include "panel/panel_bar.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace monoslate {

namespace {

constexpr QSize kMaximumArea(32000, 32000);

// The code area is black on white in light and dark themes alike, and its
// selection hides while it has no focus.
void setBlackOnWhite(QWidget* w)
{
    // Starting from the widget's own palette leaves the roles not set below as the theme has them.
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, Qt::black);
        p.setColor(group, QPalette::Base, Qt::white);
    }
    // In the Inactive group the highlight takes the same white and black as Base and Text, so
    // selected text drawn with that group looks like the rest.
    p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    w->setPalette(p);
}

} // namespace

// The order of the steps matters. CreateControls() places controls that belong to the options,
// canvas, code area and library, so these are made first, and it wires the Stop action to the
// session. connectHandlers() and layOutControls() then use the panel bar and the strip, which
// CreateControls() makes. The parameter seams is empty after the move, so the parts are given
// m_seams.
Window1::Window1(QMenuBar* menuBar, const MenuItems& items, FileType accepted, WindowSeams seams)
    : m_seams(std::move(seams)), m_items(items), m_files(accepted, m_seams), m_layout(new QWidget)
{
    NamePopupsByTheirLabels();
    m_options = new OptionPanel;
    m_options->setParent(this);
    // The accepted types are moved away here, which is allowed because m_files has already been
    // made from them; nothing below may use the parameter.
    m_canvas = new Canvas(std::move(accepted), m_seams);
    m_code = new CodeArea;
    m_pausedRead = new QTimer(this);
    // Single shot: one start of the timer leads to at most one readCode(), which connectHandlers()
    // ties to its timeout.
    m_pausedRead->setSingleShot(true);
    m_library = new Library;
    m_library->setParent(this);
    m_session = new TuningSession(m_seams);
    m_session->setParent(this);
    Layout(menuBar);
    CreateControls();
    connectHandlers();
    layOutControls();
    showZoom();
    // resize() sets the size of the whole window, bars included. The heights of the menu bar, the
    // status line and the three bars are therefore added to the design height, or they would be
    // taken out of the content's share.
    resize(kDesignArea.width(),
        kDesignArea.height() + menuBar->sizeHint().height() + statusBar()->sizeHint().height()
            + m_panel->panelBar->sizeHint().height() + m_panel->frameBar->sizeHint().height()
            + m_codeOptions->codeBar->sizeHint().height());
}

// The session's reading and searching threads stop before the seams they
// reach go.
Window1::~Window1()
{
    // Left to its parent, the session would be deleted by the QObject base class, which runs after
    // this class's members, m_seams among them, are destroyed. Deleting a child also takes it off
    // its parent's list, so it is not deleted a second time.
    delete m_session;
}

void Window1::Layout(QMenuBar* menuBar)
{
    setWindowTitle(QStringLiteral("Monoslate"));
    setMenuBar(menuBar);
    QWidget* content = m_layout.area();
    content->setMinimumSize(kMinimumArea); // and more where the text needs it
    content->setMaximumSize(kMaximumArea);
    content->resize(kDesignArea); // until the window's layout first runs
    // eventFilter() answers a resize of the content with layOutControls(), which uses m_panel and
    // m_strip. Both are made later, in CreateControls(), so nothing before that may cause the
    // content to receive a resize event.
    content->installEventFilter(this);
    // Picture files dropped anywhere in the window convert as on the canvas.
    content->setAcceptDrops(true);
    // From here the main window owns the content widget and sizes it to the room its bars leave;
    // m_layout goes on arranging the controls inside it.
    setCentralWidget(content);
    statusBar()->setSizeGripEnabled(false);
    // A message longer than the window is cut at its edge; it shows whole
    // as the status line's tooltip.
    connect(statusBar(), &QStatusBar::messageChanged, statusBar(), &QWidget::setToolTip);
}

// Each part's controls, placed in creation order (the focus order) where
// they were designed to stand in the 872 × 626 design area, then the bars
// above them.
void Window1::CreateControls()
{
    using Sized = DesignedLayout::Sized;
    // The rectangles below are x, y, width and height in the design area. The code area, for one,
    // runs from 20 to 20 + 832 = 852, which leaves a margin of 20 on the right of the 872.
    DesignedLayout& l = m_layout;
    OptionPanel& o = *m_options;
    l.place(m_canvas, "Canvas1", {20, 20, 360, 240}, Sized::AsDesigned);
    Canvas1_Opening();
    l.place(m_code, "taData", {20, 330, 832, 244});
    m_call = new CallBar(this);
    l.place(m_call->lbCall, "lbCall", {20, 581, 724, 24}, Sized::AsDesigned);
    // The button ends at 752 + 100 = 852, level with the code area's right edge, and stands 8
    // clear of the call's text, which ends at 744. Its bottom at 606 leaves the margin of 20
    // below.
    l.place(m_call->pbCopyCall, "pbCopyCall", {752, 580, 100, 26});
    l.place(m_library->imageSelector, "imageSelector", {441, 274, 91, 20});
    l.place(m_library->lb1, "lb1", {392, 20, 309, 210});
    l.place(o.SliderBW, "SliderBW", {639, 274, 99, 30});
    l.place(m_library->Label1, "Label1", {392, 272, 51, 20});
    l.place(o.Label2, "Label2", {539, 274, 100, 20});
    l.place(o.cbCenter, "cbCenter", {783, 276, 67, 20});
    l.place(o.Label3, "Label3", {720, 20, 67, 20});
    // The right-hand column runs from 720 to 852: this list ends at 799 + 53 and the font list
    // below it at 764 + 88, both 852.
    l.place(o.fontSizeSelector, "fontSizeSelector", {799, 20, 53, 20});
    l.place(o.Label4, "Label4", {720, 52, 39, 20});
    l.place(o.fontSelector, "fontSelector", {764, 52, 88, 20});
    l.place(o.rbColour, "rbColour", {720, 109, 132, 45});
    l.place(o.Label5, "Label5", {720, 77, 132, 20});
    l.place(o.rbBGColour, "rbBGColour", {720, 180, 132, 45});
    l.place(o.Label6, "Label6", {720, 148, 132, 20});
    l.place(o.SliderZoom, "SliderZoom", {441, 238, 94, 30});
    l.place(o.Label7, "Label7", {392, 242, 51, 20});
    // Dithering and tone: two rows under the canvas, and the gamma and the
    // automatic threshold in the free row above the threshold slider.
    l.place(o.Label8, "Label8", {20, 264, 40, 20});
    // This row fills the canvas's width, from 20 to 380: the list ends at 208, the first box takes
    // 214 to 308 and the second 312 to 380. A longer caption here has only gaps of 6 and 4 to grow
    // into.
    l.place(o.ditherSelector, "ditherSelector", {60, 264, 148, 20});
    l.place(o.cbSerpentine, "cbSerpentine", {214, 264, 94, 20});
    l.place(o.cbInvert, "cbInvert", {312, 264, 68, 20});
    l.place(o.Label9, "Label9", {20, 285, 66, 20});
    // The rows under the canvas are 21 apart, at 264, 285 and 306. The last ends at 326, 4 above
    // the code area, so a further row would not fit without moving the code area down.
    l.place(o.SliderBrightness, "SliderBrightness", {86, 285, 258, 20});
    l.place(o.Label10, "Label10", {20, 306, 66, 20});
    l.place(o.SliderContrast, "SliderContrast", {86, 306, 258, 20});
    l.place(o.Label11, "Label11", {580, 242, 52, 20});
    l.place(o.gammaSelector, "gammaSelector", {632, 242, 104, 20});
    // The button is 26 high and the list beside it 20, so it starts 2 higher to share the same
    // middle line, at 252.
    l.place(o.pbAutoThreshold, "pbAutoThreshold", {744, 240, 108, 26});
    // Each slider's value, beside it; those of the stretching sliders move
    // with the right edge.
    l.place(o.SliderBWValue, "SliderBWValue", {740, 274, 32, 30});
    // Each value starts 2 after its slider ends: this slider ends at 441 + 94 = 535 and the value
    // begins at 537. It ends at 573, 7 short of the gamma label.
    l.place(o.SliderZoomValue, "SliderZoomValue", {537, 238, 36, 30});
    // This value and the next one end at 346 + 34 = 380, in line with the canvas's right edge.
    l.place(o.SliderBrightnessValue, "SliderBrightnessValue", {346, 285, 34, 20});
    l.place(o.SliderContrastValue, "SliderContrastValue", {346, 306, 34, 20});

    // The panel bar, above the canvas: after the controls, so that it
    // follows them in the focus order.
    m_panel = new PanelBar(this, m_seams);
    // The code's options, on a bar of their own under the frame's.
    m_codeOptions = new CodeOptions(this);
    // The code options depend on the language of the target chosen, so the panel bar, which holds
    // that choice, has to exist by now.
    m_codeOptions->allowFor(LanguageOf(m_panel->target().target));
    // An animation's strip, on the bottom of the canvas's place while it
    // shows; last in the focus order.
    m_strip = new AnimationStrip(m_layout.area());

    m_canvas->setToolTip(QStringLiteral(
        "The frame as the display will show it. Drop a picture here to convert it, drop text to stamp it on the "
        "frame, click to place a note, or drag the frame out as a PNG."));
    m_code->setToolTip(
        QStringLiteral("The frame as C code. Paste or type a frame's bytes here to see it on the canvas."));
    m_canvas->setAccessibleName(QStringLiteral("Frame preview"));
    m_code->setAccessibleName(QStringLiteral("Frame code"));
    setBlackOnWhite(m_code);
    QFont code(QStringLiteral("Monaco"), 12);
    // The families are tried in this order, so the first one installed is used. The style hint set
    // next asks for some other fixed-width font when none of the three is there, which keeps the
    // columns of code aligned.
    code.setFamilies({QStringLiteral("Monaco"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    code.setStyleHint(QFont::Monospace);
    m_code->setFont(code);
    // Tab moves on to the next control instead of typing a tab, so the keyboard alone can leave
    // the code area.
    m_code->setTabChangesFocus(true);
    // With the bar always in place, the width left for the text stays the same when the code grows
    // past the area's height.
    m_code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_code->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A picture file dropped or pasted on the code area converts; this
    // canvas's own export is refused; anything else is text.
    // Text longer than frame text ever is, refused unread as the command
    // line refuses it, is said on the status line.
    auto tooLong
        = [](const QMimeData& item) { return item.hasText() && std::size_t(item.text().size()) > kMaxFrameTextBytes; };
    // The first function decides an item's fate, and its order counts: the canvas's own export and
    // overlong text are refused before the item is looked at as a file. Otherwise a frame dragged
    // out of the canvas could be taken for a picture file and converted again.
    m_code->setDiversion({[this, tooLong](const QMimeData& item) {
                              if (m_canvas->isOwnExport(item) || tooLong(item))
                                  return CodeArea::Fate::Refuse;
                              return m_canvas->kindOf(item, false) == DropKind::File ? CodeArea::Fate::Take
                                                                                     : CodeArea::Fate::Insert;
                          },
        [this](const QMimeData& item) { OpenPictureFiles(LocalFiles(item)); },
        [this, tooLong](const QMimeData& item) {
            // Only overlong text gets a message; the canvas's own export is turned away without
            // one. Shifting by 20 bits turns bytes into whole MiB, so 2097152 would show as 2.
            if (tooLong(item))
                showStatus(QStringLiteral("The text is over %1 MiB, longer than any frame text: left out")
                               .arg(kMaxFrameTextBytes >> 20));
        }});
    m_canvas->watchForFiles(centralWidget());

    // An option moves only when the user means it.
    for (QWidget* option : std::initializer_list<QWidget*>{o.SliderBW, o.SliderZoom, o.ditherSelector,
             o.SliderBrightness, o.SliderContrast, o.gammaSelector, m_library->imageSelector, o.fontSizeSelector,
             o.fontSelector, m_panel->panelSelector, m_panel->layoutSelector, m_panel->depthSelector,
             m_panel->coloursSelector, m_panel->targetSelector, m_panel->rotateSelector})
        TurnOnlyWithFocus(option);

    // Esc stops the reading of pictures, wherever the focus is.
    auto* stopReading = new QAction(this);
    stopReading->setObjectName(QStringLiteral("StopReading"));
    stopReading->setShortcut(QKeySequence(Qt::Key_Escape));
    stopReading->setShortcutContext(Qt::WindowShortcut);
    // Off until readingChanged(true) switches it on: a disabled action does not claim its
    // shortcut, so at other times Esc goes to whichever widget has the focus.
    stopReading->setEnabled(false);
    // An action's shortcut works only once the action belongs to a widget; this one is in no menu,
    // so it is added to the window itself.
    addAction(stopReading);
    connect(stopReading, &QAction::triggered, m_session, &TuningSession::stopReading);
    connect(m_session, &TuningSession::readingChanged, stopReading, &QAction::setEnabled);
    // And a Stop button on the status line while pictures are read: Esc
    // reaches the window only when it has the focus, which a drop from
    // another program leaves where it was.
    auto* stop = new QPushButton(QStringLiteral("Stop"));
    stop->setObjectName(QStringLiteral("pbStopReading"));
    stop->setAccessibleName(QStringLiteral("Stop reading"));
    stop->setToolTip(QStringLiteral("Stop reading pictures (Esc)"));
    // Without focus of its own, the button can be clicked and can vanish when the batch ends while
    // the focus stays on the control in use.
    stop->setFocusPolicy(Qt::NoFocus);
    stop->hide();
    // Permanent widgets stay in view while a message shows, and they line up at the right in the
    // order they are added: Stop, then the find field, then the zoom.
    statusBar()->addPermanentWidget(stop);
    connect(stop, &QPushButton::clicked, m_session, &TuningSession::stopReading);
    // The signal's bool goes straight in as the visibility. A click on the button ends the batch,
    // which sends readingChanged(false), and so the button hides itself.
    connect(m_session, &TuningSession::readingChanged, stop, &QWidget::setVisible);

    // Find in the code, on the status line while it is used.
    m_find = new FindField(m_code);
    statusBar()->addPermanentWidget(m_find);

    // The canvas's zoom, at the right of the status line.
    m_zoomShown = new QLabel;
    // The label has no text yet: the constructor calls showZoom() once the handlers are connected,
    // and zoomChanged calls it from then on.
    m_zoomShown->setObjectName(QStringLiteral("lbZoom"));
    m_zoomShown->setAccessibleName(QStringLiteral("Canvas zoom"));
    m_zoomShown->setToolTip(QStringLiteral("Each panel pixel's size on the canvas (View menu, or Ctrl and the wheel)"));
    statusBar()->addPermanentWidget(m_zoomShown);
}

// The wiring table: each control's change to its handler.
void Window1::connectHandlers()
{
    // The handlers are connected after the controls have been made and placed, so value changes
    // during that work do not reach them.
    const OptionPanel& o = *m_options;
    const PanelBar& p = *m_panel;
    connect(m_canvas, &Canvas::dropped, this, &Window1::Canvas1_DropObject);
    connect(m_canvas, &Canvas::dragged, this, [this](QPoint at) { Canvas1_MouseDrag(at.x(), at.y()); });
    connect(m_canvas, &Canvas::pressed, this, [this](QPoint at) { Canvas1_MouseDown(at.x(), at.y()); });
    connect(m_canvas, &Canvas::released, this, [this](QPoint at) { Canvas1_MouseUp(at.x(), at.y()); });
    connect(m_canvas, &Canvas::dragEntered, this, &Window1::Canvas1_DragEnter);
    connect(m_canvas, &Canvas::dragLeft, this, &Window1::Canvas1_DragExit);
    connect(
        m_canvas, &Canvas::filesDropped, this, [this](const QMimeData& item) { OpenPictureFiles(LocalFiles(item)); });
    connect(m_canvas, &Canvas::shownChanged, this, &Window1::updateFileItems);
    connect(m_canvas, &Canvas::noteStamped, this, &Window1::stampText);
    connect(m_strip, &AnimationStrip::frameChosen, this, [this](int frame) {
        // The strip's frames belong to the picture the session tunes, and the frame is converted
        // into that picture's entry. That image is therefore made the chosen one before the
        // session is asked for the frame.
        m_library->chooseQuietly(m_session->entry());
        m_session->showFrame(frame, settings());
    });
    connect(m_code, &CodeArea::edited, this, &Window1::taData_TextChanged);
    connect(m_pausedRead, &QTimer::timeout, this, [this] { readCode(CountReport::StatusLine); });
    connect(m_code, &CodeView::textChanged, this, &Window1::updateFileItems);
    // currentIndexChanged, like the sliders' valueChanged and the check boxes' toggled, is also
    // sent when code sets the control. Code that sets several controls in a row runs a handler for
    // each value that changes, unless it blocks their signals.
    connect(m_library->imageSelector, &QComboBox::currentIndexChanged, this, &Window1::imageSelector_SelectionChanged);
    // Qt calls slots in the order they were connected. The slider handlers must therefore stay
    // above showValuesOfSliders(), or a value would be shown before its handler had run.
    connect(o.SliderBW, &QSlider::valueChanged, this, &Window1::SliderBW_ValueChanged);
    connect(o.cbCenter, &QCheckBox::toggled, this, &Window1::cbCenter_ValueChanged);
    connect(o.fontSizeSelector, &QComboBox::currentIndexChanged, this, &Window1::fontSizeSelector_SelectionChanged);
    connect(o.fontSelector, &QComboBox::currentIndexChanged, this, &Window1::fontSelector_SelectionChanged);
    // Choosing another button toggles two: going from 0 to 1 sends 0 with false and 1 with true.
    // Only the one now checked is passed on, so the handler runs once for a change.
    connect(Buttons(o.rbBGColour), &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            rbBGColour_SelectionChanged(id);
    });
    connect(o.SliderZoom, &QSlider::valueChanged, this, &Window1::SliderZoom_ValueChanged);
    connect(o.ditherSelector, &QComboBox::currentIndexChanged, this, &Window1::ditherSelector_SelectionChanged);
    connect(o.cbSerpentine, &QCheckBox::toggled, this, &Window1::cbSerpentine_ValueChanged);
    connect(o.cbInvert, &QCheckBox::toggled, this, &Window1::cbInvert_ValueChanged);
    connect(o.SliderBrightness, &QSlider::valueChanged, this, &Window1::SliderBrightness_ValueChanged);
    connect(o.SliderContrast, &QSlider::valueChanged, this, &Window1::SliderContrast_ValueChanged);
    connect(o.gammaSelector, &QComboBox::currentIndexChanged, this, &Window1::gammaSelector_SelectionChanged);
    connect(o.pbAutoThreshold, &QPushButton::clicked, this, &Window1::pbAutoThreshold_Action);
    connect(p.panelSelector, &QComboBox::currentIndexChanged, this, &Window1::panelSelector_SelectionChanged);
    connect(p.layoutSelector, &QComboBox::currentIndexChanged, this, &Window1::layoutSelector_SelectionChanged);
    connect(p.depthSelector, &QComboBox::currentIndexChanged, this, &Window1::depthSelector_SelectionChanged);
    connect(p.coloursSelector, &QComboBox::currentIndexChanged, this, &Window1::coloursSelector_SelectionChanged);
    connect(p.rotateSelector, &QComboBox::currentIndexChanged, this, &Window1::rotateSelector_SelectionChanged);
    connect(p.cbFlipHorizontal, &QCheckBox::toggled, this, &Window1::cbFlipHorizontal_ValueChanged);
    connect(p.cbFlipVertical, &QCheckBox::toggled, this, &Window1::cbFlipVertical_ValueChanged);
    connect(p.cbOled, &QCheckBox::toggled, this, &Window1::cbOled_ValueChanged);
    connect(p.targetSelector, &QComboBox::currentIndexChanged, this, &Window1::targetSelector_SelectionChanged);
    connect(m_call->pbCopyCall, &QPushButton::clicked, this, &Window1::pbCopyCall_Action);
    connect(m_items.FileOpen, &QAction::triggered, this, &Window1::FileOpen_Action);
    connect(m_items.FileSaveCodeAs, &QAction::triggered, this, &Window1::FileSaveCodeAs_Action);
    connect(m_items.FileExportPng, &QAction::triggered, this, &Window1::FileExportPng_Action);
    connect(m_items.ViewZoomIn, &QAction::triggered, m_canvas, [this] { m_canvas->zoomBy(1); });
    connect(m_items.ViewZoomOut, &QAction::triggered, m_canvas, [this] { m_canvas->zoomBy(-1); });
    connect(m_items.ViewActualSize, &QAction::triggered, m_canvas, [this] { m_canvas->setZoom(1); });
    // Zoom 0 means fit to the canvas, the same value canvasZoom() returns for it, while 1 above is
    // a fixed size.
    connect(m_items.ViewFit, &QAction::triggered, m_canvas, [this] { m_canvas->setZoom(0); });
    connect(m_items.ViewPixelGrid, &QAction::toggled, m_canvas, &Canvas::setGrid);
    connect(m_canvas, &Canvas::zoomChanged, this, &Window1::showZoom);
    connect(m_items.EditCopyCode, &QAction::triggered, this, &Window1::EditCopyCode_Action);
    connect(m_items.EditPastePicture, &QAction::triggered, this, &Window1::EditPastePicture_Action);
    connect(m_items.EditStampText, &QAction::triggered, this, &Window1::EditStampText_Action);
    connect(m_items.EditRemoveImage, &QAction::triggered, this, &Window1::EditRemoveImage_Action);
    connect(m_items.EditFind, &QAction::triggered, m_find, &FindField::open);
    connect(m_find, &FindField::notFound, this,
        [this](const QString& text) { showStatus(QStringLiteral("“%1” is not in the code").arg(text)); });
    connect(m_items.EditRenameImage, &QAction::triggered, this, &Window1::EditRenameImage_Action);
    connect(m_codeOptions, &CodeOptions::changed, this, [this] { retune(); });
    // Delete on the Image popup removes the image chosen; Undo there puts it
    // back.
    auto* removeKey = new QAction(m_library->imageSelector);
    removeKey->setShortcut(QKeySequence(QKeySequence::Delete));
    // The key works only while the popup itself has the focus. With a wider context, Delete
    // pressed in the code area could remove an image instead of a character.
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    m_library->imageSelector->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &Window1::EditRemoveImage_Action);
    connect(m_library->undoRemove(), &QAction::triggered, this, &Window1::putBackImage);
    connect(m_items.HelpKeyboardShortcuts, &QAction::triggered, this, &Window1::HelpKeyboardShortcuts_Action);
    connect(m_items.HelpAbout, &QAction::triggered, this, &Window1::HelpAbout_Action);
    // The session sends a reference to a conversion it holds only for the length of the call. The
    // slot must run directly, as it does on the window's own thread, and take what it wants to
    // keep before it returns.
    connect(m_session, &TuningSession::converted, this, &Window1::store);
    // A direct binary search comes out in two steps: its starting frame through this signal, then
    // the finished conversion through converted(), or a status message if memory ran out.
    connect(m_session, &TuningSession::searchStarted, this, &Window1::showSearchStart);
    connect(m_session, &TuningSession::pictureRead, this, &Window1::takePicture);
    // The session has already put the newly read picture in place but converts nothing by itself.
    // The signal carries no settings, so the conversion is asked for again from here.
    connect(m_session, &TuningSession::reread, this, [this] { retune(); });
    connect(m_session, &TuningSession::status, this, &Window1::showStatus);
    // Each slider's value follows it, once its handler has run.
    m_options->showValuesOfSliders();
    // Called once by hand, because the two signals that lead to it, shownChanged and textChanged,
    // may not come until the user does something.
    updateFileItems();
}

// Returns the zoom as setCanvasZoom() takes it. A canvas that fits at 3× gives 0 and not 3, since
// setting 3 would fix that size and end the fitting.
int Window1::canvasZoom() const
{
    return m_canvas->fits() ? 0 : m_canvas->zoom();
}

void Window1::setCanvasZoom(int zoom)
{
    m_canvas->setZoom(zoom);
}

void Window1::showZoom()
{
    // zoom() gives the size in use even while the canvas fits, so a fitted canvas at 2× shows that
    // number with the word fit after it.
    m_zoomShown->setText(m_canvas->fits() ? QStringLiteral("%1× (fit)").arg(m_canvas->zoom())
                                          : QStringLiteral("%1×").arg(m_canvas->zoom()));
}

void Window1::layOutControls()
{
    // The canvas learns the panel chosen before anything is placed. Its rectangle is read further
    // down, after layOut(), so the strip's share is cut from a fresh place each time and does not
    // add up over repeated calls.
    m_canvas->setPanel(m_panel->format().panel);
    m_layout.layOut();
    // isHidden() asks about the strip itself; isVisible() would also be false while the window is
    // not yet shown.
    if (!m_strip->isHidden()) {
        const QRect place = m_canvas->geometry();
        // The strip gets the height it asks for, but at most half of the canvas's place: with 240
        // to share, a wish for 60 gives 60 and a wish for 150 gives 120.
        const int height = std::min(m_strip->sizeHint().height(), place.height() / 2);
        m_canvas->setGeometry(place.adjusted(0, 0, 0, -height));
        // QRect's bottom() is the last row inside, top + height - 1, hence the + 1. For a place at
        // 20 that is 240 high and a strip of 60, the strip starts at 259 + 1 - 60 = 200, just
        // below the canvas's last row at 199.
        m_strip->setGeometry(place.left(), place.bottom() + 1 - height, place.width(), height);
    }
}

void Window1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Another font or style: the text may need more room, or less.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layOutControls();
}

void Window1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, so an open library marks the
    // opening as done. The screen signal is connected here because windowHandle() is null until
    // the window has a native window, which it lacks in the constructor.
    if (!m_library->isOpen()) {
        // Moved to a screen of another scale, the preview is drawn for it.
        connect(windowHandle(), &QWindow::screenChanged, m_canvas, &Canvas::showPicture);
        Event_Opening();
    }
}

bool Window1::eventFilter(QObject* watched, QEvent* event)
{
    // The content is watched, not the window, because it also changes size when a bar above it
    // grows or shrinks. It already has its new size when the event arrives.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layOutControls();
    // The event is passed on, so the content still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

int Window1::SelectedIndex(const QWidget* radioGroup)
{
    return OptionPanel::SelectedIndex(radioGroup);
}

QButtonGroup* Window1::Buttons(const QWidget* radioGroup)
{
    return OptionPanel::Buttons(radioGroup);
}

// clang-format off
QComboBox* Window1::imageSelector() const { return m_library->imageSelector; }
// These accessors forward to the part that holds the control. If a control moves to another part,
// only its line here changes and the callers stay as they are.
QListWidget* Window1::lb1() const { return m_library->lb1; }
QSlider* Window1::SliderBW() const { return m_options->SliderBW; }
QLabel* Window1::Label1() const { return m_library->Label1; }
QLabel* Window1::Label2() const { return m_options->Label2; }
QCheckBox* Window1::cbCenter() const { return m_options->cbCenter; }
QLabel* Window1::Label3() const { return m_options->Label3; }
QComboBox* Window1::fontSizeSelector() const { return m_options->fontSizeSelector; }
QLabel* Window1::Label4() const { return m_options->Label4; }
QComboBox* Window1::fontSelector() const { return m_options->fontSelector; }
QWidget* Window1::rbColour() const { return m_options->rbColour; }
QLabel* Window1::Label5() const { return m_options->Label5; }
QWidget* Window1::rbBGColour() const { return m_options->rbBGColour; }
QLabel* Window1::Label6() const { return m_options->Label6; }
QSlider* Window1::SliderZoom() const { return m_options->SliderZoom; }
QLabel* Window1::Label7() const { return m_options->Label7; }
QLabel* Window1::Label8() const { return m_options->Label8; }
QComboBox* Window1::ditherSelector() const { return m_options->ditherSelector; }
QCheckBox* Window1::cbSerpentine() const { return m_options->cbSerpentine; }
QCheckBox* Window1::cbInvert() const { return m_options->cbInvert; }
QLabel* Window1::Label9() const { return m_options->Label9; }
QSlider* Window1::SliderBrightness() const { return m_options->SliderBrightness; }
QLabel* Window1::Label10() const { return m_options->Label10; }
QSlider* Window1::SliderContrast() const { return m_options->SliderContrast; }
QLabel* Window1::Label11() const { return m_options->Label11; }
QComboBox* Window1::gammaSelector() const { return m_options->gammaSelector; }
QPushButton* Window1::pbAutoThreshold() const { return m_options->pbAutoThreshold; }
QLabel* Window1::SliderBWValue() const { return m_options->SliderBWValue; }
QLabel* Window1::SliderZoomValue() const { return m_options->SliderZoomValue; }
QLabel* Window1::SliderBrightnessValue() const { return m_options->SliderBrightnessValue; }
QLabel* Window1::SliderContrastValue() const { return m_options->SliderContrastValue; }
// The panel bar and the call bar are made in CreateControls(), later than the options and the
// library, so the accessors that go through m_panel or m_call may not be used before it has made
// them.
QLabel* Window1::Label12() const { return m_panel->Label12; }
QComboBox* Window1::panelSelector() const { return m_panel->panelSelector; }
QComboBox* Window1::layoutSelector() const { return m_panel->layoutSelector; }
QLabel* Window1::Label14() const { return m_panel->Label14; }
QComboBox* Window1::depthSelector() const { return m_panel->depthSelector; }
QLabel* Window1::Label15() const { return m_panel->Label15; }
QComboBox* Window1::coloursSelector() const { return m_panel->coloursSelector; }
QCheckBox* Window1::cbOled() const { return m_panel->cbOled; }
QLabel* Window1::Label16() const { return m_panel->Label16; }
QComboBox* Window1::targetSelector() const { return m_panel->targetSelector; }
QLabel* Window1::lbCall() const { return m_call->lbCall; }
QPushButton* Window1::pbCopyCall() const { return m_call->pbCopyCall; }
QLabel* Window1::Label13() const { return m_panel->Label13; }
QComboBox* Window1::rotateSelector() const { return m_panel->rotateSelector; }
QCheckBox* Window1::cbFlipHorizontal() const { return m_panel->cbFlipHorizontal; }
QCheckBox* Window1::cbFlipVertical() const { return m_panel->cbFlipVertical; }
// clang-format on

} // namespace monoslate
