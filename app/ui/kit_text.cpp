#include "kit_text.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTranslator>
#include <QtQml/QQmlEngine>

namespace zivra {

namespace {
KitText *g_instance = nullptr;

// qsTr's door to the kit's translation, whatever the context (the QML
// file). A key without a text gives nothing, so that the translators
// installed before (Qt's own dialogs) still answer for theirs.
class KitTranslator final : public QTranslator
{
public:
    explicit KitTranslator(const KitText *text)
        : QTranslator(QCoreApplication::instance()), m_text(text) {}

    bool isEmpty() const override { return false; }

    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        if (!sourceText || !*sourceText || QThread::currentThread() != m_text->thread())
            return {};
        // Qt's probe for the layout direction, which the application sets
        // from its language itself; answering it would make the start read
        // the whole table before its first frame.
        if (qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
            return {};
        const QString key = QString::fromUtf8(sourceText);
        QString text = m_text->tr(key);
        return text == key ? QString() : text;
    }

private:
    const KitText *m_text;
};
} // namespace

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
    g_instance->installTranslator();
    return g_instance;
}

void KitText::installTranslator()
{
    if (m_translatorInstalled || !QCoreApplication::instance())
        return;
    m_translatorInstalled = true;
    QCoreApplication::installTranslator(new KitTranslator(this));
}

void KitText::attach(QQmlEngine *engine)
{
    if (!engine)
        return;
    m_engines.removeIf([engine](const QPointer<QQmlEngine> &known) { return !known || known == engine; });
    m_engines.append(engine);
}

KitText *KitText::create(QQmlEngine *engine, QJSEngine *)
{
    KitText *text = instance();
    text->attach(engine);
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
    for (const QPointer<QQmlEngine> &engine : std::as_const(m_engines)) {
        if (engine)
            engine->retranslate();
    }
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
