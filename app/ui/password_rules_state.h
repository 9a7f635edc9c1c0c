/*
 * Declares the QML-facing state of a new-password form: the checklist flags, the strength, the
 * visibility of the text and the field validators. The form passes each edit to
 * newPasswordChanged(), which updates flags and strength together, and calls the validators when
 * it wants a message. Highlighting links the two paths: a refused password switches it on and the
 * next edit switches it off.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// Live checklist of the new-password rules and the two field validators.
// The checklist reads the trimmed text; the validator the text as typed.
class PasswordRulesState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasUpper READ hasUpper NOTIFY rulesChanged FINAL)
    Q_PROPERTY(bool hasLower READ hasLower NOTIFY rulesChanged FINAL)
    Q_PROPERTY(bool hasDigit READ hasDigit NOTIFY rulesChanged FINAL)
    Q_PROPERTY(bool hasSpecial READ hasSpecial NOTIFY rulesChanged FINAL)
    Q_PROPERTY(bool minLengthMet READ minLengthMet NOTIFY rulesChanged FINAL)
    Q_PROPERTY(bool maxLengthMet READ maxLengthMet NOTIFY rulesChanged FINAL)
    Q_PROPERTY(bool obscured READ obscured WRITE setObscured NOTIFY obscuredChanged FINAL)
    Q_PROPERTY(double strength READ strength NOTIFY strengthChanged FINAL)
    Q_PROPERTY(bool highlightRules READ highlightRules NOTIFY highlightRulesChanged FINAL)

public:
    using QObject::QObject;

    bool hasUpper() const { return m_hasUpper; }
    bool hasLower() const { return m_hasLower; }
    bool hasDigit() const { return m_hasDigit; }
    // Also false when the text holds a character outside letters, digits and # * &, even if one of
    // these three is present.
    bool hasSpecial() const { return m_hasSpecial; }
    bool minLengthMet() const { return m_minLengthMet; }
    bool maxLengthMet() const { return m_maxLengthMet; }
    bool obscured() const { return m_obscured; }
    void setObscured(bool obscured);
    double strength() const { return m_strength; }
    bool highlightRules() const { return m_highlightRules; }

    Q_INVOKABLE void newPasswordChanged(const QString &text);
    Q_INVOKABLE void confirmationChanged(const QString &text);
    // Goes through the setter so that obscuredChanged is sent.
    Q_INVOKABLE void toggleObscured() { setObscured(!m_obscured); }

    // Untranslated message keys; empty when valid.
    Q_INVOKABLE QString validateNewPassword(const QString &text);
    // Compares with the text last given to newPasswordChanged(), spaces included.
    Q_INVOKABLE QString validateConfirmation(const QString &text) const;

    // Fill colour of the strength bar (ARGB).
    Q_INVOKABLE static quint32 strengthColor(double strength);

Q_SIGNALS:
    // One signal serves the six checklist flags, sent after all of them are updated, so a binding
    // does not see a half-updated set.
    void rulesChanged();
    void obscuredChanged();
    void strengthChanged();
    void highlightRulesChanged();

private:
    // Private, and the property has no WRITE, so QML can read the highlight but not set it.
    void setHighlightRules(bool on);

    bool m_hasUpper = false;
    bool m_hasLower = false;
    bool m_hasDigit = false;
    bool m_hasSpecial = false;
    bool m_minLengthMet = false;
    // Starts true because an empty text is within the maximum length; the other checklist flags
    // start unmet.
    bool m_maxLengthMet = true;
    bool m_obscured = true;
    double m_strength = 0.0;
    bool m_highlightRules = false;
    // Kept as typed, not trimmed.
    QString m_newPassword;
    QString m_confirmation;
};

} // namespace zivra
