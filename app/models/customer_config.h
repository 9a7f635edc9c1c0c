/*
 * Holds configuration data as plain values that fromJson() fills and toJson() writes back.
 * Optional fields keep a value that did not arrive apart from a zero, false or empty one. Two
 * fields are not optional and fall back to a fixed default instead. A login flow entry holds at
 * most one step, so several steps arrive as a list of entries.
 */
#pragma once

// Customer settings, the first-login steps and app-version notes.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

enum class ReportType { local, remote };
// JSON carries the names and not the numbers, so the order of the enumerators does not affect what
// is read or written.
enum class DormantActivateType { none, local, tesa };

QString reportTypeName(ReportType t);
QString dormantActivateTypeName(DormantActivateType t);

struct CustomerConfig {
    std::optional<ReportType> reportType;
    std::optional<QString> cacheSignature;
    // This and the three allow fields keep the integer as received; they are not reduced to true
    // or false.
    std::optional<qint64> notificationEnabled;
    std::optional<qint64> allowZivraActivation;
    std::optional<qint64> allowTesaWeb;
    std::optional<qint64> allowGuest;
    // An absent or unknown name is held as none, so the two cannot be told apart later.
    DormantActivateType dormantActivateType = DormantActivateType::none;

    static CustomerConfig fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // set fields only
};

struct LoginConfigStep {
    std::optional<qint64> version;
    std::optional<bool> generatedPackageId;
    std::optional<qint64> auditSequence;
    std::optional<QString> id;
    std::optional<QString> description;
    std::optional<QString> uiComponentName; // e.g. "FORCE_CHANGE_PASSWORD"
    std::optional<qint64> displayOrder;
    // An absent list and an empty one look the same here.
    QStringList dependentTasks;
    std::optional<bool> mandatory;

    static LoginConfigStep fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all nine keys
};

struct LoginFlowConfig {
    std::optional<qint64> version;
    std::optional<bool> generatedPackageId;
    std::optional<QString> configPackageId;
    std::optional<qint64> auditSequence;
    std::optional<LoginConfigStep> loginConfigDTO;

    static LoginFlowConfig fromJson(const QJsonObject &obj);
    static std::optional<QList<LoginFlowConfig>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

struct AppVersionNote {
    std::optional<qint64> version;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QStringList> os_types;

    static AppVersionNote fromJson(const QJsonObject &obj);
    static std::optional<QList<AppVersionNote>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const; // set fields only
};

} // namespace zivra
