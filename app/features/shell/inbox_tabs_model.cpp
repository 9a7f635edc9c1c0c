/*
 * Turns the inbox's boxes into tabs with a label, a badge and a code, and serves them to QML by
 * role. The free functions build the list, and the model hands out what setTabs() last stored.
 */
#include "inbox_tabs_model.h"

#include <algorithm>

namespace zivra::shell {

QString inboxTabLabel(const std::optional<QString> &code)
{
    // An empty optional equals no string, so a box without a code falls through to "Mails", as
    // does an unknown code.
    if (code == QStringLiteral("A"))
        return QStringLiteral("Alerts");
    if (code == QStringLiteral("O") || code == QStringLiteral("B"))
        return QStringLiteral("Notifications");
    return QStringLiteral("Mails");
}

QList<InboxTab> inboxTabs(const QList<NotificationCount> &boxes,
                          const std::function<QString(const QString &)> &translate)
{
    // An empty std::function throws when called, so without a translator the key itself is the
    // label.
    const auto tr = [&translate](const QString &key) { return translate ? translate(key) : key; };
    QList<InboxTab> tabs;
    tabs.reserve(boxes.size());
    // A missing or negative count gives 0: -3 becomes 0 and 4 stays 4.
    for (const NotificationCount &box : boxes)
        tabs.append(InboxTab{tr(inboxTabLabel(box.messageType)), int(std::max<qint64>(0, box.unReadCount.value_or(0))),
                             box.messageType.value_or(QString())});
    return tabs;
}

int InboxTabsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_tabs.size()); }

QVariant InboxTabsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const InboxTab &tab = m_tabs.at(index.row());
    switch (role) {
    case LabelRole:
        return tab.label;
    case CountRole:
        return tab.count;
    case CodeRole:
        return tab.code;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> InboxTabsModel::roleNames() const
{
    return {{LabelRole, "label"}, {CountRole, "count"}, {CodeRole, "code"}};
}

} // namespace zivra::shell
