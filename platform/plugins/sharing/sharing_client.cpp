/*
 * Sends one save request over the sharing channel and folds each kind of reply into a SaveAnswer.
 * The coroutine builds the argument map, suspends until the reply arrives, and signals failure
 * through errorCode, the one field ok() looks at.
 */
#include "sharing_client.h"

#include "sharing_channel.h"

#include "engine/method_call.h"

namespace plugins {

QCoro::Task<SaveAnswer> SharingClient::saveAs(QString path, QString destination)
{
    engine::ValueMap map;
    map.emplace(engine::Value("path"), engine::Value(path.toStdString()));
    map.emplace(engine::Value("destination"), engine::Value(destination.toStdString()));
    engine::AwaitedCall call{m_messenger, kSharingChannel, "saveAs", engine::Value(std::move(map))};
    const engine::MethodReply reply = co_await call;
    SaveAnswer answer;
    if (reply.kind == engine::MethodReply::Kind::Success) {
        const std::string *saved = reply.result.get<std::string>();
        // A success without a string becomes "unavailable"; otherwise ok() would be true with an
        // empty path.
        if (saved)
            answer.path = QString::fromStdString(*saved);
        else
            answer.errorCode = QStringLiteral("unavailable");
    } else if (reply.kind == engine::MethodReply::Kind::Error) {
        answer.errorCode = QString::fromStdString(reply.errorCode);
        answer.message = QString::fromStdString(reply.errorMessage);
    } else {
        answer.errorCode = QStringLiteral("unavailable");
    }
    co_return answer;
}

} // namespace plugins
