/*
 * Converts the financing catalogue and its orders between JSON and records. A catalogue text is
 * parsed into an object, its lists are read entry by entry through each record's fromJson, and the
 * "customer" object is read as an order; toJson walks the same tree back. Some keys are written
 * even when their field is unset and others are left out, so reading and writing are not exact
 * mirrors. The two amounts that come as plain numbers take their currency from the order around
 * them.
 */
#include "financing.h"

#include "json_fields.h"

#include <QJsonDocument>

namespace zivra {

namespace {

// The order's amounts are plain numbers in the order's "currency_code"
// ("YER" when absent); an amount object is read as it stands.
std::optional<CurrencyAmount> readOrderAmount(const QJsonObject &order, const char *key)
{
    // An amount object brings its own currency, so the order's "currency_code" is not looked at
    // for it.
    const QJsonValue v = order.value(QLatin1String(key));
    if (v.isObject())
        return readCurrencyAmount(v);
    // With "order_amount" 5000 and "currency_code" "USD" the result is 5000 in USD. A value that
    // yields no number gives no amount at all, so callers can tell it from a zero amount.
    const std::optional<double> number = json::numberFromText(v);
    if (!number)
        return std::nullopt;
    CurrencyAmount a;
    a.amount = number;
    // Without a code the currency that CurrencyAmount starts with is left in place.
    if (const std::optional<QString> code = json::textForm(order.value(QLatin1String("currency_code"))))
        a.currency = *code;
    return a;
}

} // namespace

FinancingActivity FinancingActivity::fromJson(const QJsonObject &obj)
{
    return FinancingActivity{json::integer(obj.value(QLatin1String("activity_id"))),
                             json::text(obj.value(QLatin1String("activity_name")))};
}

QJsonObject FinancingActivity::toJson() const
{
    return QJsonObject{{QStringLiteral("activity_id"), json::orNull(activityId)},
                       {QStringLiteral("activity_name"), json::orNull(activityName)}};
}

FinancingSector FinancingSector::fromJson(const QJsonObject &obj)
{
    // The braces fill the fields by position. Both are optional texts, so changing their order in
    // the struct would still compile and would silently swap code and name.
    return FinancingSector{json::textForm(obj.value(QLatin1String("sector_code"))),
                           json::text(obj.value(QLatin1String("sector_name")))};
}

QJsonObject FinancingSector::toJson() const
{
    return QJsonObject{{QStringLiteral("sector_code"), json::orNull(sectorCode)},
                       {QStringLiteral("sector_name"), json::orNull(sectorName)}};
}

FinancingCurrency FinancingCurrency::fromJson(const QJsonObject &obj)
{
    FinancingCurrency c;
    c.currencyCode = json::text(obj.value(QLatin1String("currency_code")));
    c.maximumAmount = json::integer(obj.value(QLatin1String("maximum_amount")));
    c.minimumAmount = json::integer(obj.value(QLatin1String("minimum_amount")));
    c.acceptableAmountForNewLoan = json::integer(obj.value(QLatin1String("acceptable_amount_for_new_loan")));
    c.paymentMethod = json::text(obj.value(QLatin1String("payment_method")));
    c.paymentPeriodValue = json::integer(obj.value(QLatin1String("payment_period_value")));
    c.paymentPeriodName = json::text(obj.value(QLatin1String("payment_period_name")));
    return c;
}

QJsonObject FinancingCurrency::toJson() const
{
    // These keys are written without testing whether the field is set, so the object has the same
    // seven keys for any currency record.
    return QJsonObject{
        {QStringLiteral("currency_code"), json::orNull(currencyCode)},
        {QStringLiteral("maximum_amount"), json::orNull(maximumAmount)},
        {QStringLiteral("minimum_amount"), json::orNull(minimumAmount)},
        {QStringLiteral("acceptable_amount_for_new_loan"), json::orNull(acceptableAmountForNewLoan)},
        {QStringLiteral("payment_method"), json::orNull(paymentMethod)},
        {QStringLiteral("payment_period_value"), json::orNull(paymentPeriodValue)},
        {QStringLiteral("payment_period_name"), json::orNull(paymentPeriodName)},
    };
}

FinancingProduct FinancingProduct::fromJson(const QJsonObject &obj)
{
    FinancingProduct p;
    p.productCode = json::textForm(obj.value(QLatin1String("product_code")));
    p.productName = json::text(obj.value(QLatin1String("product_name")));
    // A product carries its currencies inside it; each entry passes through
    // FinancingCurrency::fromJson, which is where the limits and the payment terms are read.
    p.currencies = json::objectList<FinancingCurrency>(obj.value(QLatin1String("currencies")), &FinancingCurrency::fromJson);
    return p;
}

QJsonObject FinancingProduct::toJson() const
{
    QJsonObject obj{{QStringLiteral("product_code"), json::orNull(productCode)},
                    {QStringLiteral("product_name"), json::orNull(productName)}};
    // An unset list leaves the key out, while a list that is set but empty still writes it.
    if (currencies)
        obj.insert(QStringLiteral("currencies"), json::writeList(*currencies));
    return obj;
}

FinancingOrder FinancingOrder::fromJson(const QJsonObject &obj)
{
    FinancingOrder o;
    o.orderNo = json::integer(obj.value(QLatin1String("order_no")));
    o.productCode = json::textForm(obj.value(QLatin1String("product_code")));
    // This amount is read directly and not through readOrderAmount, so the order's "currency_code"
    // has no influence on it.
    o.amount = readCurrencyAmount(obj.value(QLatin1String("amount")));
    o.sectorCode = json::textForm(obj.value(QLatin1String("sector_code")));
    o.activityId = json::integer(obj.value(QLatin1String("activity_id")));
    o.activityName = json::text(obj.value(QLatin1String("activity_name")));
    o.activityPhone = json::textForm(obj.value(QLatin1String("activity_phone")));
    o.activityAddress = json::text(obj.value(QLatin1String("activity_address")));
    o.closestBranchId = json::textForm(obj.value(QLatin1String("closest_branch_id")));
    o.paymentReason = json::text(obj.value(QLatin1String("payment_reason")));
    // "secotr_name" is how the server spells it in some replies.
    o.sectorName = json::text(json::first(obj, {"sector_name", "secotr_name"}));
    o.createDate = json::text(obj.value(QLatin1String("create_date")));
    o.status = json::textForm(obj.value(QLatin1String("status")));
    o.flowStepName = json::text(obj.value(QLatin1String("flow_step_name")));
    // Both amounts look up "currency_code" in this same order object, so plain numbers here share
    // one currency.
    o.orderAmount = readOrderAmount(obj, "order_amount");
    o.approvedAmount = readOrderAmount(obj, "approved_amount");
    o.productName = json::text(obj.value(QLatin1String("product_name")));
    return o;
}

QJsonObject FinancingOrder::toJson() const
{
    // These eight keys are part of the body whether or not their fields are set. The keys added
    // below appear only for fields that hold a value, so an order without a number or status does
    // not mention them.
    QJsonObject obj{
        {QStringLiteral("product_code"), json::orNull(productCode)},
        {QStringLiteral("sector_code"), json::orNull(sectorCode)},
        {QStringLiteral("activity_id"), json::orNull(activityId)},
        {QStringLiteral("activity_name"), json::orNull(activityName)},
        {QStringLiteral("activity_phone"), json::orNull(activityPhone)},
        {QStringLiteral("activity_address"), json::orNull(activityAddress)},
        {QStringLiteral("closest_branch_id"), json::orNull(closestBranchId)},
        {QStringLiteral("payment_reason"), json::orNull(paymentReason)},
    };
    json::putIfSet(obj, "order_no", orderNo);
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    json::putIfSet(obj, "create_date", createDate);
    // A name that was read under the misspelt key also goes out as "sector_name".
    json::putIfSet(obj, "sector_name", sectorName);
    json::putIfSet(obj, "status", status);
    json::putIfSet(obj, "flow_step_name", flowStepName);
    // The amounts are written through CurrencyAmount::toJson, and no "currency_code" is put beside
    // them. Their currency therefore has to travel inside the amount, which the object branch of
    // readOrderAmount takes up again when the order is read back.
    if (orderAmount)
        obj.insert(QStringLiteral("order_amount"), orderAmount->toJson());
    if (approvedAmount)
        obj.insert(QStringLiteral("approved_amount"), approvedAmount->toJson());
    json::putIfSet(obj, "product_name", productName);
    return obj;
}

FinancingCatalog FinancingCatalog::fromJsonText(const QByteArray &text)
{
    // A failed parse gives a null document and an array has no object form; in both cases object()
    // is empty. The parse error is not passed on, so callers see the same result as for an empty
    // object.
    return fromJson(QJsonDocument::fromJson(text).object());
}

FinancingCatalog FinancingCatalog::fromJson(const QJsonObject &obj)
{
    FinancingCatalog c;
    c.activities = json::objectList<FinancingActivity>(obj.value(QLatin1String("activities")), &FinancingActivity::fromJson);
    c.sectors = json::objectList<FinancingSector>(obj.value(QLatin1String("sectors")), &FinancingSector::fromJson);
    c.products = json::objectList<FinancingProduct>(obj.value(QLatin1String("products")), &FinancingProduct::fromJson);
    // The "customer" object has the keys of an order, so it is read by the same function. Anything
    // that json::object does not return as an object leaves the field unset.
    if (const auto customer = json::object(obj.value(QLatin1String("customer"))))
        c.customer = FinancingOrder::fromJson(*customer);
    return c;
}

QJsonObject FinancingCatalog::toJson() const
{
    // The "customer" key is always written, while each of the three lists below appears only when
    // it is set.
    QJsonObject obj{{QStringLiteral("customer"), json::writeRecord(customer)}};
    if (activities)
        obj.insert(QStringLiteral("activities"), json::writeList(*activities));
    if (sectors)
        obj.insert(QStringLiteral("sectors"), json::writeList(*sectors));
    if (products)
        obj.insert(QStringLiteral("products"), json::writeList(*products));
    return obj;
}

} // namespace zivra
