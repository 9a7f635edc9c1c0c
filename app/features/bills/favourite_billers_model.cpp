/*
 * Keeps two lists of saved subscribers: m_all with the entries not yet deleted, and m_shown with
 * those that match the search. Row numbers are positions in m_shown, so a search or a removal
 * makes earlier ones stale. choose, search and removeEntry move the selection, which chosenNumber
 * reads at the end. Deletion updates the lists first and looks at the server's reply afterwards.
 */
#include "favourite_billers_model.h"

#include "popup_service.h"
#include "ports.h"

#include <QPointer>

namespace zivra::bills {

namespace {

// Entries have no id of their own here, so nickname and number together identify one. Two entries
// with the same pair are selected together and deleted together.
bool sameEntry(const FavouriteEntry &a, const FavouriteEntry &b)
{
    return a.registration.nickName == b.registration.nickName
        && a.registration.relationshipNumber == b.registration.relationshipNumber;
}

} // namespace

// m_shown is copied from m_all, so m_all must stay declared before it: members are initialised in
// declaration order.
FavouriteBillersModel::FavouriteBillersModel(QList<FavouriteEntry> entries, SubscriberServer &server, Popups &popups,
                                             QObject *parent)
    : QAbstractListModel(parent)
    , m_server(server)
    , m_popups(popups)
    , m_all(std::move(entries))
    , m_shown(m_all)
{
    if (!m_all.isEmpty())
        m_selected = m_all.first();
}

int FavouriteBillersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant FavouriteBillersModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FavouriteEntry &entry = m_shown.at(index.row());
    switch (role) {
    case TitleRole:
        return entry.title();
    case SubtitleRole:
        return entry.subtitle();
    case DeletableRole:
        return entry.deletable;
    case SelectedRole:
        return m_selected && sameEntry(*m_selected, entry);
    default:
        return {};
    }
}

QHash<int, QByteArray> FavouriteBillersModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {DeletableRole, "deletable"}, {SelectedRole, "selected"}};
}

int FavouriteBillersModel::selectedRow() const
{
    for (int i = 0; m_selected && i < m_shown.size(); ++i) {
        if (sameEntry(m_shown.at(i), *m_selected))
            return i;
    }
    return -1;
}

QString FavouriteBillersModel::chosenNumber() const
{
    if (m_failed || !m_selected)
        return QString();
    return m_selected->registration.relationshipNumber.value_or(QString());
}

void FavouriteBillersModel::setShown(QList<FavouriteEntry> shown)
{
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
}

void FavouriteBillersModel::choose(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    m_selected = m_shown.at(row);
    // Reports all rows, since the previously selected row has to redraw as well as the new one.
    Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), {SelectedRole});
    Q_EMIT selectionChanged();
}

void FavouriteBillersModel::search(const QString &text)
{
    m_searchText = text;
    // The selection jumps to the first hit. With no hit it falls back to the first entry of the
    // full list, so selectedRow is -1 while chosenNumber still returns a number.
    setShown(searchFavourites(m_all, text));
    if (!m_shown.isEmpty())
        m_selected = m_shown.first();
    else if (!m_all.isEmpty())
        m_selected = m_all.first();
    Q_EMIT selectionChanged();
}

QCoro::Task<> FavouriteBillersModel::removeEntry(int row)
{
    if (row < 0 || row >= m_shown.size() || !m_shown.at(row).deletable)
        co_return;
    // A copy, because the lists it came from are changed below and a reference into them would
    // dangle.
    const FavouriteEntry gone = m_shown.at(row);
    // The server is not waited for: the row goes at once.
    QCoro::Task<ApiResponse> sent = m_server.deleteBillerRelation(gone.registration);
    const bool wasSelected = m_selected && sameEntry(*m_selected, gone);
    m_all.removeIf([&gone](const FavouriteEntry &e) { return sameEntry(e, gone); });
    QList<FavouriteEntry> shown = m_shown;
    shown.removeIf([&gone](const FavouriteEntry &e) { return sameEntry(e, gone); });
    setShown(shown);
    if (wasSelected) {
        m_selected.reset();
        if (!m_shown.isEmpty())
            m_selected = m_shown.first();
        else if (!m_all.isEmpty())
            m_selected = m_all.first();
    }
    Q_EMIT selectionChanged();
    if (m_all.isEmpty())
        m_popups.closePopups(QVariant());

    // The sheet may be gone when the reply comes; the ports are not.
    QPointer<FavouriteBillersModel> self(this);
    // Taken into the coroutine's frame before the wait, because m_popups must not be reached
    // through a deleted model afterwards.
    Popups &popups = m_popups;
    const ApiResponse reply = co_await std::move(sent);
    // Only the code "0" counts as success; a reply without status, message or code is a refusal.
    const bool refused = !(reply.status && reply.status->message
                           && reply.status->message->code.value_or(QString()) == QLatin1String("0"));
    if (!refused)
        co_return;
    if (self)
        self->m_failed = true;
    // The alert replaces the sheet, which then ends without a choice.
    co_await popups.showErrorAlert(apiErrorMessage(reply));
}

void FavouriteBillersModel::remove(int row)
{
    QCoro::connect(removeEntry(row), this, [] {});
}

} // namespace zivra::bills
