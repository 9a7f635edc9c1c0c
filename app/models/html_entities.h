#pragma once

#include <QString>

namespace zivra {

// Decodes HTML character references the way an HTML5 parser does in text:
// named references (with the legacy forms that may omit the semicolon),
// decimal "&#NN;" and hexadecimal "&#xHH;" references. Text that is not a
// reference is kept as it stands.
QString decodeHtmlEntities(const QString &text);

namespace html_detail {
struct NamedReference {
    const char *name;  // without the leading "&", with ";" where HTML5 requires it
    const char *value; // UTF-8
};
extern const NamedReference kNamedReferences[];
extern const int kNamedReferenceCount;
extern const int kLongestReferenceName;
} // namespace html_detail

} // namespace zivra
