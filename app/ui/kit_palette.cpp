#include "kit_palette.h"

#include <QtCore/QMetaProperty>
#include <QtQml/QQmlEngine>

#include <algorithm>

namespace zivra {

namespace {
KitPalette *g_palette = nullptr;
}

KitPalette::KitPalette(QObject *parent)
    : QObject(parent)
{
    applyDefaults(false);
}

KitPalette::~KitPalette()
{
    if (g_palette == this)
        g_palette = nullptr;
}

KitPalette *KitPalette::instance()
{
    if (!g_palette)
        g_palette = new KitPalette(nullptr);
    return g_palette;
}

KitPalette *KitPalette::create(QQmlEngine *, QJSEngine *)
{
    KitPalette *palette = instance();
    QQmlEngine::setObjectOwnership(palette, QQmlEngine::CppOwnership);
    return palette;
}

void KitPalette::applyDefaults(bool dark)
{
    // Material defaults until the application's theme is followed.
    m_dark = dark;
    m_primary = dark ? QColor(0xD0, 0xBC, 0xFF) : QColor(0x67, 0x50, 0xA4);
    m_onPrimary = dark ? QColor(0x38, 0x1E, 0x72) : QColor(Qt::white);
    m_primaryDark = dark ? QColor(0xB6, 0x9D, 0xF8) : QColor(0x4F, 0x37, 0x8B);
    m_secondary = dark ? QColor(0xCC, 0xC2, 0xDC) : QColor(0x62, 0x5B, 0x71);
    m_surface = dark ? QColor(0x14, 0x12, 0x18) : QColor(0xFE, 0xF7, 0xFF);
    m_onSurface = dark ? QColor(0xE6, 0xE0, 0xE9) : QColor(0x1D, 0x1B, 0x20);
    m_surfaceContainerHigh = dark ? QColor(0x2B, 0x29, 0x30) : QColor(0xEC, 0xE6, 0xF0);
    m_card = dark ? QColor(0x21, 0x1F, 0x26) : QColor(Qt::white);
    m_divider = dark ? QColor(255, 255, 255, 31) : QColor(0, 0, 0, 31);
    m_outline = dark ? QColor(0x93, 0x8F, 0x99) : QColor(0x79, 0x74, 0x7E);
    m_disabled = dark ? QColor(255, 255, 255, 97) : QColor(0, 0, 0, 97);
    m_error = dark ? QColor(0xF2, 0xB8, 0xB5) : QColor(0xB3, 0x26, 0x1E);
    if (m_fontFamily.isEmpty())
        m_fontFamily = QStringLiteral("Noto Sans");
}

void KitPalette::setDark(bool dark)
{
    applyDefaults(dark);
    copyFromSource();
    Q_EMIT changed();
}

QColor KitPalette::withAlpha(const QColor &color, double alpha)
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

void KitPalette::follow(QObject *source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    Q_EMIT sourceChanged();
    if (!source)
        return;
    const QMetaObject *meta = source->metaObject();
    const int slot = metaObject()->indexOfSlot("copyFromSource()");
    const int changedSignal = meta->indexOfSignal("changed()");
    if (changedSignal >= 0)
        QMetaObject::connect(source, changedSignal, this, slot);
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal() && property.notifySignalIndex() != changedSignal)
            QMetaObject::connect(source, property.notifySignalIndex(), this, slot);
    }
    copyFromSource();
}

void KitPalette::copyFromSource()
{
    if (!m_source)
        return;
    const QMetaObject *meta = m_source->metaObject();
    auto read = [&](const char *name, auto &target) {
        const int index = meta->indexOfProperty(name);
        if (index < 0)
            return;
        const QVariant value = meta->property(index).read(m_source);
        using T = std::decay_t<decltype(target)>;
        if (value.canConvert<T>())
            target = value.value<T>();
    };
    // Colours the theme does not give come from the defaults of its brightness,
    // never from the previous brightness.
    bool dark = m_dark;
    read("dark", dark);
    applyDefaults(dark);
    read("primary", m_primary);
    read("onPrimary", m_onPrimary);
    read("primaryDark", m_primaryDark);
    read("secondary", m_secondary);
    read("surface", m_surface);
    read("onSurface", m_onSurface);
    read("surfaceContainerHigh", m_surfaceContainerHigh);
    read("card", m_card);
    read("cardColor", m_card);
    read("divider", m_divider);
    read("dividerColor", m_divider);
    read("outline", m_outline);
    read("disabled", m_disabled);
    read("disabledColor", m_disabled);
    read("error", m_error);
    read("fontFamily", m_fontFamily);
    Q_EMIT changed();
}

} // namespace zivra
