#include "kit_text.h"

#include <QtQml/QQmlEngine>

namespace zivra {

namespace {
KitText *g_instance = nullptr;
}

KitText::KitText(QObject *parent)
    : QObject(parent)
{
}

KitText::~KitText()
{
    if (g_instance == this)
        g_instance = nullptr;
}

KitText *KitText::instance()
{
    if (!g_instance)
        g_instance = new KitText(nullptr);
    return g_instance;
}

KitText *KitText::create(QQmlEngine *, QJSEngine *)
{
    KitText *text = instance();
    // One object for C++ and QML; the engine must not delete it.
    QQmlEngine::setObjectOwnership(text, QQmlEngine::CppOwnership);
    return text;
}

void KitText::setTranslator(std::function<QString(const QString &)> translate, bool rightToLeft,
                            const QString &languageCode)
{
    m_translate = std::move(translate);
    m_rightToLeft = rightToLeft;
    m_languageCode = languageCode;
    ++m_revision;
    Q_EMIT revisionChanged();
}

QString KitText::languageCode() const
{
    if (!m_languageCode.isEmpty())
        return m_languageCode;
    return m_rightToLeft ? QStringLiteral("ar") : QStringLiteral("en");
}

void KitText::setStrings(QObject *strings)
{
    if (strings && strings == m_strings)
        return;
    m_strings = strings;
    if (!strings) {
        setTranslator({}, false);
        return;
    }
    QPointer<QObject> source(strings);
    auto translate = [source](const QString &key) {
        QString text = key;
        if (source)
            QMetaObject::invokeMethod(source.data(), "tr", Q_RETURN_ARG(QString, text), Q_ARG(QString, key));
        return text;
    };
    setTranslator(translate, strings->property("rightToLeft").toBool(), strings->property("languageCode").toString());
}

QString KitText::tr(const QString &key) const
{
    return m_translate ? m_translate(key) : key;
}

} // namespace zivra
