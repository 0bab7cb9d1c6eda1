/*
 * Builds a toolbar of options for generated C code and turns its controls into a
 * FramesFileOptions. A change to any of them is passed on through changed, and the values are read
 * afresh whenever options is called. For a language other than C the controls are greyed and their
 * states ignored, but not cleared, so they apply again when C returns.
 */
#include "output/code_options.h"

#include "qt_bridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>

namespace monoslate {

namespace {

const QString kUint8 = QStringLiteral("uint8_t");

// Returns the control with its own type, so that it can be made, named and stored in one
// statement. The bar becomes its owner.
template <typename Control>
Control* onBar(Control* control, const char* name, QToolBar* bar)
{
    control->setObjectName(QString::fromLatin1(name));
    bar->addWidget(control);
    return control;
}

} // namespace

CodeOptions::CodeOptions(QMainWindow* window) : QObject(window)
{
    codeBar = new QToolBar(QStringLiteral("Code"), window);
    // Qt's saving and restoring of a window's layout knows a toolbar by its object name.
    codeBar->setObjectName(QStringLiteral("CodeBar"));
    codeBar->setMovable(false);
    codeBar->setFloatable(false);
    // This action would let the window's context menu hide the bar.
    codeBar->toggleViewAction()->setEnabled(false);
    // The break has to come first: it puts the bar on a row of its own.
    window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, codeBar);
    Label17 = onBar(new QLabel(QStringLiteral("Code ")), "Label17", codeBar);
    cbConst = onBar(new QCheckBox(QStringLiteral("const")), "cbConst", codeBar);
    Label18 = onBar(new QLabel(QStringLiteral("  Type ")), "Label18", codeBar);
    typeSelector = onBar(new QComboBox, "typeSelector", codeBar);
    // The first row added becomes the chosen one, so the popup starts at the default type and
    // areDefault holds for it.
    typeSelector->addItems({ToQString(FramesFileOptions().type), kUint8});
    cbProgmem = onBar(new QCheckBox(QStringLiteral("PROGMEM")), "cbProgmem", codeBar);
    cbHeader = onBar(new QCheckBox(QStringLiteral("Header")), "cbHeader", codeBar);
    cbPictureSizes = onBar(new QCheckBox(QStringLiteral("Sizes per picture")), "cbPictureSizes", codeBar);

    const std::pair<QWidget*, const char*> tips[] = {
        {cbConst, "Declare the arrays const, so that firmware keeps them in flash (--const)."},
        {typeSelector, "The arrays' element type; uint8_t brings #include <stdint.h> (--type)."},
        {cbProgmem, "AVR: PROGMEM on each array, and #include <avr/pgmspace.h> (--progmem)."},
        {cbHeader, "Begin with #pragma once and the includes, as a header file (--header)."},
        {cbPictureSizes,
            "Name the partial image's sizes after the image (logo_Partial_width), so that frames of several "
            "images copied into one file compile (--picture-sizes)."},
    };
    for (const auto& [control, tip] : tips)
        control->setToolTip(QString::fromUtf8(tip));
    typeSelector->setAccessibleName(QStringLiteral("Type"));

    // Connected after the type popup is filled, so that building the bar reports no change.
    for (QCheckBox* box : {cbConst, cbProgmem, cbHeader, cbPictureSizes})
        connect(box, &QCheckBox::toggled, this, &CodeOptions::changed);
    connect(typeSelector, &QComboBox::currentIndexChanged, this, &CodeOptions::changed);
}

FramesFileOptions CodeOptions::options(Language language) const
{
    FramesFileOptions o;
    // Other languages get the defaults, whatever the boxes show.
    if (language != Language::C)
        return o;
    o.constant = cbConst->isChecked();
    o.type = ToUtf8(typeSelector->currentText());
    o.progmem = cbProgmem->isChecked();
    o.header = cbHeader->isChecked();
    o.pictureSizes = cbPictureSizes->isChecked();
    return o;
}

// True for every language but C, because options then returns the defaults. A new option has to be
// compared here as well as read there.
bool CodeOptions::areDefault(Language language) const
{
    const FramesFileOptions chosen = options(language), plain;
    return chosen.constant == plain.constant && chosen.type == plain.type && chosen.progmem == plain.progmem
        && chosen.header == plain.header && chosen.pictureSizes == plain.pictureSizes;
}

void CodeOptions::allowFor(Language language)
{
    const bool c = language == Language::C;
    // The list's type is written out because the controls are of different classes and none could
    // be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{cbConst, typeSelector, cbProgmem, cbHeader, cbPictureSizes})
        control->setEnabled(c);
    Label17->setToolTip(c ? QString() : QStringLiteral("These options are for C; the target writes another language"));
}

} // namespace monoslate
