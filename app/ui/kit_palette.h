#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

QT_FORWARD_DECLARE_CLASS(QQmlEngine)
QT_FORWARD_DECLARE_CLASS(QJSEngine)

namespace zivra {

// The theme colours the kit's views draw with. The application points it at
// its theme object with follow(); any colour property of that object with
// one of these names is copied whenever the object reports a change.
class KitPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The application's theme object; the views bind it once at the root.
    Q_PROPERTY(QObject *source READ source WRITE follow NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed FINAL)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed FINAL)
    Q_PROPERTY(QColor primaryDark READ primaryDark NOTIFY changed FINAL)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed FINAL)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed FINAL)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed FINAL)
    Q_PROPERTY(QColor card READ card NOTIFY changed FINAL)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed FINAL)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed FINAL)
    Q_PROPERTY(QColor disabled READ disabled NOTIFY changed FINAL)
    Q_PROPERTY(QColor error READ error NOTIFY changed FINAL)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed FINAL)

public:
    explicit KitPalette(QObject *parent); // not default-constructible: QML takes instance()
    ~KitPalette() override;

    static KitPalette *instance();
    static KitPalette *create(QQmlEngine *, QJSEngine *);

    // Copies the matching properties of source now and on its "changed()"
    // signal (or each property's own notify signal).
    void follow(QObject *source);
    QObject *source() const { return m_source; }
    // Direct setting, for tests and tools.
    Q_INVOKABLE void setDark(bool dark);
    Q_INVOKABLE static QColor withAlpha(const QColor &color, double alpha);

    bool dark() const { return m_dark; }
    QColor primary() const { return m_primary; }
    QColor onPrimary() const { return m_onPrimary; }
    QColor primaryDark() const { return m_primaryDark; }
    QColor secondary() const { return m_secondary; }
    QColor surface() const { return m_surface; }
    QColor onSurface() const { return m_onSurface; }
    QColor surfaceContainerHigh() const { return m_surfaceContainerHigh; }
    QColor card() const { return m_card; }
    QColor divider() const { return m_divider; }
    QColor outline() const { return m_outline; }
    QColor disabled() const { return m_disabled; }
    QColor error() const { return m_error; }
    QString fontFamily() const { return m_fontFamily; }

Q_SIGNALS:
    void changed();
    void sourceChanged();

private Q_SLOTS:
    void copyFromSource();

private:
    void applyDefaults(bool dark);

    QPointer<QObject> m_source;
    bool m_dark = false;
    QColor m_primary;
    QColor m_onPrimary;
    QColor m_primaryDark;
    QColor m_secondary;
    QColor m_surface;
    QColor m_onSurface;
    QColor m_surfaceContainerHigh;
    QColor m_card;
    QColor m_divider;
    QColor m_outline;
    QColor m_disabled;
    QColor m_error;
    QString m_fontFamily;
};

} // namespace zivra
