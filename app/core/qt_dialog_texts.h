// Qt's own dialogs in the application's language.
#pragma once

#include <QTranslator>

namespace zivra {

// The texts that Qt's dialogs ask for themselves (the file dialog's labels,
// the standard buttons), looked up in the current tables so that they read
// in the application's language; every other text is left to Qt.
class QtDialogTexts : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs one QtDialogTexts on the application; a second call does nothing.
void installQtDialogTexts();

} // namespace zivra
