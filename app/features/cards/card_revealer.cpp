/*
 * Shows one card at a time and covers it again when a countdown ends. m_shown holds the revealed
 * card's number; every way of masking goes through the countdown's end callback, which covers that
 * card and clears the number. For a virtual card, toggle also starts a balance inquiry that runs
 * on by itself.
 */
#include "card_revealer.h"

#include "card_detached.h"
#include "card_requests.h"
#include "card_rules.h"

#include <QPointer>

namespace zivra::cards {

CardRevealer::CardRevealer(CardFacesModel &faces, CardServer &server, const QString &tag,
                           std::unique_ptr<TickSource> ticks, QObject *parent)
    : QObject(parent)
    , m_faces(faces)
    , m_server(server)
{
    m_countdown = std::make_unique<ProgressNotifier>(tag, [this](bool) { masked(); }, std::move(ticks));
}

void CardRevealer::masked()
{
    // The card is found by number because rows may have moved since. With nothing shown the lookup
    // gives -1 and update does nothing.
    m_faces.update(m_faces.rowOf(m_shown), [](CardFace &face) {
        face.hidden = true;
        face.balanceLoading = false;
    });
    m_shown.clear();
}

void CardRevealer::mask()
{
    // The countdown's stop reports the end, which masks the card.
    m_countdown->stop();
}

void CardRevealer::toggle(int row)
{
    const CardFace *face = m_faces.at(row);
    if (!face)
        return;
    const QString number = cardNumberText(face->card);
    if (!face->hidden) {
        mask();
        return;
    }
    // Must come before m_shown takes the new number, since masking covers the card named there and
    // then clears it.
    if (!m_shown.isEmpty())
        mask();
    const bool virtualCard = face->card.classification == CardClassification::VC;
    m_shown = number;
    m_faces.update(row, [virtualCard](CardFace &f) {
        f.hidden = false;
        f.balanceLoading = virtualCard;
    });
    m_countdown->start();
    if (virtualCard)
        runDetached(inquire(number));
}

QCoro::Task<> CardRevealer::inquire(QString cardNumber)
{
    QPointer<CardRevealer> self(this);
    const CurrencyAmount amount = co_await fetchCardBalance(m_server, cardNumber);
    if (!self)
        co_return;
    // The list may have changed during the wait, so the row is looked up anew. A card masked
    // meanwhile still gets its amount, but not the text.
    m_faces.update(m_faces.rowOf(cardNumber), [&amount](CardFace &face) {
        face.card.amount = amount;
        if (!face.hidden)
            face.balance = inquiredBalanceText(amount);
        face.balanceLoading = false;
    });
}

} // namespace zivra::cards
