#include "plain_text.h"

#include "html_entities.h"

#include <QRegularExpression>

namespace zivra {

namespace {

// The text content of a document: markup dropped, references decoded. A
// "<" that does not open a tag stays text, as in an HTML parser.
QString textContent(QString html)
{
    static const QRegularExpression comments(QStringLiteral("<!--[\\s\\S]*?(-->|$)"));
    static const QRegularExpression declarations(QStringLiteral("<[!?][^>]*>"));
    static const QRegularExpression tags(QStringLiteral("</?[A-Za-z][^>]*>"));
    html.remove(comments);
    html.remove(declarations);
    html.remove(tags);
    return decodeHtmlEntities(html);
}

// What a parser would put under "body": the head and anything around an
// explicit body element are not part of it.
QString bodyPart(const QString &html)
{
    static const QRegularExpression head(QStringLiteral("<head[\\s>][\\s\\S]*?</head\\s*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression body(QStringLiteral("<body(?:\\s[^>]*)?>([\\s\\S]*?)(?:</body\\s*>|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    text.remove(head);
    const QRegularExpressionMatch m = body.match(text);
    return m.hasMatch() ? m.captured(1) : text;
}

// Line breaks where a browser would start a new line: "<br>" and the end
// of a block (a heading followed by its first paragraph stays two lines).
QString markLineBreaks(QString html)
{
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnds(
        QStringLiteral("</(?:p|div|h[1-6]|li|ul|ol|tr|table|blockquote|section|article|header|footer|pre|dd|dt)\\s*>"),
        QRegularExpression::CaseInsensitiveOption);
    html.replace(breaks, QStringLiteral("\n"));
    html.replace(blockEnds, QStringLiteral("\n"));
    return html;
}

} // namespace

QString htmlToPlainText(const QString &html)
{
    const QString first = textContent(bodyPart(markLineBreaks(html)));
    return textContent(markLineBreaks(first)).trimmed();
}

} // namespace zivra
