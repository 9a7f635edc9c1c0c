/*
 * Declares the palette that views bind to and the plain struct through which a theme reaches it.
 * Data flows one way: a filled ThemeColours goes into setTheme(), is copied into the members, and
 * is read back through getters that serve as QML properties. The properties have no setters, so
 * QML can switch the brightness through setDark() but cannot change a single colour. One signal
 * announces every change.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

// These stand outside the zivra namespace, or they would declare new classes there instead of
// naming Qt's. Pointers in create() need no more than the names.
QT_FORWARD_DECLARE_CLASS(QQmlEngine)
QT_FORWARD_DECLARE_CLASS(QJSEngine)

namespace zivra {

// The colours a theme gives; the palette's other colours follow its
// brightness.
struct ThemeColours
{
    // Also picks the default set for the colours that this struct does not carry.
    bool dark = false;
    // Copied as it is, so an empty name replaces the palette's family too.
    QString fontFamily;
    // A QColor left unset is invalid, and setTheme() copies each one without checking it or
    // falling back to a default. A theme therefore has to fill in all of the colours below.
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor outline;
    QColor error;
};

// The one set of colours every view draws with (QML's KitPalette). Until a
// theme is given it holds the toolkit's defaults; the application's theme
// feeds it with setTheme().
class KitPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed FINAL)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed FINAL)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed FINAL)
    Q_PROPERTY(QColor primaryDark READ primaryDark NOTIFY changed FINAL)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed FINAL)
    Q_PROPERTY(QColor background READ background NOTIFY changed FINAL)
    Q_PROPERTY(QColor canvas READ background NOTIFY changed FINAL)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY changed FINAL)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed FINAL)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed FINAL)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed FINAL)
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

    // Creates the palette on the first call and returns that same object until it is destroyed.
    static KitPalette *instance();
    // The factory QML calls for its singleton; it hands out the instance() object and keeps its
    // ownership in C++.
    static KitPalette *create(QQmlEngine *, QJSEngine *);

    // The application's theme: its colours now, the rest from the defaults
    // of its brightness (never from the previous brightness).
    void setTheme(const ThemeColours &theme);
    // Back to the defaults of a brightness, for tests and tools.
    Q_INVOKABLE void setDark(bool dark);
    // Returns a changed copy and leaves the palette alone; an alpha outside 0..1 is clamped.
    Q_INVOKABLE static QColor withAlpha(const QColor &color, double alpha);

    bool dark() const { return m_dark; }
    QColor primary() const { return m_primary; }
    QColor onPrimary() const { return m_onPrimary; }
    QColor primaryContainer() const { return m_primaryContainer; }
    // Follows the brightness only: a theme's own primary does not alter it.
    QColor primaryDark() const { return m_primaryDark; }
    QColor secondary() const { return m_secondary; }
    QColor onSecondary() const { return m_onSecondary; }
    // Read by both the background and canvas properties, so the two cannot differ.
    QColor background() const { return m_background; }
    QColor onBackground() const { return m_onBackground; }
    QColor surface() const { return m_surface; }
    QColor onSurface() const { return m_onSurface; }
    QColor surfaceVariant() const { return m_surfaceVariant; }
    QColor onSurfaceVariant() const { return m_onSurfaceVariant; }
    QColor surfaceContainerHigh() const { return m_surfaceContainerHigh; }
    QColor card() const { return m_card; }
    // Translucent by default and not part of a theme, unlike the outline, which a theme sets.
    QColor divider() const { return m_divider; }
    QColor outline() const { return m_outline; }
    QColor disabled() const { return m_disabled; }
    QColor error() const { return m_error; }
    QString fontFamily() const { return m_fontFamily; }

Q_SIGNALS:
    // Shared by all properties, so one emission makes every binding on the palette re-evaluate,
    // including those whose value stayed the same.
    void changed();

private:
    // Writes the members without emitting changed(); a caller outside the constructor emits it
    // once its own values are in place.
    void applyDefaults(bool dark);

    bool m_dark = false;
    // The constructor fills these colours through applyDefaults(), so a view created before any
    // theme arrives still reads valid ones.
    QColor m_primary;
    QColor m_onPrimary;
    QColor m_primaryContainer;
    QColor m_primaryDark;
    QColor m_secondary;
    QColor m_onSecondary;
    QColor m_background;
    QColor m_onBackground;
    QColor m_surface;
    QColor m_onSurface;
    QColor m_surfaceVariant;
    QColor m_onSurfaceVariant;
    QColor m_surfaceContainerHigh;
    QColor m_card;
    QColor m_divider;
    QColor m_outline;
    QColor m_disabled;
    QColor m_error;
    // Outlives a change of brightness through setDark(), unlike the colours.
    QString m_fontFamily;
};

} // namespace zivra
