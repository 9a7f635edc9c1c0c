/*
 * Rates a new password while it is typed and validates it and its confirmation on request.
 * newPasswordChanged() feeds the checklist flags and the strength, and keeps the text that
 * validateConfirmation() later compares with, so it has to run before the confirmation is checked.
 */
#include "password_rules_state.h"

#include <QtCore/QRegularExpression>

namespace zivra {

namespace {
// This pattern and those below are function-local statics, compiled on first use and then shared
// by all instances.
const QRegularExpression &upperRule()
{
    static const QRegularExpression re(QStringLiteral("^(?=.*?[A-Z])"));
    return re;
}
const QRegularExpression &lowerRule()
{
    static const QRegularExpression re(QStringLiteral("^(?=.*?[a-z])"));
    return re;
}
const QRegularExpression &digitRule()
{
    static const QRegularExpression re(QStringLiteral(".*[0-9].*"));
    return re;
}
// Needs one of # * & and allows only letters, digits and these three besides, so "ab#" passes
// while "ab#!" fails.
const QRegularExpression &specialRule()
{
    static const QRegularExpression re(QStringLiteral("^(?=.*[#*&])[A-Za-z\\d#*&]*$"));
    return re;
}
const QRegularExpression &acceptedPassword()
{
    static const QRegularExpression re(
        QStringLiteral("^(?=.*[a-z])(?=.*[A-Z])(?=.*\\d)(?=.*[#*&])[A-Za-z\\d#*&]{8,}$"));
    return re;
}
} // namespace

void PasswordRulesState::setObscured(bool obscured)
{
    if (m_obscured == obscured)
        return;
    m_obscured = obscured;
    Q_EMIT obscuredChanged();
}

void PasswordRulesState::setHighlightRules(bool on)
{
    if (m_highlightRules == on)
        return;
    m_highlightRules = on;
    Q_EMIT highlightRulesChanged();
}

void PasswordRulesState::newPasswordChanged(const QString &text)
{
    // Typing takes the highlight away until validateNewPassword() refuses a text again.
    setHighlightRules(false);
    const QString t = text.trimmed();
    m_hasUpper = upperRule().match(t).hasMatch();
    m_hasLower = lowerRule().match(t).hasMatch();
    m_hasDigit = digitRule().match(t).hasMatch();
    m_hasSpecial = specialRule().match(t).hasMatch();
    m_minLengthMet = t.size() >= 8;
    m_maxLengthMet = t.size() <= 15;
    Q_EMIT rulesChanged();

    // Length alone decides up to 7 characters: 5 give 0.25 and 6 give 0.5, whatever they are. From
    // 8 on, the four character rules separate 0.75 from 1.0.
    if (t.isEmpty())
        m_strength = 0.0;
    else if (t.size() <= 5)
        m_strength = 0.25;
    else if (t.size() <= 7)
        m_strength = 0.5;
    else
        m_strength = (m_hasUpper && m_hasLower && m_hasDigit && m_hasSpecial) ? 1.0 : 0.75;
    Q_EMIT strengthChanged(); // told again even when unchanged
    m_newPassword = text;
}

void PasswordRulesState::confirmationChanged(const QString &text)
{
    m_confirmation = text;
}

// Not a pure check: refusing a non-empty text also turns the checklist highlight on.
QString PasswordRulesState::validateNewPassword(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("This field is required");
    if (acceptedPassword().match(text).hasMatch())
        return {};
    setHighlightRules(true);
    return QStringLiteral("Please check password is meet security checklist bellow:");
}

QString PasswordRulesState::validateConfirmation(const QString &text) const
{
    if (text.isEmpty())
        return QStringLiteral("This field is required");
    if (text == m_newPassword)
        return {};
    return QStringLiteral("Password confirmation not match!");
}

quint32 PasswordRulesState::strengthColor(double strength)
{
    // Exact comparison works because 0.25, 0.5 and 0.75 are exact in binary and are assigned as
    // literals. An empty password, at 0.0, shares the colour of 0.25.
    if (strength <= 0.25)
        return 0xFFD32F2F;
    if (strength == 0.5)
        return 0xFFFFEB3B;
    if (strength == 0.75)
        return 0xFF1976D2;
    return 0xFF4CAF50;
}

} // namespace zivra
