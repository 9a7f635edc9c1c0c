#pragma once

// "/app/wallet/virtual/:id/:type": a goal wallet created, edited or
// deleted. A wallet saves toward its goal in one currency, one the
// customer holds an active account in (for a gold wallet, a gold account).

#include "cardless_services.h"
#include "wallet_icon_model.h"

#include "gold_config.h"
#include "page_state.h"
#include "state/controller.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

// The table's rows whose code an active account has (gold accounts only
// for a gold wallet), in table order.
QList<CurrencyInfo> walletCurrencies(const QList<Account> &accounts, bool gold);
// The goal or quantity as the field starts: the whole number, or the
// amount's plain decimal text; empty when none.
QString walletAmountText(const std::optional<CurrencyAmount> &amount);

class VirtualWalletController : public state::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(bool gold READ gold CONSTANT FINAL)
    Q_PROPERTY(bool deletable READ deletable NOTIFY changed FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed FINAL)
    Q_PROPERTY(QString goalText READ goalText WRITE setGoalText NOTIFY changed FINAL)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY changed FINAL)
    // The saved field's label: money is an amount, gold a quantity.
    Q_PROPERTY(QString quantityLabel READ quantityLabel CONSTANT FINAL)
    // {value (the code), text} per currency offered.
    Q_PROPERTY(QVariantList currencyRows READ currencyRows NOTIFY changed FINAL)
    Q_PROPERTY(int currencyIndex READ currencyIndex WRITE chooseCurrency NOTIFY changed FINAL)
    Q_PROPERTY(QString currencyCode READ currencyCode NOTIFY changed FINAL)
    // The avatar, badge and Save colour: gold for a gold currency, else
    // empty (the theme's primary).
    Q_PROPERTY(QString accentColor READ accentColor NOTIFY changed FINAL)
    Q_PROPERTY(QString selectedImage READ selectedImage NOTIFY changed FINAL)
    // The avatar's picture; empty (the default icon) for no picture or a
    // name the catalogue does not hold.
    Q_PROPERTY(QString avatarGlyph READ avatarGlyph NOTIFY changed FINAL)
    Q_PROPERTY(QString avatarTint READ avatarTint NOTIFY changed FINAL)
    // The fields' messages once Save was pressed: name, goal, quantity.
    Q_PROPERTY(QStringList errors READ errors NOTIFY changed FINAL)
    Q_PROPERTY(zivra::cards::WalletIconModel *icons READ icons CONSTANT FINAL)
    // The tile tapped last while the sheet is open; empty when it opens.
    Q_PROPERTY(QString pickedImage READ pickedImage NOTIFY changed FINAL)

public:
    static constexpr int ReopenDelayMs = 100;
    static constexpr int DeleteDelayMs = 200;
    static constexpr int PickCloseDelayMs = 70;

    // routeId and routeType: the route's parameters as given.
    VirtualWalletController(CardPorts ports, CustomerAccounts &accounts, const QString &routeId, const QString &routeType,
                            QObject *parent = nullptr);

    void onStart() override;

    int pageState() const { return m_pageState; }
    bool gold() const { return m_type == QLatin1String("gold"); }
    bool deletable() const { return m_wallet.id.has_value(); }
    QString name() const { return m_wallet.name.value_or(QString()); }
    void setName(const QString &text);
    QString goalText() const { return m_goalText; }
    void setGoalText(const QString &text);
    QString quantityText() const { return m_quantityText; }
    QString quantityLabel() const;
    void setQuantityText(const QString &text);
    QVariantList currencyRows() const;
    int currencyIndex() const;
    void chooseCurrency(int index);
    Q_INVOKABLE void chooseCurrencyCode(const QString &code);
    QString currencyCode() const { return m_currency.code; }
    QString accentColor() const;
    QString selectedImage() const { return m_selectedImage; }
    QString avatarGlyph() const;
    QString avatarTint() const;
    QStringList errors() const;
    WalletIconModel *icons() { return &m_icons; }
    QString pickedImage() const { return m_pickedImage; }
    const VirtualWallet &wallet() const { return m_wallet; }

    Q_INVOKABLE void loadVirtualWallet();
    Q_INVOKABLE void saveVirtualWallet();
    Q_INVOKABLE void confirmWalletDeletion();
    Q_INVOKABLE void showWalletIconPicker();
    // A tile of the sheet tapped: stored, then the sheet closes.
    Q_INVOKABLE void pickIcon(const QString &image);

    // The awaitable forms, for the tests.
    QCoro::Task<> load();
    QCoro::Task<> save();
    QCoro::Task<> deleteWallet();
    QCoro::Task<> openPicker();

Q_SIGNALS:
    void pageStateChanged();
    void changed();

private:
    QString tr(const QString &key) const;
    QString path() const;
    void applyAmounts();
    void setPageState(int state);

    CardPorts m_ports;
    CustomerAccounts &m_accounts;
    std::optional<qint64> m_walletId;
    QString m_type;
    VirtualWallet m_wallet;
    QList<CurrencyInfo> m_choices;
    CurrencyInfo m_currency;
    QString m_goalText;
    QString m_quantityText;
    QString m_selectedImage;
    QString m_pickedImage;
    WalletIconModel m_icons;
    int m_pageState = PageState::Loading;
    bool m_checked = false;
    bool m_busy = false;
};

} // namespace zivra::cards
