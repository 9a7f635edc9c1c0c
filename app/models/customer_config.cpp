/*
 * Turns customer settings, first-login steps and app-version notes into records and back into
 * JSON. Reading goes field by field through the json helpers, and enum values travel as their
 * names. The records differ in how they write an unset field: the settings and version notes leave
 * the key out, while the login records keep it with a null, apart from a missing nested step.
 */
#include "customer_config.h"

#include "json_fields.h"

namespace zivra {

// CustomerConfig::fromJson() compares with the same spelling of "remote", so a change here must be
// made there too.
QString reportTypeName(ReportType t)
{
    return t == ReportType::remote ? QStringLiteral("remote") : QStringLiteral("local");
}

QString dormantActivateTypeName(DormantActivateType t)
{
    // The value none, like any number outside the enumerators, leaves the switch and gets "none".
    // Without a default case, a compiler can warn when a new enumerator is not handled here.
    switch (t) {
    case DormantActivateType::local: return QStringLiteral("local");
    case DormantActivateType::tesa: return QStringLiteral("tesa");
    case DormantActivateType::none: break;
    }
    return QStringLiteral("none");
}

CustomerConfig CustomerConfig::fromJson(const QJsonObject &obj)
{
    CustomerConfig c;
    const QJsonValue report = obj.value(QLatin1String("reportType"));
    // A missing key leaves reportType unset, and toJson() then omits it. Once has() accepts the
    // key, every value other than the text "remote" counts as local.
    if (json::has(obj, "reportType"))
        c.reportType = report.toString() == QLatin1String("remote") ? ReportType::remote : ReportType::local;
    c.cacheSignature = json::text(obj.value(QLatin1String("cacheSignature")));
    c.notificationEnabled = json::integer(obj.value(QLatin1String("notificationEnabled")));
    c.allowZivraActivation = json::integer(obj.value(QLatin1String("allowZivraActivation")));
    c.allowTesaWeb = json::integer(obj.value(QLatin1String("allowTesaWeb")));
    c.allowGuest = json::integer(obj.value(QLatin1String("allowGuest")));
    // toString() gives an empty text for a missing or non-text value, so that case, like an
    // unknown name, keeps the default none.
    const QString dormant = obj.value(QLatin1String("dormantActivateType")).toString();
    if (dormant == QLatin1String("local"))
        c.dormantActivateType = DormantActivateType::local;
    else if (dormant == QLatin1String("tesa"))
        c.dormantActivateType = DormantActivateType::tesa;
    return c;
}

QJsonObject CustomerConfig::toJson() const
{
    QJsonObject obj;
    if (reportType)
        obj.insert(QStringLiteral("reportType"), reportTypeName(*reportType));
    json::putIfSet(obj, "cacheSignature", cacheSignature);
    json::putIfSet(obj, "notificationEnabled", notificationEnabled);
    json::putIfSet(obj, "allowZivraActivation", allowZivraActivation);
    json::putIfSet(obj, "allowTesaWeb", allowTesaWeb);
    json::putIfSet(obj, "allowGuest", allowGuest);
    // This field has no unset state, so its key is written in every case; a "none" written here
    // reads back as none.
    obj.insert(QStringLiteral("dormantActivateType"), dormantActivateTypeName(dormantActivateType));
    return obj;
}

LoginConfigStep LoginConfigStep::fromJson(const QJsonObject &obj)
{
    LoginConfigStep s;
    s.version = json::integer(obj.value(QLatin1String("version")));
    s.generatedPackageId = json::boolean(obj.value(QLatin1String("generatedPackageId")));
    s.auditSequence = json::integer(obj.value(QLatin1String("auditSequence")));
    s.id = json::text(obj.value(QLatin1String("id")));
    s.description = json::text(obj.value(QLatin1String("description")));
    s.uiComponentName = json::text(obj.value(QLatin1String("uiComponentName")));
    s.displayOrder = json::integer(obj.value(QLatin1String("displayOrder")));
    // Always sent by the server; an absent list reads as empty.
    s.dependentTasks = json::textList(obj.value(QLatin1String("dependentTasks"))).value_or(QStringList());
    s.mandatory = json::boolean(obj.value(QLatin1String("mandatory")));
    return s;
}

// Every key is present even when its field is unset. dependentTasks has no unset state and goes
// out as an array, possibly an empty one.
QJsonObject LoginConfigStep::toJson() const
{
    return QJsonObject{
        {QStringLiteral("version"), json::orNull(version)},
        {QStringLiteral("generatedPackageId"), json::orNull(generatedPackageId)},
        {QStringLiteral("auditSequence"), json::orNull(auditSequence)},
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("description"), json::orNull(description)},
        {QStringLiteral("uiComponentName"), json::orNull(uiComponentName)},
        {QStringLiteral("displayOrder"), json::orNull(displayOrder)},
        {QStringLiteral("dependentTasks"), QJsonArray::fromStringList(dependentTasks)},
        {QStringLiteral("mandatory"), json::orNull(mandatory)},
    };
}

LoginFlowConfig LoginFlowConfig::fromJson(const QJsonObject &obj)
{
    LoginFlowConfig c;
    c.version = json::integer(obj.value(QLatin1String("version")));
    c.generatedPackageId = json::boolean(obj.value(QLatin1String("generatedPackageId")));
    c.configPackageId = json::text(obj.value(QLatin1String("configPackageId")));
    c.auditSequence = json::integer(obj.value(QLatin1String("auditSequence")));
    // When there is no object to read, the step stays unset, and toJson() then drops the key.
    if (const auto step = json::object(obj.value(QLatin1String("loginConfigDTO"))))
        c.loginConfigDTO = LoginConfigStep::fromJson(*step);
    return c;
}

std::optional<QList<LoginFlowConfig>> LoginFlowConfig::listFromJson(const QJsonValue &v)
{
    return json::objectList<LoginFlowConfig>(v, &LoginFlowConfig::fromJson);
}

QJsonObject LoginFlowConfig::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("version"), json::orNull(version)},
        {QStringLiteral("generatedPackageId"), json::orNull(generatedPackageId)},
        {QStringLiteral("configPackageId"), json::orNull(configPackageId)},
        {QStringLiteral("auditSequence"), json::orNull(auditSequence)},
    };
    // Unlike the four keys above, this one is left out when unset and not written as null.
    if (loginConfigDTO)
        obj.insert(QStringLiteral("loginConfigDTO"), loginConfigDTO->toJson());
    return obj;
}

// The version goes through truncatedInteger, unlike the integer fields of the other records here,
// and os_types through textFormList where LoginConfigStep uses textList. Swapping the helpers may
// change which replies are accepted.
AppVersionNote AppVersionNote::fromJson(const QJsonObject &obj)
{
    AppVersionNote n;
    n.version = json::truncatedInteger(obj.value(QLatin1String("version")));
    n.name = json::text(obj.value(QLatin1String("name")));
    n.description = json::text(obj.value(QLatin1String("description")));
    n.os_types = json::textFormList(obj.value(QLatin1String("os_types")));
    return n;
}

std::optional<QList<AppVersionNote>> AppVersionNote::listFromJson(const QJsonValue &v)
{
    return json::objectList<AppVersionNote>(v, &AppVersionNote::fromJson);
}

QJsonObject AppVersionNote::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "version", version);
    json::putIfSet(obj, "name", name);
    json::putIfSet(obj, "description", description);
    json::putIfSet(obj, "os_types", os_types);
    return obj;
}

} // namespace zivra
