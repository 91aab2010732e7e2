/*
 * Holds report rows, builds bands of positioned elements, lays pages out through ReportLayout and
 * renders them to a painter, PDF, PNG, HTML or plain text. generate must run first: it fills fresh
 * ReportData through openData, works out each row's group break level and optional row heights,
 * and only then replaces the stored data, pages and print time. Every export walks the pages
 * through pageItems. pageItems collects each band's elements with their text resolved, setting the
 * current row while beforePrint and onCalc run and clearing it afterwards. Positions are
 * millimetres: paintPage turns them into device pixels, exportHtml into CSS millimetres and
 * exportText into character columns.
 */
#include "BandReport.h"

#include "ReportFormat.h"
#include "data/FbError.h"
#include "data/LocaleFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <stdexcept>

// ---- data

void ReportData::setFields(const QStringList& names)
{
    m_fields = names;
    m_index.clear();
    // Names are keyed in upper case, so lookups ignore case; if two names differ only in case, the
    // later column wins.
    for (int i = 0; i < names.size(); ++i)
        m_index.insert(names[i].toUpper(), i);
}

void ReportData::clear()
{
    m_rows.clear();
}

int ReportData::fieldIndex(const QString& name) const
{
    // Returns -1 for an unknown name, which value() turns into an error.
    return m_index.value(name.toUpper(), -1);
}

const FbValue& ReportData::value(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    // An unknown field throws DatabaseError; an out-of-range row is left to at().
    if (i < 0)
        throw DatabaseError(QStringLiteral("Field %1 not found").arg(field));
    return m_rows.at(row).at(i);
}

// ---- elements and bands

QFont ReportElement::font() const
{
    QFont f(fontName);
    f.setPointSizeF(fontSize);
    f.setBold(bold);
    return f;
}

namespace Design {

// Each helper returns its element, so calls can nest, as in font(label(e, caption), 10, true).
ReportElement* font(ReportElement* e, double size, bool bold)
{
    e->fontSize = size;
    e->bold = bold;
    return e;
}

ReportElement* label(ReportElement* e, const QString& caption)
{
    e->caption = caption;
    return e;
}

ReportElement* field(ReportElement* e, const QString& name, const QString& format)
{
    e->dataField = name;
    e->displayFormat = format;
    return e;
}

} // namespace Design

ReportElement* ReportBand::place(ReportElement::Kind kind, const QString& name, double left, double top,
                                 double width)
{
    // The band owns its elements through unique_ptr, so the raw pointer returned stays valid while
    // the band lives, even as the vector grows.
    auto e = std::make_unique<ReportElement>(kind, name);
    e->left = left;
    e->top = top;
    e->width = width;
    elements.push_back(std::move(e));
    return elements.back().get();
}

ReportElement* ReportBand::addText(ReportElement::Kind kind, const QString& name, double anchor, double top,
                                   Qt::Alignment alignment)
{
    // With autoSize and zero width, left is an anchor: where the text starts, ends or centres,
    // depending on alignment.
    ReportElement* e = place(kind, name, anchor, top, 0);
    e->autoSize = true;
    e->alignment = alignment;
    return e;
}

ReportElement* ReportBand::addBox(ReportElement::Kind kind, const QString& name, double left, double right,
                                  double top, Qt::Alignment alignment)
{
    // A fixed box spans from left to right, and text beyond it is cut.
    ReportElement* e = place(kind, name, left, top, right - left);
    e->alignment = alignment;
    return e;
}

ReportElement* ReportBand::addShape(const QString& name, double left, double top, double width, double height)
{
    ReportElement* e = place(ReportElement::Shape, name, left, top, width);
    e->height = height;
    return e;
}

ReportElement* ReportBand::addLine(const QString& name, double left, double top, double length, double weightPt)
{
    ReportElement* e = place(ReportElement::Line, name, left, top, length);
    e->penWidthPt = weightPt;
    return e;
}

// ---- report

QString BandReport::printedText(const QDateTime& dt)
{
    // Short forms: the long time's seconds would run into "Printed".
    QString time = QLocale().toString(dt.time(), QLocale::ShortFormat);
    // Turns the narrow and ordinary no-break spaces that some locales put in times into plain
    // spaces.
    time.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
    return LocaleFormat::shortDate(dt.date()) + u' ' + time;
}

ReportGroup* BandReport::addGroup(const QString& breakField)
{
    groups.push_back(std::make_unique<ReportGroup>());
    groups.back()->breakField = breakField;
    return groups.back().get();
}

void BandReport::generate()
{
    // Everything is built into locals, so a throw from openData, a missing field or layout leaves
    // the previous data and pages in place.
    ReportData fresh;
    if (openData)
        openData(fresh);

    ReportLayout::Input in;
    in.page = page;
    in.page.headerHeight = header.height;
    in.page.footerHeight = footer.height;
    in.detailHeight = detail.height;
    for (const auto& g : groups) {
        ReportLayout::GroupBands gb;
        gb.headerHeight = g->header.height;
        gb.footerHeight = g->footer.height;
        gb.newPage = g->newPage;
        gb.resetPageNumber = g->resetPageNumber;
        gb.keepTogether = g->keepTogether;
        gb.reprintHeader = g->reprintHeader;
        gb.footerHasContent = !g->footer.elements.empty();
        in.groups.push_back(gb);
    }
    const int levels = int(groups.size());
    // Rows start at levels, meaning no break; row 0 keeps it. A later row gets the outermost group
    // whose field changed: with groups region then shop, a new shop alone gives 1 and a new region
    // gives 0.
    in.breakLevel.assign(fresh.rowCount(), levels);
    for (int row = 1; row < fresh.rowCount(); ++row)
        for (int g = 0; g < levels; ++g)
            if (!(fresh.value(row, groups[g]->breakField) == fresh.value(row - 1, groups[g]->breakField))) {
                in.breakLevel[row] = g;
                break;
            }
    // The comparison loop starts at row 1, so with a single row it never reads a break field; this
    // lookup makes a misnamed field throw anyway. With no rows nothing is checked.
    if (fresh.rowCount() > 0)
        for (const auto& g : groups)
            fresh.value(0, g->breakField); // a missing break field raises here

    if (underDetailWanted) {
        // Heights are only passed when underDetailWanted is set; each row gets the detail height
        // plus the under-detail height when that row wants it.
        in.rowHeights.assign(fresh.rowCount(), detail.height);
        for (int row = 0; row < fresh.rowCount(); ++row)
            if (underDetailWanted(fresh, row))
                in.rowHeights[size_t(row)] += underDetail.height;
    }
    auto pages = ReportLayout::layOut(in);
    m_data = std::move(fresh);
    m_pages = std::move(pages);
    m_printed = QDateTime::currentDateTime();
    m_generated = true;
}

const FbValue& BandReport::value(const QString& field) const
{
    // A static empty value lets callers get a reference even when no row is current.
    static const FbValue none;
    if (!hasCurrentRow())
        return none;
    return m_data.value(m_current, field);
}

QString BandReport::textOf(const ReportElement& e)
{
    switch (e.kind) {
    case ReportElement::Label:
        return e.caption;
    case ReportElement::DBText:
        // Data text is empty outside a row, variables take their text from onCalc, and the system
        // variable prints the time generate stored.
        return hasCurrentRow() ? ReportFormat::display(value(e.dataField), e.displayFormat) : QString();
    case ReportElement::Variable: {
        QString v;
        if (e.onCalc)
            e.onCalc(v);
        return v;
    }
    case ReportElement::SystemVariable:
        return printedText(m_printed);
    case ReportElement::Shape:
    case ReportElement::Line:
        break;
    }
    return QString();
}

void BandReport::collectBand(std::vector<Item>& out, ReportBand& band, double left, double top, int row)
{
    // The row is set before beforePrint so that the callback and textOf both see this band's row.
    m_current = row;
    if (band.beforePrint)
        band.beforePrint();
    for (const auto& e : band.elements)
        out.push_back(Item{e.get(), textOf(*e), left, top, row});
}

std::vector<BandReport::Item> BandReport::pageItems(int index)
{
    const ReportLayout::Page& pg = m_pages.at(index);
    std::vector<Item> out;
    // Resets the current row to -1 on every exit, exceptions included, so value() outside painting
    // sees no row.
    struct Reset {
        int& current;
        ~Reset() { current = -1; }
    } reset{m_current};
    // The page header reads the page's first row. The footer reads the last row placed, or the
    // first row again when the page has no bands.
    collectBand(out, header, page.marginLeft, page.marginTop, pg.firstRow);
    int last = pg.firstRow;
    for (const auto& b : pg.bands) {
        ReportBand* band = &detail;
        if (b.kind == ReportLayout::Placement::GroupHeader)
            band = &groups[b.group]->header;
        else if (b.kind == ReportLayout::Placement::GroupFooter)
            band = &groups[b.group]->footer;
        collectBand(out, *band, page.columnLefts.at(b.column), b.top, b.row);
        // The under-detail band is drawn directly below its detail row in the same column, which
        // matches the extra height generate reserved.
        if (band == &detail && underDetailWanted && underDetailWanted(m_data, b.row))
            collectBand(out, underDetail, page.columnLefts.at(b.column), b.top + detail.height, b.row);
        last = b.row;
    }
    // The footer sits at the bottom margin: paperHeight - marginBottom - footer.height.
    collectBand(out, footer, page.marginLeft, page.paperHeight - page.marginBottom - footer.height, last);
    return out;
}

namespace {

// The characters a box shows: those that start inside it, from the side
// its alignment writes from.
QString cutToBox(const QFontMetricsF& fm, const QString& text, double width, Qt::Alignment align)
{
    // Centred text is returned whole and left for the clip rectangle to trim.
    if (fm.horizontalAdvance(text) <= width || (align & Qt::AlignHCenter))
        return text;
    const bool fromRight = align & Qt::AlignRight;
    int keep = 0;
    // Keeps character k while the characters before it measure less than the width. With 4-unit
    // characters and width 10, k = 3 starts at 8 and is kept, k = 4 starts at 12 and stops the
    // loop, so three characters remain and the clip trims the third.
    for (int k = 1; k <= text.size(); ++k) {
        const QString before = fromRight ? text.right(k - 1) : text.left(k - 1);
        if (fm.horizontalAdvance(before) >= width)
            break;
        keep = k;
    }
    return fromRight ? text.right(keep) : text.left(keep);
}

} // namespace

void BandReport::paintPage(QPainter& p, int index)
{
    const auto items = pageItems(index);
    QPaintDevice* dev = p.device();
    // Pixels per millimetre: at 96 dpi, 96 / 25.4 ≈ 3.78.
    const double sx = dev->logicalDpiX() / 25.4;
    const double sy = dev->logicalDpiY() / 25.4;
    const double ptToMm = 25.4 / 72.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setBrush(Qt::NoBrush);
    for (const Item& it : items) {
        const ReportElement& e = *it.element;
        const double x = (it.bandLeft + e.left) * sx;
        const double y = (it.bandTop + e.top) * sy;
        switch (e.kind) {
        case ReportElement::Shape: {
            // Pen widths are points, turned into millimetres and then pixels.
            QPen pen(e.color, e.penWidthPt * ptToMm * sx);
            p.setPen(pen);
            const double r = e.cornerRadius * sx;
            p.drawRoundedRect(QRectF(x, y, e.width * sx, e.height * sy), r, r);
            break;
        }
        case ReportElement::Line: {
            const double w = e.penWidthPt * ptToMm;
            QPen pen(e.color, w * sy);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            // The pen is centred on the line, so shifting it down half its width puts the stroke's
            // top at the element's top; FlatCap keeps its ends at x and x + width.
            const double ly = y + w / 2 * sy;
            p.drawLine(QPointF(x, ly), QPointF(x + e.width * sx, ly));
            break;
        }
        default: {
            if (it.text.isEmpty())
                break;
            const QFont f = e.font();
            const QFontMetricsF fm(f, dev);
            QRectF r;
            QString text = it.text;
            // For autoSize text, x is the anchor: right-aligned text 20 units wide starts at x -
            // 20, centred text at x - 10.
            if (e.autoSize) {
                const double w = fm.horizontalAdvance(text);
                double left = x;
                if (e.alignment & Qt::AlignRight)
                    left = x - w;
                else if (e.alignment & Qt::AlignHCenter)
                    left = x - w / 2;
                r = QRectF(left, y, w, fm.height());
            } else {
                r = QRectF(x, y, e.width * sx, fm.height());
                text = cutToBox(fm, text, r.width(), e.alignment);
            }
            p.save();
            // Only fixed boxes are clipped; TextDontClip leaves autoSize text whole, and the cut
            // made by cutToBox shows inside the clip.
            if (!e.autoSize)
                p.setClipRect(r, Qt::IntersectClip);
            p.setFont(f);
            p.setPen(e.color);
            p.drawText(r, int(e.alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip, text);
            p.restore();
            break;
        }
        }
    }
    p.restore();
}

namespace {

QByteArray pdfString(const QString& s)
{
    QByteArray b = s.toLatin1();
    // Backslashes are escaped first so that the ones added for parentheses are not doubled.
    b.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return '(' + b + ')';
}

} // namespace

// QPdfWriter of this Qt has no author: an incremental update at the end of
// the file gives the document information an /Author entry.
void BandReport::addPdfAuthor(const QString& path, const QString& author)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error(QStringLiteral("Cannot write the file %1").arg(path).toStdString());
    const QByteArray pdf = file.readAll();
    // Uses the last trailer and startxref; a file without a classic trailer is left unchanged.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startAt < trailerAt)
        return; // no classic trailer to extend
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    // The update needs the info object number, the root, the size and the previous cross-reference
    // offset; if any is missing nothing is written.
    const auto info = QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R")).match(trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R")).match(trailer);
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto prev = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)"))
                          .match(QString::fromLatin1(pdf.mid(startAt)));
    if (!info.hasMatch() || !root.hasMatch() || !size.hasMatch() || !prev.hasMatch())
        return;
    // The leading newline keeps object 2 from matching inside 12 0 obj.
    const QByteArray objHead = '\n' + info.captured(1).toLatin1() + " 0 obj";
    const qsizetype objAt = pdf.indexOf(objHead);
    const qsizetype dictAt = objAt < 0 ? -1 : pdf.indexOf("<<", objAt);
    const qsizetype endAt = objAt < 0 ? -1 : pdf.indexOf("endobj", objAt);
    // The last >> before endobj closes the outer dictionary, so nested dictionaries stay inside
    // it.
    const qsizetype dictEnd = endAt < 0 ? -1 : pdf.lastIndexOf(">>", endAt);
    if (dictAt < 0 || dictEnd < dictAt)
        return;
    QByteArray dict = pdf.mid(dictAt + 2, dictEnd - dictAt - 2);
    QString kept = QString::fromLatin1(dict);
    // Any existing /Author entry is removed so that the new object holds only one.
    kept.remove(QRegularExpression(QStringLiteral("/Author\\s*(\\([^)]*\\)|<[^>]*>)")));
    dict = kept.toLatin1();
    QByteArray update = "\n";
    // The new object starts after the leading newline, and the cross-reference entry needs that
    // exact byte offset.
    const qsizetype objOffset = pdf.size() + update.size();
    update += info.captured(1).toLatin1() + " 0 obj\n<<" + dict + "/Author " + pdfString(author) + "\n>>\nendobj\n";
    const qsizetype xrefOffset = pdf.size() + update.size();
    // The section has free entry 0, then a one-entry subsection for the info object: a ten-digit
    // offset, generation 00000 and in use.
    update += "xref\n0 1\n0000000000 65535 f \n" + info.captured(1).toLatin1() + " 1\n"
        + QByteArray::number(objOffset).rightJustified(10, '0') + " 00000 n \n";
    // Size and Root carry over unchanged, and Prev chains readers back to the original
    // cross-reference table.
    update += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " + info.captured(1).toLatin1()
        + " 0 R\n/Root " + root.captured(1).toLatin1() + " 0 R\n/Prev " + prev.captured(1).toLatin1()
        + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    // The update is appended after the original bytes, which are never rewritten.
    file.seek(pdf.size());
    if (file.write(update) != update.size())
        throw std::runtime_error(QStringLiteral("Cannot write the file %1").arg(path).toStdString());
}

namespace {

void writeUtf8(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file as it was.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write the file %1").arg(path).toStdString());
}

} // namespace

QPageLayout BandReport::pageLayout() const
{
    const QSizeF mm = paperSize();
    // The page size is always given portrait and the orientation says whether to turn it: 297 ×
    // 210 mm becomes 210 × 297, landscape.
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void BandReport::exportPdf(const QString& path)
{
    {
        // The writer lives in its own scope so the file is finished and closed before addPdfAuthor
        // reopens it.
        QPdfWriter writer(path);
        writer.setPageLayout(pageLayout());
        writer.setTitle(jobName);
        writer.setCreator(pdfCreator);
        QPainter p;
        if (!p.begin(&writer))
            throw std::runtime_error(QStringLiteral("Cannot write the file %1").arg(path).toStdString());
        for (int i = 0; i < pageCount(); ++i) {
            // newPage only between pages, so the first page is not preceded by a blank one.
            if (i > 0)
                writer.newPage();
            paintPage(p, i);
        }
        p.end();
    }
    if (!pdfAuthor.isEmpty())
        addPdfAuthor(path, pdfAuthor);
}

QStringList BandReport::exportPng(const QString& folder, const QString& baseName, int dpi)
{
    QStringList files;
    // Millimetres to pixels: 210 mm at 150 dpi gives 1240 px.
    const QSize px(qRound(page.paperWidth / 25.4 * dpi), qRound(page.paperHeight / 25.4 * dpi));
    for (int i = 0; i < pageCount(); ++i) {
        QImage img(px, QImage::Format_RGB32);
        // Stores the resolution in dots per metre, so the painter's logical dpi, and with it
        // paintPage's scale, matches dpi.
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        // Fills the page white before painting, since a new RGB32 image is not initialised.
        img.fill(Qt::white);
        {
            // The painter is closed at the end of this scope, before the image is saved.
            QPainter p(&img);
            paintPage(p, i);
        }
        // Files are named base-1.png, base-2.png and so on, one for each page.
        const QString file = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(baseName).arg(i + 1));
        if (!img.save(file, "PNG"))
            throw std::runtime_error(QStringLiteral("Cannot write the file %1").arg(file).toStdString());
        files << file;
    }
    return files;
}

void BandReport::exportHtml(const QString& path)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>")
        + jobName.toHtmlEscaped()
        + QStringLiteral("</title>\n<style>\n.page { position: relative; margin: 0 auto 8mm; background: white; "
                         "border: 1px solid #808080; overflow: hidden; }\n"
                         ".page div { position: absolute; white-space: pre; line-height: 1.15; }\n"
                         "</style>\n</head>\n<body style=\"background: #d0d0d0\">\n");
    for (int i = 0; i < pageCount(); ++i) {
        out += QStringLiteral("<div class=\"page\" style=\"width: %1mm; height: %2mm\">\n")
                   .arg(page.paperWidth)
                   .arg(page.paperHeight);
        for (const Item& it : pageItems(i)) {
            const ReportElement& e = *it.element;
            const double x = it.bandLeft + e.left;
            const double y = it.bandTop + e.top;
            QString style = QStringLiteral("top: %1mm; ").arg(y);
            switch (e.kind) {
            case ReportElement::Line:
                // A line becomes an empty div whose top border is the stroke, in points as in
                // paintPage.
                style += QStringLiteral("left: %1mm; width: %2mm; border-top: %3pt solid %4")
                             .arg(x)
                             .arg(e.width)
                             .arg(e.penWidthPt)
                             .arg(e.color.name());
                out += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
                continue;
            case ReportElement::Shape:
                style += QStringLiteral("left: %1mm; width: %2mm; height: %3mm; border: %4pt solid %5; "
                                        "border-radius: %6mm")
                             .arg(x)
                             .arg(e.width)
                             .arg(e.height)
                             .arg(e.penWidthPt)
                             .arg(e.color.name())
                             .arg(e.cornerRadius);
                out += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
                continue;
            default:
                break;
            }
            if (it.text.isEmpty())
                continue;
            // Fixed boxes get their width and hide overflow. Only right alignment is passed on;
            // any other alignment is written as left.
            if (!e.autoSize) {
                style += QStringLiteral("left: %1mm; width: %2mm; overflow: hidden; text-align: %3; ")
                             .arg(x)
                             .arg(e.width)
                             .arg(e.alignment & Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("left"));
            } else if (e.alignment & Qt::AlignRight) {
                // translateX(-100%) puts the text's right edge on the anchor, and -50% centres it,
                // mirroring paintPage.
                style += QStringLiteral("left: %1mm; transform: translateX(-100%); ").arg(x);
            } else if (e.alignment & Qt::AlignHCenter) {
                style += QStringLiteral("left: %1mm; transform: translateX(-50%); ").arg(x);
            } else {
                style += QStringLiteral("left: %1mm; ").arg(x);
            }
            style += QStringLiteral("font-family: '%1'; font-size: %2pt; color: %3%4")
                         .arg(e.fontName.toHtmlEscaped())
                         .arg(e.fontSize)
                         .arg(e.color.name(), e.bold ? QStringLiteral("; font-weight: bold") : QString());
            out += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, it.text.toHtmlEscaped());
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    writeUtf8(path, out);
}

void BandReport::exportText(const QString& path)
{
    // Ten characters to the inch across, a line for each printed row of text.
    constexpr double kCharMm = 2.54;
    // Pieces whose tops lie within 1 mm of a line's first piece share that text line.
    constexpr double kSameLineMm = 1.0;
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        struct Piece {
            double top;
            double left; // where it starts on paper, in characters
            std::pair<int, bool> anchor; // column of its start, or of its end when right-aligned
            QString text;
        };
        std::vector<Piece> pieces;
        for (const Item& it : pageItems(i)) {
            const ReportElement& e = *it.element;
            if (e.kind == ReportElement::Line || e.kind == ReportElement::Shape || it.text.isEmpty())
                continue;
            // A line break in a name would split the row.
            QString text = it.text;
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            text.replace(QLatin1Char('\r'), QLatin1Char(' '));
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // A position in characters: right-aligned autoSize text anchored at 50.8 mm with 5
            // characters starts at 20 - 5 = 15.
            double left = (it.bandLeft + e.left) / kCharMm;
            const double chars = text.size();
            if (e.autoSize && (e.alignment & Qt::AlignRight))
                left -= chars;
            else if (e.autoSize && (e.alignment & Qt::AlignHCenter))
                left -= chars / 2;
            else if (!e.autoSize && (e.alignment & Qt::AlignRight))
                left += e.width / kCharMm - chars;
            const bool right = e.alignment & Qt::AlignRight;
            // The anchor rounds the end column for right-aligned text and the start column for
            // others; pieces with equal anchors share one column.
            pieces.push_back({it.bandTop + e.top, left, {int(std::lround(right ? left + chars : left)), right}, text});
        }
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
        std::vector<std::vector<const Piece*>> lines;
        for (size_t a = 0; a < pieces.size();) {
            size_t b = a;
            std::vector<const Piece*> line;
            while (b < pieces.size() && pieces[b].top - pieces[a].top < kSameLineMm)
                line.push_back(&pieces[b++]);
            std::stable_sort(line.begin(), line.end(), [](const Piece* x, const Piece* y) { return x->left < y->left; });
            lines.push_back(std::move(line));
            a = b;
        }
        // Texts printed under one another stay under one another: every
        // start (or right edge) of the page keeps one column, moved right
        // only as far as a longer text before it on some line needs.
        std::map<std::pair<int, bool>, int> column;
        // Each anchor starts at its own column, clamped to zero.
        for (const Piece& p : pieces)
            column[p.anchor] = std::max(0, p.anchor.first);
        // Right-anchored pieces start their text's length before the column.
        auto start = [&](const Piece* p) { return column[p->anchor] - (p->anchor.second ? int(p->text.size()) : 0); };
        // Repeats until nothing moves, at most one pass more than there are anchors. If "Name"
        // starts at 0 and the next piece is anchored at 3, that anchor moves to 0 + 4 + 1 = 5, and
        // so does every piece sharing it.
        for (size_t pass = 0, changed = 1; changed && pass <= column.size(); ++pass) {
            changed = 0;
            for (const auto& line : lines)
                for (size_t k = 1; k < line.size(); ++k) {
                    const int need = start(line[k - 1]) + int(line[k - 1]->text.size()) + 1
                        + (line[k]->anchor.second ? int(line[k]->text.size()) : 0);
                    if (column[line[k]->anchor] < need) {
                        column[line[k]->anchor] = need;
                        changed = 1;
                    }
                }
        }
        // A form feed separates pages.
        if (i > 0)
            out += QLatin1Char('\f');
        for (const auto& line : lines) {
            QString text;
            for (const Piece* p : line) {
                const int at = std::max(0, start(p));
                // When the line already reaches the column, one space keeps the pieces apart;
                // otherwise spaces pad up to the column.
                if (!text.isEmpty() && text.size() >= at)
                    text += QLatin1Char(' ');
                else
                    text += QString(at - text.size(), QLatin1Char(' '));
                text += p->text;
            }
            out += text + QLatin1Char('\n');
        }
    }
    writeUtf8(path, out);
}

QStringList BandReport::exportFile(const QString& path)
{
    const QFileInfo file(path);
    const QString suffix = file.suffix().toLower();
    // PNG writes one file per page, named after the path's base name, and returns them all; a
    // suffix other than html, htm or txt gives a PDF.
    if (suffix == QLatin1String("png"))
        return exportPng(file.absolutePath(), file.completeBaseName());
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        exportHtml(path);
    else if (suffix == QLatin1String("txt"))
        exportText(path);
    else
        exportPdf(path);
    return {path};
}
