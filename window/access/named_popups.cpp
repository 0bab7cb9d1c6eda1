#include "access/named_popups.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace monoslate {

namespace {

const QString kShowMenu = QStringLiteral("ShowMenu");

// A popup as a screen reader finds it: its name, its choice as the value,
// and the actions to open it and to take the focus.
class NamedPopupAccess : public QAccessibleWidget {
public:
    explicit NamedPopupAccess(QComboBox* popup) : QAccessibleWidget(popup, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* popup = static_cast<const QComboBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            // Qt's own: the choice, for a popup not named.
            return popup->accessibleName().isEmpty() ? popup->currentText() : popup->accessibleName();
        case QAccessible::Value: return popup->currentText();
        default: return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override { return QStringList{kShowMenu} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == kShowMenu)
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* namedPopup(const QString& className, QObject* object)
{
    // Asked for while the popup is made, before it has a name: every popup.
    auto* popup = qobject_cast<QComboBox*>(object);
    if (className != QLatin1String("QComboBox") || !popup)
        return nullptr;
    return new NamedPopupAccess(popup);
}

} // namespace

void NamePopupsByTheirLabels()
{
    static const bool installed = [] {
        QAccessible::installFactory(namedPopup);
        return true;
    }();
    (void)installed;
}

} // namespace monoslate
