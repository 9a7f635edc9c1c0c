// The service list page: the built-in billers of one kind as a grid; a
// tile opens the biller's details page.
#pragma once

#include "biller_list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zivra {
class Navigator;
} // namespace zivra

namespace zivra::bills {

class ServiceListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service list route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(zivra::bills::BillerListModel *billers READ billers CONSTANT FINAL)

public:
    // Loads the billers of the route's "type" at once.
    ServiceListController(Navigator &navigator, const QString &type, QObject *parent = nullptr);

    int status() const { return m_status; }
    BillerListModel *billers() { return &m_billers; }

    // Empty lists every biller. A kind no biller has leaves the list as it
    // was and shows the empty state.
    void load(const QString &type);
    Q_INVOKABLE void openBiller(int row);
    // The grid's columns at a width.
    Q_INVOKABLE int columns(double width) const;
    Q_INVOKABLE double tileHeight(double tileWidth) const;

Q_SIGNALS:
    void statusChanged();

private:
    Navigator &m_navigator;
    BillerListModel m_billers;
    int m_status;
};

} // namespace zivra::bills
