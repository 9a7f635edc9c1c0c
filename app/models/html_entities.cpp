/*
 * Replaces HTML character references in a single left-to-right pass. At each "&" the decoder tries
 * a numeric reference if "#" follows, otherwise a named one, first with its semicolon and then as
 * a shorter legacy name. What cannot be decoded gives up only the "&" as plain text, and scanning
 * resumes at the next character. Decoded output is never scanned again, so "&amp;lt;" becomes
 * "&lt;" and not "<".
 */
#include "html_entities.h"

#include <algorithm>
#include <cstring>

namespace zivra {
namespace {

using html_detail::kNamedReferenceCount;
using html_detail::kNamedReferences;
using html_detail::NamedReference;

const NamedReference *findNamed(const QByteArray &name)
{
    const NamedReference *begin = kNamedReferences;
    const NamedReference *end = kNamedReferences + kNamedReferenceCount;
    // The binary search needs the table sorted in strcmp byte order, semicolons included; an entry
    // out of order could be missed.
    const auto *it = std::lower_bound(begin, end, name, [](const NamedReference &ref, const QByteArray &key) {
        return std::strcmp(ref.name, key.constData()) < 0;
    });
    if (it != end && name == it->name)
        return it;
    return nullptr;
}

// Code points that HTML5 maps for numeric references in 0x80..0x9F
// (the windows-1252 interpretation).
char32_t windows1252(char32_t cp)
{
    // Indexed by cp - 0x80, so the caller must keep cp within 0x80..0x9F. For example 0x93 reads
    // entry 19, the left double quote 0x201C; values such as 0x81 map to themselves.
    static const char32_t table[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
        0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
    };
    return table[cp - 0x80];
}

QString numericReference(quint64 cp, bool overflow)
{
    // Zero, surrogates and values past the last Unicode code point become the replacement
    // character U+FFFD.
    if (overflow || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return QString(QChar(0xFFFD));
    char32_t c = static_cast<char32_t>(cp);
    if (c >= 0x80 && c <= 0x9F)
        c = windows1252(c);
    return QString::fromUcs4(&c, 1);
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

QString decodeHtmlEntities(const QString &text)
{
    // Without an "&" there is nothing to decode, and the text is returned without building a copy.
    if (!text.contains(QLatin1Char('&')))
        return text;

    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out.append(c);
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (j < n && text.at(j) == QLatin1Char('#')) {
            ++j;
            const bool hex = j < n && (text.at(j) == QLatin1Char('x') || text.at(j) == QLatin1Char('X'));
            if (hex)
                ++j;
            const qsizetype digitsStart = j;
            quint64 value = 0;
            bool overflow = false;
            while (j < n) {
                // Only ASCII digits count: isDigit() alone would also accept digits of other
                // scripts, for which subtracting '0' gives a wrong value.
                const int d = hex ? hexDigit(text.at(j)) : (text.at(j).isDigit() && text.at(j).unicode() < 128 ? text.at(j).unicode() - '0' : -1);
                if (d < 0)
                    break;
                // Once past 0x10FFFF the value stops growing, so it cannot wrap round into a valid
                // code point. The remaining digits are still consumed, and the whole reference
                // yields one U+FFFD.
                if (!overflow) {
                    value = value * (hex ? 16 : 10) + quint64(d);
                    overflow = value > 0x10FFFF;
                }
                ++j;
            }
            if (j == digitsStart) {
                // "&#" without digits is not a reference.
                out.append(c);
                ++i;
                continue;
            }
            // The semicolon is optional here: "&#65B" gives "AB".
            if (j < n && text.at(j) == QLatin1Char(';'))
                ++j;
            out.append(numericReference(value, overflow));
            i = j;
            continue;
        }

        // Named reference: the longest run of letters and digits, then ";".
        qsizetype k = j;
        // The cap bounds the prefix search below, however long a run of letters follows the "&".
        while (k < n && k - j < html_detail::kLongestReferenceName && isAsciiAlnum(text.at(k)))
            ++k;
        if (k == j) {
            out.append(c);
            ++i;
            continue;
        }
        // The run holds only ASCII letters and digits, so the conversion loses nothing.
        const QByteArray run = text.mid(j, k - j).toLatin1();
        if (k < n && text.at(k) == QLatin1Char(';')) {
            if (const NamedReference *ref = findNamed(run + ';')) {
                out.append(QString::fromUtf8(ref->value));
                i = k + 1;
                continue;
            }
        }
        // Legacy names may stand without the semicolon: take the longest
        // such prefix of the run.
        bool matched = false;
        for (qsizetype len = run.size(); len > 0; --len) {
            // The prefix carries no semicolon, so it can match only names the table lists without
            // one.
            if (const NamedReference *ref = findNamed(run.left(len))) {
                out.append(QString::fromUtf8(ref->value));
                // Resumes right after the matched name, so the rest of the run is kept: "&ampx"
                // gives "&x".
                i = j + len;
                matched = true;
                break;
            }
        }
        if (!matched) {
            out.append(c);
            ++i;
        }
    }
    return out;
}

} // namespace zivra
