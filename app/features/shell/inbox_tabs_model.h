// The inbox's boxes as a list model: one tab per box with its unread badge.
#pragma once

#include "option_item.h"
#include "row_list_model.h"

#include <functional>

namespace zivra::shell {

struct InboxTab
{
    QString label; // translated
    int count = 0; // unread, never below 0
    QString code; // the box code ("A", "B", "M", ...)

    bool operator==(const InboxTab &) const = default;
};

// The tab label of a box code.
QString inboxTabLabel(const std::optional<QString> &code);

// The boxes as tabs, in order; `translate` gives the labels' texts.
QList<InboxTab> inboxTabs(const QList<NotificationCount> &boxes,
                          const std::function<QString(const QString &)> &translate);

class InboxTabsModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the inbox's boxes")

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        CountRole,
        CodeRole,
    };

    using RowListModel::RowListModel;

    void setTabs(QList<InboxTab> tabs) { replaceRows(m_tabs, std::move(tabs)); }
    const QList<InboxTab> &tabs() const { return m_tabs; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<InboxTab> m_tabs;
};

} // namespace zivra::shell
