// Dialogs, bottom sheets and snack bars as entries of one overlay that the
// QML OverlayLayer shows above the pages.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QColor>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "state/completion.h"

namespace state {

class OverlayEntry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through the overlay")
public:
    enum Kind { Dialog, BottomSheet, SnackBar };
    Q_ENUM(Kind)
private:
    Q_PROPERTY(Kind kind READ kind CONSTANT FINAL)
    Q_PROPERTY(QUrl component READ component CONSTANT FINAL)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT FINAL)
    Q_PROPERTY(QVariantMap presentation READ presentation CONSTANT FINAL)
    Q_PROPERTY(QColor barrierColor READ barrierColor CONSTANT FINAL)
    Q_PROPERTY(bool dismissible READ isDismissible CONSTANT FINAL)
    Q_PROPERTY(int fadeMs READ fadeMs CONSTANT FINAL)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged FINAL)
public:
    OverlayEntry(Kind kind, QUrl component, QVariantMap properties, QVariantMap presentation,
                 QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QUrl component() const { return m_component; }
    QVariantMap properties() const { return m_properties; }
    // How the layer shows it: "barrierColor", "dismissible", "fadeMs".
    QVariantMap presentation() const { return m_presentation; }
    // The same, typed, with the layer's defaults where the opener said nothing.
    QColor barrierColor() const;
    bool isDismissible() const;
    int fadeMs() const;
    bool isClosed() const { return m_closed; }
    QVariant result() const { return m_result; }

    // Closes once; later calls do nothing.
    Q_INVOKABLE void close(const QVariant &result = {});
    // Completes with the result when the entry is closed; stays valid after
    // the entry itself is gone.
    Completion completion() const { return m_completion; }
    QCoro::Task<QVariant> waitForResult();

Q_SIGNALS:
    void closedChanged();
    void finished(const QVariant &result);

private:
    Kind m_kind;
    QUrl m_component;
    QVariantMap m_properties;
    QVariantMap m_presentation;
    QVariant m_result;
    Completion m_completion;
    bool m_closed = false;
};

// The open entries as a list model (role "entry"), so that the layer adds
// and removes one delegate per entry: a list property would rebuild every
// shown popup, and lose what it holds, whenever another one opens or closes.
class OverlayEntryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the overlay's own")
public:
    enum Role { EntryRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(OverlayEntry *entry);
    void remove(OverlayEntry *entry);
    const QList<OverlayEntry *> &entries() const { return m_entries; }

private:
    QList<OverlayEntry *> m_entries;
};

class Overlay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(QList<QObject *> entries READ entryObjects NOTIFY entriesChanged FINAL)
    Q_PROPERTY(state::OverlayEntryModel *model READ model CONSTANT FINAL)
public:
    explicit Overlay(QObject *parent = nullptr);
    ~Overlay() override;

    // Shows a component (which declares `required property OverlayEntry
    // entry`); the entry leaves the overlay when it is closed.
    OverlayEntry *open(OverlayEntry::Kind kind, const QUrl &component, const QVariantMap &properties = {},
                       const QVariantMap &presentation = {});
    // A snack bar closes by itself after `durationMs`.
    OverlayEntry *showSnackBar(const QUrl &component, const QVariantMap &properties, int durationMs = 4000);

    const QList<OverlayEntry *> &entries() const { return m_model.entries(); }
    QList<QObject *> entryObjects() const;
    OverlayEntryModel *model() { return &m_model; }

Q_SIGNALS:
    void entriesChanged();

private:
    OverlayEntryModel m_model;
};

} // namespace state
