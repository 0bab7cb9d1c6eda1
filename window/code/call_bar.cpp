/*
 * Makes the label and the button of the call row and fills both from one call text. The
 * constructor ends by showing an empty call, so the row starts with its hint and a disabled
 * button.
 */
#include "code/call_bar.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>

namespace monoslate {

namespace {

const QString kNoCall = QStringLiteral("Choose a Target above for the call that draws the frame with your library.");

} // namespace

CallBar::CallBar(QObject* parent) : QObject(parent)
{
    lbCall = new QLabel;
    lbCall->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbCall->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lbCall->setAccessibleName(QStringLiteral("Library call"));
    pbCopyCall = new QPushButton(QStringLiteral("Copy Call"));
    pbCopyCall->setToolTip(QStringLiteral("Copy the call that draws the frame to the clipboard."));
    show({});
}

void CallBar::show(const QString& call)
{
    // Kept as given, line feeds included; two statements on two lines show in the label as one
    // line with two spaces between them.
    m_call = call;
    const QString shown = call.trimmed();
    // The call takes what room the row has, on one line, and shows whole in
    // its tip.
    lbCall->setText(shown.isEmpty() ? kNoCall : QString(shown).replace(u'\n', QStringLiteral("  ")));
    lbCall->setToolTip(shown.isEmpty() ? QString() : shown);
    pbCopyCall->setEnabled(!shown.isEmpty());
}

} // namespace monoslate
