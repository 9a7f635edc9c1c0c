// Small pieces the process kinds share.
#pragma once

#include "api_response.h"
#include "response_status.h"

#include <QJsonObject>
#include <QString>

namespace zivra::flow {

// A status whose problem code is "0".
ResponseStatus successStatus();
std::optional<ResponseStatus> statusOf(const QJsonObject &body);
bool succeeded(const QJsonObject &body);
std::optional<QString> paymentIdOf(const QJsonObject &body);
// The default data of a request sent without its own.
QJsonObject defaultData();
// The domestic transfer's note: "null" dropped, "#" as " - ", lines at "~".
QString domesticNote(const QString &remarks);

} // namespace zivra::flow
