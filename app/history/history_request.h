#pragma once

// How a history list asks the server for records: one GET of a path with
// query parameters. The request helpers never fail: a transport failure
// comes back as a reply too, with a body describing it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace zivra {

using HistoryQuery = QList<QPair<QString, QString>>;

struct HistoryReply {
    int statusCode = 0;
    QByteArray body;
};

// Like the paged list's fetch, the function must not be a capturing lambda
// coroutine: use a plain function or a member coroutine taking its
// arguments by value.
using HistoryRequest = std::function<QCoro::Task<HistoryReply>(QString path, HistoryQuery query)>;

} // namespace zivra
