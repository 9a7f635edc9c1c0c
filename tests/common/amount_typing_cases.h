// The typing cases every amount field of the client answers alike: a data
// function adds them, the test hands "before" and then "typed" to the
// field's setter and compares what the field keeps.
#pragma once

#include <QtCore/QString>
#include <QtTest/QTest>

namespace amount_cases {

// Columns: before, typed, kept. The amount is typed in a currency of two
// decimals (rials, dollars).
inline void addTypingColumns()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
}

inline void addTypingRows()
{
    QTest::newRow("digits") << "" << "15000" << "15000";
    QTest::newRow("a point is kept") << "15000" << "15000." << "15000.";
    QTest::newRow("hundredths") << "1000.9" << "1000.99" << "1000.99";
    QTest::newRow("thousandths refused") << "1000.99" << "1000.999" << "1000.99";
    QTest::newRow("second point refused") << "1.2" << "1.2." << "1.2";
    QTest::newRow("letter refused") << "12" << "12a" << "12";
    QTest::newRow("letters refused whole") << "" << "ab1,2.5.3x" << "";
    QTest::newRow("sign refused") << "" << "-5" << "";
    QTest::newRow("grouping refused") << "1" << "1,0" << "1";
    QTest::newRow("Arabic-Indic digits") << "" << QStringLiteral("١٢٣") << "123";
    QTest::newRow("Arabic-Indic with point") << "" << QStringLiteral("٥.٥") << "5.5";
}

// Columns: typed, positive. Texts the field keeps, and whether they are an
// amount above zero (a payment asks one).
inline void addPositiveColumns()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("positive");
}

inline void addPositiveRows()
{
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("zero hundredths") << "0.00" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("whole") << "1000" << true;
}

} // namespace amount_cases
