// A list of sections (the days of a history, the group gifts) laid out as
// one row per section header and one per entry, so that a list view builds
// only the rows it shows, however many entries one section holds.
#pragma once

#include "paged_list_controller.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace zivra {

class SectionRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    // The sections, one per row of this paged list, each in the role named
    // by sectionRole.
    Q_PROPERTY(zivra::PagedListController *source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QByteArray sectionRole READ sectionRole WRITE setSectionRole NOTIFY sourceChanged FINAL)
    // Where a section's entries are: the list under this key of the
    // section (a map or a gadget)...
    Q_PROPERTY(QString entriesKey READ entriesKey WRITE setEntriesKey NOTIFY sourceChanged FINAL)
    // ...or, when set, what entriesProvider's method of this name
    // (QVariantList f(QVariant section)) returns for it.
    Q_PROPERTY(QObject *entriesProvider READ entriesProvider WRITE setEntriesProvider NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QString entriesMethod READ entriesMethod WRITE setEntriesMethod NOTIFY sourceChanged FINAL)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Role {
        HeaderRole = Qt::UserRole + 1, // true on a section's own row
        SectionRole,                   // the section
        SectionIndexRole,
        EntryRole, // the entry; invalid on a header row
        EntryIndexRole, // -1 on a header row
    };
    Q_ENUM(Role)

    explicit SectionRowsModel(QObject *parent = nullptr);

    PagedListController *source() const { return m_source; }
    void setSource(PagedListController *source);
    QByteArray sectionRole() const { return m_sectionRole; }
    void setSectionRole(const QByteArray &role);
    QString entriesKey() const { return m_entriesKey; }
    void setEntriesKey(const QString &key);
    QObject *entriesProvider() const { return m_provider; }
    void setEntriesProvider(QObject *provider);
    QString entriesMethod() const { return m_method; }
    void setEntriesMethod(const QString &method);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

private:
    struct Section
    {
        QVariant item;
        QVariantList entries;
    };

    void rebuild();
    void onRowsInserted(int first, int last);
    void onDataChanged(int first, int last);
    Section sectionAt(int row) const;
    QVariantList entriesOf(const QVariant &section) const;
    void updateStarts();
    // The section a row belongs to.
    int sectionOfRow(int row) const;

    QPointer<PagedListController> m_source;
    QList<QMetaObject::Connection> m_connections;
    QByteArray m_sectionRole = "item";
    int m_roleId = -1;
    QString m_entriesKey = QStringLiteral("transactions");
    QPointer<QObject> m_provider;
    QString m_method;
    QList<Section> m_sections;
    // The row of each section's header; one past the end at the back.
    QList<int> m_starts{0};
};

} // namespace zivra
