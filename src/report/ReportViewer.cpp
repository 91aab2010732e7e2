/*
 * Shows one page of a BandReport at a time in a scroll area, and drives its printing and file
 * export. render paints the current page into an image sized from the paper in millimetres, the
 * screen's logical DPI, the zoom and the device pixel ratio, and hands it to PageView, which sizes
 * itself to that image plus a gap. Every long action runs inside a StateScope, so
 * printStateChanged fires once when the action starts and again, back at Idle with the page count,
 * when it ends or throws. print lays the report out again for the chosen printer's paper before
 * printing or saving, then shows the same page number again.
 */
#include "ReportViewer.h"

#include "BandReport.h"
#include "uikit/HourglassCursor.h"
#include "uikit/MessageBoxes.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <stdexcept>

// The page image with a border and a shadow, on the window colour.
class ReportViewer::PageView : public QWidget {
public:
    // Margin in logical pixels around the page. The widget is the page plus twice this in each
    // direction, so the 4-pixel shadow stays inside it.
    static constexpr int kGap = 12;
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    void setPage(const QImage& page)
    {
        m_page = page;
        // The image is made in device pixels, so dividing by its device pixel ratio gives its
        // logical size. At ratio 2, a 1700-pixel-wide image takes 850 logical pixels. A null image
        // leaves only the gaps.
        const QSizeF logical = page.isNull() ? QSizeF() : QSizeF(page.size()) / page.devicePixelRatio();
        // A fixed size, because the scroll area does not resize its widget. Scroll bars appear
        // once the page outgrows the viewport.
        setFixedSize(qCeil(logical.width()) + 2 * kGap, qCeil(logical.height()) + 2 * kGap);
        update();
    }
    const QImage& page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (m_page.isNull())
            return;
        const QSizeF size = QSizeF(m_page.size()) / m_page.devicePixelRatio();
        const QRectF paper(kGap, kGap, size.width(), size.height());
        // A translucent shadow offset 4 pixels down and right, drawn first so that the page covers
        // all of it except the offset edge.
        p.fillRect(paper.translated(4, 4), QColor(0, 0, 0, 70));
        p.drawImage(paper.topLeft(), m_page);
        p.setPen(QColor(110, 110, 110));
        // The border starts one pixel outside the image's top-left corner.
        p.drawRect(paper.adjusted(-1, -1, 0, 0));
    }

private:
    QImage m_page;
};

// Sets a working state with its status and goes back to idle on every way out.
class ReportViewer::StateScope {
public:
    StateScope(ReportViewer& v, PrintState s, const QString& status) : m_v(v) { m_v.setState(s, status); }
    // Runs when the scope ends, also on an exception. idleStatus is read here, so the status shows
    // the page count that the finished work produced.
    ~StateScope() { m_v.setState(PrintState::Idle, m_v.idleStatus()); }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    ReportViewer& m_v;
};

ReportViewer::ReportViewer(QWidget* parent) : QScrollArea(parent), m_view(new PageView(this))
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Window);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(m_view);
    setWidgetResizable(false);
}

ReportViewer::~ReportViewer() = default;

int ReportViewer::pageCount() const
{
    // Zero until a report is set and generated; the actions below return early on zero.
    return m_report && m_report->generated() ? m_report->pageCount() : 0;
}

void ReportViewer::setState(PrintState state, const QString& status)
{
    m_state = state;
    m_status = status;
    emit printStateChanged();
}

QString ReportViewer::idleStatus() const
{
    const int n = pageCount();
    // Reads as, for example, "3 pages", or "0 pages" when there is no report.
    return n == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(n);
}

void ReportViewer::generate()
{
    if (!m_report)
        return;
    {
        // The braces end the hourglass and the state scope before render, so the idle status with
        // the new page count is already set while the first page is painted.
        HourglassCursor wait;
        StateScope state(*this, PrintState::Generating, QStringLiteral("Generating the report"));
        m_report->generate();
    }
    // A new layout can have fewer pages than the old one, so the view starts again at page 1.
    m_page = 1;
    render();
}

void ReportViewer::showPage(int number)
{
    // The upper bound is at least 1, which keeps the clamp's low bound at or below its high bound
    // when there are no pages. Asking for page 7 of 5 shows page 5; asking for page 0 shows page
    // 1.
    m_page = std::clamp(number, 1, std::max(1, pageCount()));
    render();
}

void ReportViewer::nextPage()
{
    if (!isLastPage())
        showPage(m_page + 1);
}

void ReportViewer::priorPage()
{
    if (!isFirstPage())
        showPage(m_page - 1);
}

void ReportViewer::setZoomPercent(int percent)
{
    // Kept between 1 and 1000 percent; render derives the image size from this value.
    m_zoom = std::clamp(percent, 1, 1000);
    render();
}

int ReportViewer::verticalPosition() const
{
    return verticalScrollBar()->value();
}

void ReportViewer::setVerticalPosition(int pixels)
{
    verticalScrollBar()->setValue(pixels);
}

void ReportViewer::render()
{
    // With no pages, the view shrinks to its gaps and shows only the window colour.
    if (pageCount() == 0) {
        m_view->setPage(QImage());
        return;
    }
    const double ratio = devicePixelRatioF();
    // Device pixels per inch. At 96 logical DPI, 150 percent zoom and ratio 2 this is 288, so a
    // 279.4 mm wide paper gives 279.4 / 25.4 * 288 = 3168 pixels.
    const double dpi = logicalDpiX() * m_zoom / 100.0 * ratio;
    const QSizeF mm = m_report->paperSize();
    QImage img(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    // Stores the same DPI in the image, so its resolution agrees with the pixel size just computed
    // from it.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Format_RGB32 starts uninitialised, so the page is painted onto white.
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // The report counts pages from 0, the viewer from 1. The braces end the painter before the
        // image is handed on.
        m_report->paintPage(p, m_page - 1);
    }
    // Set only after painting, so the painter worked in full device pixels. PageView then shows
    // the image at its logical size.
    img.setDevicePixelRatio(ratio);
    m_view->setPage(img);
}

QStringList ReportViewer::print()
{
    if (pageCount() == 0)
        return {};
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report->jobName);
    printer.setCreator(m_report->pdfCreator);
    // Full page together with the report's margin-free layout, so that paintPage's origin is the
    // paper's corner rather than the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(m_report->pageLayout());
    QPrintDialog dialog(&printer, window());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintCurrentPage
                      | QAbstractPrintDialog::PrintShowPageSize);
    // The range offered is that of the current layout, before the printer's paper is applied.
    dialog.setMinMax(1, pageCount());
    if (Messages::execModal(dialog) != QDialog::Accepted)
        return {};
    // Kept so that a failure before the new layout is finished can restore the paper size that
    // matches the pages still held.
    const QSizeF before = m_report->paperSize();
    QStringList written;
    bool laidOut = false;
    try {
        HourglassCursor wait;
        StateScope state(*this, PrintState::Generating, QStringLiteral("Generating the report"));
        // Laid out again for the printer's paper; the preview follows.
        m_report->setPaperSize(printer.pageLayout().fullRect(QPageLayout::Millimeter).size());
        m_report->generate();
        laidOut = true;
        // Printing to a file: a name ending in .png, .html or .txt gets that
        // kind of file; a PDF gets the author the printer cannot give it.
        const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix == QLatin1String("png") || suffix == QLatin1String("html") || suffix == QLatin1String("htm")
            || suffix == QLatin1String("txt")) {
            // Switches the status from Generating to Saving. The scope still returns it to Idle at
            // the end.
            setState(PrintState::Saving, QStringLiteral("Saving %1").arg(file));
            written = m_report->exportFile(file);
        } else {
            printPages(printer);
            if (!file.isEmpty() && !m_report->pdfAuthor.isEmpty())
                BandReport::addPdfAuthor(file, m_report->pdfAuthor);
            if (!file.isEmpty())
                written << file;
        }
    } catch (...) {
        if (!laidOut)
            m_report->setPaperSize(before); // the pages still are those of the old paper
        // Shows the page again, clamped to whichever layout now stands, and then passes the error
        // on.
        showPage(m_page);
        throw;
    }
    // The page number is kept; if the printer's paper gave fewer pages, showPage clamps it.
    showPage(m_page);
    return written;
}

void ReportViewer::printPages(QPrinter& printer)
{
    const int count = pageCount();
    int from = 1;
    int to = count;
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(1, printer.fromPage());
        // A to-page of 0 means no upper bound. Both ends are cut to the pages there are, so 3 to
        // 99 of 10 pages prints pages 3 to 10.
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = std::min(m_page, count);
    }
    // Nothing to print when the range lies past the last page, for example starting at page 12 of
    // 10.
    if (from > to)
        return;
    // Without the print system's own copies, each copy is printed here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> order;
    // With collation, 2 copies of pages 1 to 3 print 1 2 3 1 2 3; without it they print 1 1 2 2 3
    // 3.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            for (int n = from; n <= to; ++n)
                order.push_back(n);
    } else {
        for (int n = from; n <= to; ++n)
            order.insert(order.end(), copies, n);
    }
    QPainter p;
    // The error reaches print, which restores the view and rethrows.
    if (!p.begin(&printer))
        throw std::runtime_error("The printer could not be started");
    for (size_t i = 0; i < order.size(); ++i) {
        setState(PrintState::Printing, QStringLiteral("Printing page %1 of %2").arg(order[i]).arg(count));
        // begin already opened the first page, so newPage goes only between pages.
        if (i > 0)
            printer.newPage();
        m_report->paintPage(p, order[i] - 1);
    }
    p.end();
}

void ReportViewer::exportPdf(const QString& path)
{
    if (pageCount() == 0)
        return;
    HourglassCursor wait;
    // Shows Saving while the file is written and the page count afterwards, also when writing
    // throws. The pages are written as they are laid out now, without a new generation.
    StateScope state(*this, PrintState::Saving, QStringLiteral("Saving %1").arg(path));
    m_report->exportPdf(path);
}

QStringList ReportViewer::exportPng(const QString& folder, const QString& baseName)
{
    if (pageCount() == 0)
        return {};
    HourglassCursor wait;
    StateScope state(*this, PrintState::Saving, QStringLiteral("Saving the pages in %1").arg(folder));
    return m_report->exportPng(folder, baseName);
}

QStringList ReportViewer::exportFile(const QString& path)
{
    if (pageCount() == 0)
        return {};
    HourglassCursor wait;
    StateScope state(*this, PrintState::Saving, QStringLiteral("Saving %1").arg(path));
    return m_report->exportFile(path);
}
