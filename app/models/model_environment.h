#pragma once

// What the records need to know of the running application. The models
// library sits below the application core, so the core hands these in once
// it has them (translation table, server base URLs, build number); until
// then texts stay untranslated, no base URL is stripped and the build
// number is 0.

#include <QString>
#include <QStringList>

#include <functional>

namespace zivra {

using TextTranslator = std::function<QString(const QString &key)>;

void setModelTranslator(TextTranslator translator);
// The translated text of a key; the key itself without a translator.
QString modelTranslate(const QString &key);

void setModelServerBaseUrls(const QStringList &urls);
QStringList modelServerBaseUrls();

void setModelAppBuildNumber(int buildNumber);
int modelAppBuildNumber();

} // namespace zivra
