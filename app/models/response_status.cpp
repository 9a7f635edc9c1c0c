/*
 * Turns the status part of a server reply into a ResponseStatus and picks the text to show when
 * the reply failed. fromEnvelope sorts the body by the keys it has, then either hands an object to
 * fromJson or builds an ApiProblem itself from a number or a result_Code pair. The outcome then
 * sits in message->code, which isSuccess reads, and the text in message->title, which
 * envelopeErrorMessage tries first.
 */
#include "response_status.h"

#include "html_entities.h"
#include "json_fields.h"
#include "model_environment.h"

namespace zivra {
namespace {

// A value that is no array gives empty text, and elements without a text form add no blank line.
QString joinTextForms(const QJsonValue &list)
{
    QStringList parts;
    if (list.isArray()) {
        for (const QJsonValue &e : list.toArray()) {
            if (auto t = json::textForm(e))
                parts.append(*t);
        }
    }
    return parts.join(QLatin1Char('\n'));
}

} // namespace

ValidationError ValidationError::fromJson(const QJsonObject &obj)
{
    ValidationError e;
    e.objectName = json::text(obj.value(QLatin1String("objectName")));
    e.attributeName = json::text(obj.value(QLatin1String("attributeName")));
    e.errorCode = json::text(obj.value(QLatin1String("errorCode")));
    e.errorMessage = json::text(obj.value(QLatin1String("errorMessage")));
    e.errorMessageParams = json::textList(obj.value(QLatin1String("errorMessageParams")));
    return e;
}

QJsonObject ValidationError::toJson() const
{
    return QJsonObject{
        {QStringLiteral("objectName"), json::orNull(objectName)},
        {QStringLiteral("attributeName"), json::orNull(attributeName)},
        {QStringLiteral("errorCode"), json::orNull(errorCode)},
        {QStringLiteral("errorMessage"), json::orNull(errorMessage)},
        {QStringLiteral("errorMessageParams"), json::orNull(errorMessageParams)},
    };
}

ApiProblem ApiProblem::fromJson(const QJsonObject &obj)
{
    ApiProblem p;
    // With no title, the detail text stands in. From the next line on the title is set, at least
    // to empty text, which the dereference in the last check relies on.
    const auto title = json::text(json::first(obj, {"title", "detail"}));
    p.title = decodeHtmlEntities(title.value_or(QString()));
    p.detail = json::textForm(obj.value(QLatin1String("detail")));
    p.code = json::textForm(obj.value(QLatin1String("code")));
    p.type = json::textForm(obj.value(QLatin1String("type")));

    const QJsonValue errors = obj.value(QLatin1String("validationError"));
    if (errors.isArray()) {
        QList<ValidationError> list;
        QStringList texts;
        for (const QJsonValue &e : errors.toArray()) {
            if (!e.isObject())
                continue;
            list.append(ValidationError::fromJson(e.toObject()));
            // A missing message adds an empty part, so the title has one part for each entry kept
            // in the list.
            texts.append(list.last().errorMessage.value_or(QString()));
        }
        p.validationError = list;
        // The field messages replace the title read above; an empty array leaves it empty.
        p.title = texts.join(QLatin1Char('\n'));
    }

    const QJsonValue related = obj.value(QLatin1String("relatedMessage"));
    if (related.isArray()) {
        QStringList details;
        for (const QJsonValue &e : related.toArray()) {
            if (e.isObject())
                details.append(json::textForm(e.toObject().value(QLatin1String("detail"))).value_or(QString()));
        }
        // Runs after the validation errors, so with both arrays present the related details win.
        p.title = details.join(QLatin1Char('\n'));
    }

    // Checked last, on the final title, so an exception name brought in by the joined texts is
    // caught too. With code "503", title and detail both become the translated sentence followed
    // by ": 503".
    if (p.title->contains(QLatin1String("java.net.ConnectException"), Qt::CaseInsensitive)) {
        const QString text = modelTranslate(QStringLiteral("Failed to connect to the service with error code"))
            + QStringLiteral(": ") + p.code.value_or(QString());
        p.title = text;
        p.detail = text;
    }
    return p;
}

QJsonObject ApiProblem::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("title"), json::orNull(title)},
        {QStringLiteral("detail"), json::orNull(detail)},
        {QStringLiteral("code"), json::orNull(code)},
        {QStringLiteral("type"), json::orNull(type)},
    };
    // Left out when absent, while the keys above are written as null.
    if (validationError)
        obj.insert(QStringLiteral("validationError"), json::writeList(*validationError));
    return obj;
}

ResponseStatus ResponseStatus::fromJson(const QJsonObject &obj)
{
    ResponseStatus s;
    s.result = json::textForm(obj.value(QLatin1String("result")));
    s.contextID = json::textForm(obj.value(QLatin1String("contextID")));
    const QJsonValue message = obj.value(QLatin1String("message"));
    if (message.isObject())
        s.message = ApiProblem::fromJson(message.toObject());
    s.referenceNumber = json::textForm(obj.value(QLatin1String("referenceNumber")));
    return s;
}

std::optional<ResponseStatus> ResponseStatus::fromEnvelope(const QJsonObject &body)
{
    // contains is also true for a null value, so "status": null enters the status branch and ends
    // there as nullopt.
    const bool hasStatus = body.contains(QLatin1String("status"));
    if (!hasStatus && body.contains(QLatin1String("message")))
        return fromJson(body);

    // This shape has its code and description flat in the body; they are moved into a problem so
    // that isSuccess and envelopeErrorMessage can work on it as on the other shapes.
    if (!hasStatus && !body.contains(QLatin1String("message")) && body.contains(QLatin1String("result_Code"))) {
        ResponseStatus s;
        ApiProblem p;
        p.code = json::textForm(body.value(QLatin1String("result_Code")));
        p.title = json::text(body.value(QLatin1String("result_Desc")));
        p.detail = p.title;
        s.message = p;
        return s;
    }

    if (hasStatus) {
        const QJsonValue status = body.value(QLatin1String("status"));
        // A whole number is taken as a failure: {"status": 404, "messages": ["a", "b"]} gives code
        // "404" and a title with "a" and "b" on two lines.
        if (const auto n = json::integer(status)) {
            ResponseStatus s;
            s.result = QStringLiteral("ERROR");
            ApiProblem p;
            p.type = QStringLiteral("ERROR");
            // A numeric 0 is a failure body of our own, never the success code.
            p.code = *n == 0 ? QStringLiteral("GENERAL-ERROR-0") : QString::number(*n);
            const QString joined = joinTextForms(json::first(body, {"Messages", "messages"}));
            p.title = joined;
            p.detail = joined;
            s.message = p;
            return s;
        }
        if (status.isObject())
            return fromJson(status.toObject());
        // null, a text, a list or a fractional number: no usable status.
        return std::nullopt;
    }

    // None of the known keys is there: the returned status is set but has no message, so isSuccess
    // is false.
    return fromJson(body);
}

QJsonObject ResponseStatus::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("result"), json::orNull(result)},
        {QStringLiteral("contextID"), json::orNull(contextID)},
        {QStringLiteral("referenceNumber"), json::orNull(referenceNumber)},
    };
    if (message)
        obj.insert(QStringLiteral("message"), message->toJson());
    return obj;
}

bool ResponseStatus::isSuccess() const
{
    // The optionals are tested before they are dereferenced; a missing code, or "00", is no
    // success.
    return message && message->code && *message->code == QLatin1String("0");
}

QString envelopeErrorMessage(const std::optional<ResponseStatus> &status,
                             const std::optional<QStringList> &messages)
{
    if (status && status->message) {
        const ApiProblem &p = *status->message;
        // Titles taken from result_Desc or a messages list have not been decoded yet, so it
        // happens here; one from ApiProblem::fromJson is decoded a second time.
        if (p.title)
            return decodeHtmlEntities(*p.title).trimmed();
        if (p.code)
            return *p.code;
    }
    // An empty list would show an empty alert; fall through to the generic text.
    if (messages && !messages->isEmpty())
        return messages->join(QLatin1Char('\n'));
    return QStringLiteral("Unknown error");
}

} // namespace zivra
