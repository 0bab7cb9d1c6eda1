/*
 * Keeps a set of images and the popup that lists them in step, and fills the list that shows the
 * conversion log. A row's text is the key of its image, so every add, remove, rename or restore
 * changes both sides under the same name. Popup changes run with its signals blocked, which leaves
 * it to the caller to act on the result. One removed image is held for undo, together with its row
 * and label.
 */
#include "library/library.h"

#include "layout/designed_layout.h"
#include "library/image_rows.h"
#include "library/samples/sample_frames.h"
#include "menu_items.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace monoslate {

namespace {

// The log: one line a row, every row as high, wider rows cut at the right.
// A row whose text changed moves no other, so it alone is drawn again; the
// list view would otherwise lay out and draw every row at each slider step.
class LogList : public QListWidget {
protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override
    {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles); // NOLINT: the list view's relayout skipped
    }
};

} // namespace

Library::Library()
{
    imageSelector = new QComboBox;
    // It holds a name of two digits, as designed, whatever its rows.
    imageSelector->setProperty(kWidestText, QStringLiteral("Image_88"));
    // Installs the row delegate while the popup is still empty, before any row needs it.
    FitImageRows(imageSelector);
    lb1 = new LogList;
    lb1->setSelectionMode(QAbstractItemView::SingleSelection);
    lb1->setUniformItemSizes(true); // one line a row
    lb1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lb1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb1->setDragDropMode(QAbstractItemView::NoDragDrop);
    Label1 = new QLabel(QStringLiteral("Image:"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    imageSelector->setAccessibleName(QStringLiteral("Image"));
    // Undo on the popup puts back the image last removed.
    m_undoRemove = new QAction(QStringLiteral("Undo Remove Image"), this);
    m_undoRemove->setEnabled(false);
    imageSelector->setProperty(kOwnUndo, QVariant::fromValue<QObject*>(m_undoRemove));
    lb1->setAccessibleName(QStringLiteral("Conversion log"));
    imageSelector->setToolTip(QStringLiteral("The images of this session: the samples and every converted picture."));
    lb1->setToolTip(QStringLiteral("How the last picture was converted."));
}

void Library::open()
{
    m_images = ImageLibrary();
    for (int number = 1; number <= kSampleCount; ++number)
        m_images.insert(QStringLiteral("Image%1").arg(number), SampleFrameText(number));
    // Qt selects the first row added to an empty popup; opening selects none.
    const QSignalBlocker quiet(imageSelector);
    imageSelector->clear();
    imageSelector->addItems(m_images.names());
    imageSelector->setCurrentIndex(-1);
    m_open = true;
}

QString Library::chosen() const
{
    return imageSelector->currentIndex() < 0 ? QString() : imageSelector->currentText();
}

// A name that is in no row selects nothing too, because findText returns -1 for it.
void Library::chooseQuietly(const QString& name)
{
    const QSignalBlocker quiet(imageSelector);
    imageSelector->setCurrentIndex(name.isEmpty() ? -1 : imageSelector->findText(name));
}

// When named() gives 4, the name is Image_5; the underscore keeps it apart from the samples, which
// are Image1 to Image3.
QString Library::newName() const
{
    return QStringLiteral("Image_%1").arg(m_images.named() + 1);
}

void Library::store(const QString& name, ImageLibrary::Made made, bool isNew, qint64 lastIndex)
{
    // The image goes in first, because its label is read back from the library below. An image
    // stored again keeps its row, so the popup is left alone.
    m_images.insertMade(name, std::move(made));
    m_lastIndex = lastIndex;
    if (!isNew)
        return;
    // The popup shows where the image came from beside its name.
    const QSignalBlocker quiet(imageSelector);
    imageSelector->addItem(name);
    const int row = imageSelector->count() - 1;
    imageSelector->setItemData(row, m_images.label(name), kImageLabelRole);
    imageSelector->setItemData(row, m_images.label(name), Qt::ToolTipRole);
    imageSelector->setCurrentIndex(row);
    // Measured last, since the width hint reads the label set above.
    FitImageRows(imageSelector);
}

bool Library::removeChosen()
{
    const int row = imageSelector->currentIndex();
    std::optional<ImageLibrary::Removed> removed = m_images.remove(chosen());
    if (!removed)
        return false;
    // The label has to be read before removeItem takes the row away. A second removal replaces the
    // image held here, so undo reaches back one step.
    m_removed = Taken{*std::move(removed), row, imageSelector->itemData(row, kImageLabelRole)};
    const QSignalBlocker quiet(imageSelector);
    imageSelector->removeItem(row);
    // Qt moves the choice to a neighbouring row when the current one goes; this clears it.
    imageSelector->setCurrentIndex(-1);
    FitImageRows(imageSelector);
    m_undoRemove->setEnabled(true);
    return true;
}

bool Library::renameChosen(const QString& to)
{
    const int row = imageSelector->currentIndex();
    // The library may refuse the name, so the row is rewritten only after it agrees; otherwise
    // text and key would differ.
    if (row < 0 || !m_images.rename(chosen(), to))
        return false;
    const QSignalBlocker quiet(imageSelector);
    imageSelector->setItemText(row, to);
    FitImageRows(imageSelector);
    return true;
}

QString Library::restoreRemoved()
{
    if (!m_removed)
        return {};
    // Moved out and reset first, so the same image cannot be restored twice.
    const Taken taken = *std::move(m_removed);
    m_removed.reset();
    m_undoRemove->setEnabled(false);
    m_images.restore(taken.image);
    {
        const QSignalBlocker quiet(imageSelector);
        // The list may have shrunk since: an image taken from row 5 goes to row 4, the end, when
        // four rows are left.
        const int row = std::min(taken.row, imageSelector->count());
        imageSelector->insertItem(row, taken.image.name);
        imageSelector->setItemData(row, taken.label, kImageLabelRole);
        imageSelector->setItemData(row, taken.label, Qt::ToolTipRole);
        FitImageRows(imageSelector);
    }
    return taken.image.name;
}

void Library::allowSamples(bool usable)
{
    auto* rows = qobject_cast<QStandardItemModel*>(imageSelector->model());
    if (!rows)
        return;
    for (int row = 0; row < rows->rowCount(); ++row) {
        QStandardItem* item = rows->item(row);
        // A row without a label counts as a sample, so a converted image needs a label to stay
        // selectable here.
        if (item && item->data(kImageLabelRole).toString().isEmpty()) {
            item->setEnabled(usable);
            item->setToolTip(usable ? QString() : QStringLiteral("The samples are frames of the 360 × 240 panel"));
        }
    }
}

void Library::showLog(const QStringList& rows)
{
    // Surplus rows go from the end: from five rows to three, the fifth and then the fourth.
    // takeItem hands over ownership, hence the delete.
    while (lb1->count() > rows.size())
        delete lb1->takeItem(lb1->count() - 1);
    for (int i = 0; i < rows.size(); ++i) {
        if (i >= lb1->count())
            lb1->addItem(rows[i]);
        else if (QListWidgetItem* row = lb1->item(i); row->text() != rows[i])
            row->setText(rows[i]);
    }
}

} // namespace monoslate
