/*
 * Answers a history page's request with a GET through the API client, cut down to a status code
 * and a UTF-8 body. A list is bound to the application first, since its start needs the binding's
 * bus link.
 */
#include "app_history.h"

#include "app_controller.h"
#include "app_ports.h"
#include "history_list_controller.h"
#include "list_app_binding.h"
#include "request_operations.h"

#include <QJsonObject>

namespace zivra {

QCoro::Task<HistoryReply> historyGet(QString path, HistoryQuery query)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    QJsonObject data;
    for (const auto &[key, value] : query)
        data.insert(key, value);
    options.data = data;
    const http::Response reply = co_await apiRequest(std::move(path), std::move(options));
    // A reply without a status code is reported as 0.
    co_return HistoryReply{reply.statusCode.value_or(0), reply.dataText().toUtf8()};
}

void startAppHistoryList(HistoryListController *list, AppController *app)
{
    ListAppBinding *binding = bindListToApp(list, app, AppPorts::instance().events);
    list->start(binding->busLink());
}

} // namespace zivra
