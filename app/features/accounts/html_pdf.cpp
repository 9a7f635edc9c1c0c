#include "html_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace zivra::accounts {

namespace {

// A document that resolves no resource: a receipt's HTML never reaches the
// network or the disk through an <img> or <link>.
class ClosedTextDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

QByteArray htmlToPdf(const QString &html)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                         QPageLayout::Millimeter));
        ClosedTextDocument document;
        document.setHtml(html);
        document.print(&writer);
    }
    buffer.close();
    return bytes;
}

} // namespace zivra::accounts
