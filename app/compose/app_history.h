// The application's side of every feature's history port: a page is the
// GET of its path through the API client, and a list follows the
// application's connection and refresh events.
#pragma once

#include "history_request.h"

#include <QPointer>

#include <utility>

namespace zivra {

class AppController;
class HistoryListController;

// The path with its query, through the API client.
QCoro::Task<HistoryReply> historyGet(QString path, HistoryQuery query);

// Starts `list` bound to `app`'s network flag and to the application's
// refresh events.
void startAppHistoryList(HistoryListController *list, AppController *app);

// A feature's history port that asks for no more than the two.
template <class Port>
class AppHistory final : public Port
{
public:
    QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) override
    {
        return historyGet(std::move(path), std::move(query));
    }
    void start(HistoryListController *list) override { startAppHistoryList(list, app); }

    QPointer<AppController> app;
};

} // namespace zivra
