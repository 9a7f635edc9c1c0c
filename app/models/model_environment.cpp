/*
 * Holds the translator, the base URLs and the build number in one process-wide record that the
 * setters overwrite and the getters copy out.
 */
#include "model_environment.h"

namespace zivra {
namespace {

struct ModelEnvironment {
    TextTranslator translator;
    QStringList baseUrls;
    int buildNumber = 0;
};

ModelEnvironment &environment()
{
    // Built on first use, so it exists even when a setter runs during another unit's static
    // initialization.
    static ModelEnvironment env;
    return env;
}

} // namespace

void setModelTranslator(TextTranslator translator) { environment().translator = std::move(translator); }

QString modelTranslate(const QString &key)
{
    const auto &tr = environment().translator;
    return tr ? tr(key) : key;
}

void setModelServerBaseUrls(const QStringList &urls) { environment().baseUrls = urls; }
QStringList modelServerBaseUrls() { return environment().baseUrls; }

void setModelAppBuildNumber(int buildNumber) { environment().buildNumber = buildNumber; }
int modelAppBuildNumber() { return environment().buildNumber; }

} // namespace zivra
