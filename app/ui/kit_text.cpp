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

void KitText::setTranslator(std::function<QString(const QString &)> translate, bool rightToLeft)
{
    m_translate = std::move(translate);
    m_rightToLeft = rightToLeft;
    ++m_revision;
    Q_EMIT revisionChanged();
}

QString KitText::tr(const QString &key) const
{
    return m_translate ? m_translate(key) : key;
}

} // namespace zivra
