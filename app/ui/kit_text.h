#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

QT_FORWARD_DECLARE_CLASS(QQmlEngine)
QT_FORWARD_DECLARE_CLASS(QJSEngine)

namespace zivra {

// How the views translate their text keys: QML calls qsTr(key), which
// reaches the translation installed here through the application's
// translator; a change re-evaluates every binding that called it in the
// engines attached. The application installs its translation at start;
// until then a key shows as itself.
class KitText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Bumped whenever the translation changes, for texts made in C++.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged FINAL)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY revisionChanged FINAL)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY revisionChanged FINAL)
    // The application's strings object (an invokable tr(key), rightToLeft and
    // languageCode); the views bind it once at the root.
    Q_PROPERTY(QObject *strings READ strings WRITE setStrings NOTIFY revisionChanged FINAL)

public:
    explicit KitText(QObject *parent); // not default-constructible: QML takes instance()
    ~KitText() override;

    static KitText *instance();
    static KitText *create(QQmlEngine *, QJSEngine *);

    void setTranslator(std::function<QString(const QString &)> translate, bool rightToLeft,
                       const QString &languageCode = QString());
    void setStrings(QObject *strings);
    // The engine re-evaluates its qsTr bindings whenever the translation
    // changes (the engine that creates the singleton is attached too).
    void attach(QQmlEngine *engine);
    QObject *strings() const { return m_strings; }
    QString languageCode() const;

    int revision() const { return m_revision; }
    bool rightToLeft() const { return m_rightToLeft; }

    Q_INVOKABLE QString tr(const QString &key) const;

Q_SIGNALS:
    void revisionChanged();

private:
    void installTranslator();

    std::function<QString(const QString &)> m_translate;
    QList<QPointer<QQmlEngine>> m_engines;
    bool m_translatorInstalled = false;
    QPointer<QObject> m_strings;
    QString m_languageCode;
    int m_revision = 0;
    bool m_rightToLeft = false;
};

} // namespace zivra
