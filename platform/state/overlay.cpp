/*
 * Keeps the list of open overlay entries and passes the result of each to whoever waits for it.
 * Overlay::open() puts an entry into the list model and listens for its finished signal. Closing
 * the entry sends that signal once, which takes it out of the model and schedules its deletion.
 */
#include "state/overlay.h"

#include <QPointer>
#include <QTimer>

namespace state {

OverlayEntry::OverlayEntry(Kind kind, QUrl component, QVariantMap properties, QVariantMap presentation,
                           QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_component(std::move(component))
    , m_properties(std::move(properties))
    , m_presentation(std::move(presentation))
{
}

// Without a colour in the presentation the barrier is black with alpha 0x8a, which is 138 of 255
// or about 54% opaque.
QColor OverlayEntry::barrierColor() const
{
    const QVariant value = m_presentation.value(QStringLiteral("barrierColor"));
    return value.isValid() ? value.value<QColor>() : QColor(0, 0, 0, 0x8a);
}

bool OverlayEntry::isDismissible() const
{
    return m_presentation.value(QStringLiteral("dismissible"), true).toBool();
}

int OverlayEntry::fadeMs() const
{
    return m_presentation.value(QStringLiteral("fadeMs"), 300).toInt();
}

void OverlayEntry::close(const QVariant &result)
{
    // Only the first close counts, so a snack bar's timer can't overwrite a result given earlier.
    if (m_closed)
        return;
    // State is set before the signals, so a handler that reads the result sees it and one that
    // closes again returns at once.
    m_closed = true;
    m_result = result;
    Q_EMIT closedChanged();
    Q_EMIT finished(result);
    m_completion.complete(result);
}

QCoro::Task<QVariant> OverlayEntry::waitForResult()
{
    // Awaits a local copy instead of the member, as the entry may be deleted while this coroutine
    // is suspended.
    Completion completion = m_completion;
    co_return co_await completion;
}

int OverlayEntryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant OverlayEntryModel::data(const QModelIndex &index, int role) const
{
    if (role != EntryRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return QVariant::fromValue<QObject *>(m_entries.at(index.row()));
}

QHash<int, QByteArray> OverlayEntryModel::roleNames() const
{
    return {{EntryRole, QByteArrayLiteral("entry")}};
}

void OverlayEntryModel::append(OverlayEntry *entry)
{
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(entry);
    endInsertRows();
}

void OverlayEntryModel::remove(OverlayEntry *entry)
{
    // An entry that is not listed is ignored: the begin and end calls must enclose the removal of
    // a real row.
    const int row = int(m_entries.indexOf(entry));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}

Overlay::Overlay(QObject *parent)
    : QObject(parent)
    , m_model(this)
{
}

Overlay::~Overlay() = default;

OverlayEntry *Overlay::open(OverlayEntry::Kind kind, const QUrl &component, const QVariantMap &properties,
                            const QVariantMap &presentation)
{
    auto *entry = new OverlayEntry(kind, component, properties, presentation, this);
    m_model.append(entry);
    // Runs inside the entry's own close(), which still uses the entry after the signal, hence
    // deleteLater() and no direct delete.
    connect(entry, &OverlayEntry::finished, this, [this, entry] {
        m_model.remove(entry);
        Q_EMIT entriesChanged();
        entry->deleteLater();
    });
    Q_EMIT entriesChanged();
    return entry;
}

OverlayEntry *Overlay::showSnackBar(const QUrl &component, const QVariantMap &properties, int durationMs)
{
    OverlayEntry *entry = open(OverlayEntry::SnackBar, component, properties, {});
    QPointer<OverlayEntry> guard(entry);
    // With the entry as context the timer is dropped when the entry is destroyed first.
    QTimer::singleShot(durationMs, entry, [guard] {
        if (guard)
            guard->close();
    });
    return entry;
}

QList<QObject *> Overlay::entryObjects() const
{
    QList<QObject *> list;
    for (OverlayEntry *entry : m_model.entries())
        list.append(entry);
    return list;
}

} // namespace state
