#pragma once

// Revealing a card face for a limited time: the eye or the balance line
// shows the card's number, expiry, CVV and (for a virtual card, asked of
// the server) its balance, and starts the 15-second countdown; its end, a
// second tap, another card or leaving the page masks it again.

#include "card_faces_model.h"
#include "card_services.h"

#include "progress_notifier.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace zivra::cards {

class CardRevealer : public QObject
{
    Q_OBJECT

public:
    CardRevealer(CardFacesModel &faces, CardServer &server, const QString &tag, std::unique_ptr<TickSource> ticks,
                 QObject *parent);

    ProgressNotifier *countdown() const { return m_countdown.get(); }
    // Reveals the card of `row` (masking one revealed before) or masks it.
    void toggle(int row);
    // Masks the revealed card, if any.
    void mask();

private:
    QCoro::Task<> inquire(QString cardNumber);
    void masked();

    CardFacesModel &m_faces;
    CardServer &m_server;
    std::unique_ptr<ProgressNotifier> m_countdown;
    QString m_shown;
};

} // namespace zivra::cards
