// The read-only date and time fields: a tap opens the calendar or the time
// dialog on the field's value (or now), a pick writes the field's text.
#pragma once

#include "form_element.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zivra::forms {

// "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss" when the text has ":"; none otherwise.
std::optional<QDate> readFormDate(const QString &text);
// "HH:mm", in Latin or Arabic-Indic digits; none otherwise.
std::optional<QTime> readFormTime(const QString &text);
// Always "HH:mm" in Latin digits, whatever the language.
QString writeFormTime(const QTime &time);

// The clock the pickers start from; tests set their own.
void setFormClock(std::function<QDateTime()> clock);
QDateTime formNow();

class DateElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(QDate firstDate READ firstDate NOTIFY itemChanged FINAL)
    Q_PROPERTY(QDate lastDate READ lastDate NOTIFY itemChanged FINAL)
public:
    explicit DateElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("date"); }
    bool parse(const QJsonObject &obj, QString *badKey) override;
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    void save() override;

    // The field's text, else the item's value, else today.
    Q_INVOKABLE QDate pickerStart() const;
    // 1 January a hundred years back and ten years ahead.
    QDate firstDate() const;
    QDate lastDate() const;
    Q_INVOKABLE void pick(const QDate &date);

protected:
    std::optional<QString> validationError() const override { return failingMessage(m_text, m_item.validations); }
};

class TimeElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
public:
    explicit TimeElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("time"); }
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    void save() override;

    // {hour, minute}: the field's text, else the item's value, else now.
    Q_INVOKABLE QVariantMap pickerStart() const;
    Q_INVOKABLE void pick(int hour, int minute);

protected:
    std::optional<QString> validationError() const override { return failingMessage(m_text, m_item.validations); }
};

} // namespace zivra::forms
