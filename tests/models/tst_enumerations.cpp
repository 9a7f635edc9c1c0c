/*
 * Pins how the enumeration helpers turn JSON values, route parameters, indexes and window sizes
 * into enumerators, and enumerators into text. Most tests are tables whose _data slot stores the
 * expected enumerator as an int, with -1 for an empty optional; the slot of the same name then
 * runs once per row. The rows mainly fix the differences between helpers that look alike: which
 * ones ignore case, which ones fall back to a default and which ones return nothing.
 */
#include "enumerations.h"

#include <QJsonValue>
#include <QTest>

using namespace zivra;

// Test data columns need a type known to Qt's meta-type system. The optional is kept as the column
// type so that routeParameters_data() can tell an absent parameter from an empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestEnumerations : public QObject {
    Q_OBJECT

private slots:
    void caseInsensitiveReaders_data();
    void caseInsensitiveReaders();
    void fallbacks();
    void routeParameters_data();
    void routeParameters();
    void formElement_data();
    void formElement();
    void downloads_data();
    void downloads();
    void displayType_data();
    void displayType();
    void textForms();
};

void TestEnumerations::caseInsensitiveReaders_data()
{
    QTest::addColumn<QJsonValue>("input");
    QTest::addColumn<int>("payee");  // -1: none
    QTest::addColumn<int>("image");  // -1: none

    // Each input goes through both readers, so the -1 in the other column also checks that a payee
    // name is not taken for an image type, and the reverse.
    QTest::newRow("exact") << QJsonValue(QStringLiteral("PEERTOPEER")) << int(PayeeType::PEERTOPEER) << -1;
    QTest::newRow("lower case payee") << QJsonValue(QStringLiteral("peertopeer")) << int(PayeeType::PEERTOPEER) << -1;
    QTest::newRow("mixed case image") << QJsonValue(QStringLiteral("GaLLery")) << -1 << int(ImageInputType::gallery);
    QTest::newRow("unknown") << QJsonValue(QStringLiteral("WIRE")) << -1 << -1;
    QTest::newRow("number") << QJsonValue(1) << -1 << -1;
    // Undefined is what QJsonObject::value() gives for a key that is not there, so this row covers
    // an object without the field.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << -1 << -1;
}

void TestEnumerations::caseInsensitiveReaders()
{
    QFETCH(QJsonValue, input);
    QFETCH(int, payee);
    QFETCH(int, image);
    const std::optional<PayeeType> p = readPayeeType(input);
    QCOMPARE(p ? int(*p) : -1, payee);
    const std::optional<ImageInputType> i = readImageInputType(input);
    QCOMPARE(i ? int(*i) : -1, image);
}

void TestEnumerations::fallbacks()
{
    // Exact-name readers with a default.
    QCOMPARE(readValidationType(QJsonValue(QStringLiteral("start"))), ValidationType::start);
    // Only the case of the first letter differs from the line above. This reader matches names
    // exactly, so "Start" counts as unknown and gives the default, full.
    QCOMPARE(readValidationType(QJsonValue(QStringLiteral("Start"))), ValidationType::full);
    QCOMPARE(readValidationType(QJsonValue()), ValidationType::full);
    QCOMPARE(consentModeParameter(std::nullopt), QStringLiteral("none"));
    QCOMPARE(consentModeParameter(ConsentMode::Face), QStringLiteral("Face"));
    QCOMPARE(receiverTypeCode(ReceiverTypeEnum::Indiviual), QStringLiteral("I"));
    QCOMPARE(receiverTypeCode(std::nullopt), QStringLiteral("C"));
    QCOMPARE(readChartFilter(QStringLiteral("weekly")), std::optional<ChartFilter>(ChartFilter::weekly));
    // The match is exact here too, but there is no default: a wrong case gives an empty optional.
    QVERIFY(!readChartFilter(QStringLiteral("Weekly")));
}

void TestEnumerations::routeParameters_data()
{
    QTest::addColumn<std::optional<QString>>("param");
    QTest::addColumn<int>("domestic"); // -1: none
    QTest::addColumn<int>("giftPayee");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("cardlessForm");
    QTest::addColumn<int>("cardlessDetails");

    const int none = -1;
    // Absent and empty differ in one column only: without a parameter there is no gift payee type,
    // while an empty one already means newPayee. The group and cardless form columns have a value
    // in every row, because those two readers always return an enumerator.
    QTest::newRow("absent") << std::optional<QString>() << none << none << int(GroupTransferType::group)
                            << int(CardLessType::self) << none;
    QTest::newRow("empty") << std::optional<QString>(QString()) << none << int(GiftPayeeType::newPayee)
                           << int(GroupTransferType::group) << int(CardLessType::self) << none;
    QTest::newRow("payment") << std::optional<QString>(QStringLiteral("payment")) << int(DomesticServiceType::payment)
                             << int(GiftPayeeType::newPayee) << int(GroupTransferType::group)
                             << int(CardLessType::self) << none;
    // Compared with the row above, only the domestic column changes, which shows that this reader
    // is case-sensitive.
    QTest::newRow("Payment capitalised") << std::optional<QString>(QStringLiteral("Payment")) << none
                                         << int(GiftPayeeType::newPayee) << int(GroupTransferType::group)
                                         << int(CardLessType::self) << none;
    QTest::newRow("groupPayee") << std::optional<QString>(QStringLiteral("groupPayee")) << none
                                << int(GiftPayeeType::groupPayee) << int(GroupTransferType::group)
                                << int(CardLessType::self) << none;
    QTest::newRow("gift") << std::optional<QString>(QStringLiteral("gift")) << none << int(GiftPayeeType::newPayee)
                          << int(GroupTransferType::gift) << int(CardLessType::self) << none;
    // "other" and "self" are the only texts here that cardLessTypeForDetails() accepts.
    // cardLessTypeForForm() turns everything except "other" into self, so the two helpers cannot
    // replace each other.
    QTest::newRow("other") << std::optional<QString>(QStringLiteral("other")) << none << int(GiftPayeeType::newPayee)
                           << int(GroupTransferType::group) << int(CardLessType::other) << int(CardLessType::other);
    QTest::newRow("self") << std::optional<QString>(QStringLiteral("self")) << none << int(GiftPayeeType::newPayee)
                          << int(GroupTransferType::group) << int(CardLessType::self) << int(CardLessType::self);
}

void TestEnumerations::routeParameters()
{
    QFETCH(std::optional<QString>, param);
    QFETCH(int, domestic);
    QFETCH(int, giftPayee);
    QFETCH(int, group);
    QFETCH(int, cardlessForm);
    QFETCH(int, cardlessDetails);

    // All five readers get the same parameter. The three that return optionals are mapped to -1
    // when empty; the other two are cast directly.
    const auto d = readDomesticServiceType(param);
    QCOMPARE(d ? int(*d) : -1, domestic);
    const auto g = readGiftPayeeType(param);
    QCOMPARE(g ? int(*g) : -1, giftPayee);
    QCOMPARE(int(readGroupTransferType(param)), group);
    QCOMPARE(int(cardLessTypeForForm(param)), cardlessForm);
    const auto c = cardLessTypeForDetails(param);
    QCOMPARE(c ? int(*c) : -1, cardlessDetails);
}

void TestEnumerations::formElement_data()
{
    QTest::addColumn<QJsonValue>("input");
    QTest::addColumn<int>("expected"); // -1: none

    QTest::newRow("creditCard") << QJsonValue(QStringLiteral("creditCard")) << int(FieldItemElement::creditCard);
    QTest::newRow("last value") << QJsonValue(QStringLiteral("list")) << int(FieldItemElement::list);
    // A value that is present but not recognised, whether an unknown text, a wrong case or a
    // number, becomes input. Only null and a missing key give no element at all, so callers can
    // tell an unknown kind from an absent one.
    QTest::newRow("unknown kind is input") << QJsonValue(QStringLiteral("slider")) << int(FieldItemElement::input);
    QTest::newRow("wrong case is unknown") << QJsonValue(QStringLiteral("Header")) << int(FieldItemElement::input);
    QTest::newRow("number is unknown") << QJsonValue(3) << int(FieldItemElement::input);
    QTest::newRow("null is missing") << QJsonValue(QJsonValue::Null) << -1;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << -1;
}

void TestEnumerations::formElement()
{
    QFETCH(QJsonValue, input);
    QFETCH(int, expected);
    const auto e = readFieldItemElement(input);
    QCOMPARE(e ? int(*e) : -1, expected);
}

void TestEnumerations::downloads_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("format");

    QTest::newRow("csv") << 0 << "text/csv" << "csv";
    QTest::newRow("mt940") << 1 << "text/mt940" << "mt940";
    QTest::newRow("pdf") << 2 << "application/pdf" << "pdf";
    // The index is passed on as it stands, so ofx has to stay at 4 and not move up behind pdf to
    // 3.
    QTest::newRow("ofx") << 4 << "text/ofx" << "ofx";
}

void TestEnumerations::downloads()
{
    QFETCH(int, index);
    QFETCH(QString, media);
    QFETCH(QString, format);
    const std::optional<DownloadType> t = downloadTypeFromIndex(index);
    QVERIFY(t);
    QCOMPARE(downloadMedia(*t), media);
    QCOMPARE(downloadMediaFormat(*t), format);
    // These lie just outside the accepted range: 4 is the highest index in the table, so 5 and -1
    // must both give nothing.
    QVERIFY(!downloadTypeFromIndex(5));
    QVERIFY(!downloadTypeFromIndex(-1));
}

void TestEnumerations::displayType_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("expected");

    // The width limit depends on the orientation. In landscape 1024 is desktop and 1000 is still
    // mobile; in portrait 800 is already desktop and 700 is mobile. The two rows of width 800
    // differ only in height, 1200 against 600, and so give different results.
    QTest::newRow("1024 landscape") << 1024.0 << 768.0 << int(DisplayType::desktop);
    QTest::newRow("1000 landscape") << 1000.0 << 700.0 << int(DisplayType::mobile);
    QTest::newRow("800 portrait") << 800.0 << 1200.0 << int(DisplayType::desktop);
    QTest::newRow("800 landscape") << 800.0 << 600.0 << int(DisplayType::mobile);
    QTest::newRow("700 portrait") << 700.0 << 1000.0 << int(DisplayType::mobile);
}

void TestEnumerations::displayType()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, expected);
    QCOMPARE(int(displayTypeFor(width, height)), expected);
}

void TestEnumerations::textForms()
{
    // The text is the type name, a dot and the enumerator name, letter for letter. Renaming an
    // enumerator therefore changes this text as well.
    QCOMPARE(enumText(PayeeType::INDIADOMESTIC), QStringLiteral("PayeeType.INDIADOMESTIC"));
    QCOMPARE(enumText(DialogKind::AVATARBOTTOMSHEET), QStringLiteral("DialogKind.AVATARBOTTOMSHEET"));
    QCOMPARE(enumText(ReceiverTypeEnum::Indiviual), QStringLiteral("ReceiverTypeEnum.Indiviual"));
    QCOMPARE(enumText(FieldItemElement::creditCard), QStringLiteral("FieldItemElement.creditCard"));
    QCOMPARE(enumText(SplashState::SUCCESS), QStringLiteral("SplashState.SUCCESS"));
}

#include "zivra_test_main.h"
// The test class is declared in this source file, so the moc output has to be included here, after
// the class, for its meta-object code to be built.
QTEST_GUILESS_MAIN(TestEnumerations)
#include "tst_enumerations.moc"
