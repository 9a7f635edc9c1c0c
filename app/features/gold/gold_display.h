// What the gold views show of a state, a transaction, a change series or an
// order, as texts and numbers: the views bind them, the tests read them.
#pragma once

#include "gold_bars.h"

#include "account.h"
#include "exchange_rate.h"
#include "gold_charts.h"
#include "gold_records.h"
#include "option_item.h"
#include "transaction_item.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zivra::gold {

// A server text in the language ("ar"; anything else English), English
// when it has none in that language; empty when absent.
QString goldLocalized(const std::optional<QMap<QString, QString>> &text, const QString &language);

// A price of one gold unit: "00" while loading, "0.0" without a quote or
// its amount, else the quote's converted amount.
QString goldPriceText(const std::optional<ExchangeRate> &quote, bool loading);
// The converted amount's currency; empty when it has none.
QString goldPriceUnit(const std::optional<ExchangeRate> &quote);

// The gold balance in English digits with its sign: 0 decimals for rials
// (or no currency), 3 for gold.
QString goldBalanceText(const std::optional<CurrencyAmount> &balance);
// "000" while loading; else the balance at the sell quote, empty without one.
QString goldCurrentValueText(const std::optional<ExchangeRate> &sellQuote, const std::optional<CurrencyAmount> &balance,
                             bool loading);
QString goldCurrentValueUnit(const std::optional<ExchangeRate> &sellQuote, const std::optional<CurrencyAmount> &balance);

// One row of "Latest transactions".
struct GoldTransactionRow {
    QString date;        // "yyyy-MM-dd"
    QString description;
    bool incoming = false;
    QString amountText;  // the absolute amount, English digits
    QString unit;        // the currency, "YER" when none
    QString counterParty;
    QString counterLabel; // "From account" or "To account" (keys)
};
GoldTransactionRow goldTransactionRow(const TransactionItem &item);

// One row of the closing prices: the period's label key and its cells.
struct GoldClosingRow {
    QString title; // the period's name, first letter upper case
    QStringList dates;
    QList<int> directions; // 1 up, -1 down, 0 none
    QStringList values;    // |buy| with 0 decimals, English digits
};
// The non-empty series in the server's order (`order`, then any key it
// leaves out); dates by the series' period in the language ("ar" or "en").
QList<GoldClosingRow> goldClosingRows(const std::optional<QMap<QString, QList<GoldPricePoint>>> &changes,
                                      const QString &language, const QStringList &order = {});

// A linked-account choice as one row: the account's name (its nickname,
// else its branch and type), its number and its available balance with the
// translated currency.
QString goldLinkedAccountText(const AccountId &id, const std::function<QString(const QString &)> &translate);

// The space between service items: min(W / min(n, 7) × 0.23, 34).
double goldServicesSpacing(double windowWidth, int count);
// A bar's picture side in the levels card: min(W / 6 − (n − 2) × 4, 48)
// for a size, 32 for a slot.
double goldLevelsItemSide(double windowWidth, int count, bool isBadge);

// A bar of the levels card as its row: image, count, isBadge, name.
QVariantMap goldBarRow(const GoldBar &bar);
// A service tile as its row: name (in the language), icon (its glyph), enabled.
QVariantMap goldServiceRow(const OptionItem &service, const QString &language);

// The prompt's first line: every "%s" of the template replaced by the name.
QString goldOpenAccountText(const QString &templateText, const QString &typeName);

// The contrast of two opaque colours as the accessibility guidelines
// count it: 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);
// The ink darkened toward black (lightened toward white on a dark
// background) just as far as it takes to read on the background at the
// ratio; an ink that reads already stays as it is.
QColor legibleInk(const QColor &ink, const QColor &background, double ratio);
// The karat name's colour sweep on a gold card: black, black, the two
// yellows, gold, goldenrod and black, each at 0.1 toward the scheme, made
// legible for text (4.5:1) on every one of the card's colours.
QList<QColor> goldKaratSweep(bool darkScheme, const QList<QColor> &backgrounds);

// What an order row of the withdrawal history shows.
struct GoldOrderCard {
    QString amount;    // "5" or "12.5": grouping, up to three decimals
    QString currency;  // the order's currency code, "YER" when none
    QString status;
    QString branch;    // the branch code (its name is its translation)
    QString reference; // the order's id, empty when none
};
GoldOrderCard goldOrderCard(const GoldWithdrawalRequest &order);

} // namespace zivra::gold
