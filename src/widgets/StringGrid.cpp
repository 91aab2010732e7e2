/*
 * Holds text by row in m_cells and column widths in m_widths, and setColCount and setRowCount keep
 * every row exactly colCount() strings long. cellRect turns (column, row) into viewport pixels,
 * splitting rows into a fixed head, a scrolled body and a fixed footer; painting and tool tips
 * both go through it. Each setter that changes geometry calls updateScrollBars. That sets the
 * vertical bar in whole body rows and the horizontal bar in pixels beyond the fixed columns.
 * Scrolling only repaints, since cellRect reads the bars' current values.
 */
#include "StringGrid.h"

#include <QLinearGradient>
#include <QPainter>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

namespace {
const QColor GridLine(0xC0, 0xC0, 0xC0);
const QColor FixedFrom(0xF4, 0xF7, 0xFC);
const QColor FixedTo(0xD8, 0xE2, 0xF2);
constexpr int TextPadding = 3;
}

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setColCount(5);
    setRowCount(5);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TStringGrid::setColCount(int cols)
{
    // At least one column always remains. New columns start 64 pixels wide, and existing rows are
    // padded or trimmed to the new count.
    cols = qMax(1, cols);
    m_widths.resize(cols, 64);
    for (QStringList& r : m_cells) {
        while (r.size() < cols)
            r << QString();
        while (r.size() > cols)
            r.removeLast();
    }
    updateScrollBars();
}

void TStringGrid::setRowCount(int rows)
{
    // Zero rows is allowed. New rows are copies of an all-empty row of the current width.
    rows = qMax(0, rows);
    QStringList empty;
    for (int c = 0; c < colCount(); ++c)
        empty << QString();
    m_cells.resize(rows, empty);
    updateScrollBars();
}

void TStringGrid::insertRow(int row)
{
    QStringList empty;
    for (int c = 0; c < colCount(); ++c)
        empty << QString();
    // row is clamped, so a negative row inserts at the top and any row past the end appends.
    m_cells.insert(m_cells.begin() + qBound(0, row, rowCount()), empty);
    updateScrollBars();
}

QString TStringGrid::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return QString();
    return m_cells[row][col];
}

void TStringGrid::setCell(int col, int row, const QString& text)
{
    // A row past the end grows the grid rather than being refused. A column out of range is
    // ignored.
    if (row < 0 || col < 0 || col >= colCount())
        return;
    if (row >= rowCount())
        setRowCount(row + 1);
    m_cells[row][col] = text;
    viewport()->update();
}

QStringList TStringGrid::rowTexts(int row) const
{
    return row >= 0 && row < rowCount() ? m_cells[row] : QStringList();
}

void TStringGrid::setColWidth(int col, int pixels)
{
    if (col < 0 || col >= colCount())
        return;
    m_widths[col] = qMax(0, pixels);
    updateScrollBars();
}

void TStringGrid::setDefaultRowHeight(int pixels)
{
    m_rowHeight = qMax(1, pixels);
    updateScrollBars();
}

void TStringGrid::setFixedRows(int rows)
{
    m_fixedRows = qMax(0, rows);
    updateScrollBars();
}

void TStringGrid::setFixedCols(int cols)
{
    m_fixedCols = qMax(0, cols);
    updateScrollBars();
}

void TStringGrid::setFixedFooters(int rows)
{
    m_fixedFooters = qMax(0, rows);
    updateScrollBars();
}

void TStringGrid::setAlignmentProvider(AlignmentProvider provider)
{
    m_alignment = std::move(provider);
    viewport()->update();
}

Qt::Alignment TStringGrid::alignment(int row, int col) const
{
    return m_alignment ? m_alignment(row, col) : Qt::Alignment(Qt::AlignLeft);
}

int TStringGrid::bodyRows() const
{
    // Head rows are capped at the row count, and the result at zero. Example: 10 rows with 1 fixed
    // row and 2 footers leave 7 body rows.
    return qMax(0, rowCount() - qMin(rowCount(), m_fixedRows) - m_fixedFooters);
}

int TStringGrid::footerTop() const
{
    const int headRows = qMin(rowCount(), m_fixedRows);
    const int footRows = qMin(rowCount() - headRows, m_fixedFooters);
    // room is the number of whole body rows that fit between head and footer. Example: viewport
    // 200 high, rows 21, 1 head and 2 foot rows give (200-63)/21 = 6, so footerTop is
    // (1+min(6,7))*21 = 147.
    const int room = qMax(0, (viewport()->height() - (headRows + footRows) * m_rowHeight) / m_rowHeight);
    // When every body row fits, the footer starts right after the last body row instead of at the
    // bottom of the viewport.
    return (headRows + qMin(room, bodyRows())) * m_rowHeight;
}

int TStringGrid::fixedWidth() const
{
    int w = 0;
    for (int c = 0; c < qMin(m_fixedCols, colCount()); ++c)
        w += m_widths[c];
    return w;
}

int TStringGrid::totalWidth() const
{
    int w = 0;
    for (int x : m_widths)
        w += x;
    return w;
}

QSize TStringGrid::sizeHint() const
{
    return QSize(totalWidth() + 2 * frameWidth(), qMin(rowCount(), 5) * m_rowHeight + 2 * frameWidth());
}

void TStringGrid::updateScrollBars()
{
    const int headRows = qMin(rowCount(), m_fixedRows);
    const int footRows = qMin(rowCount() - headRows, m_fixedFooters);
    const int bodyHeight = viewport()->height() - (headRows + footRows) * m_rowHeight;
    // The vertical bar counts body rows, not pixels. With 7 body rows and 6 visible, its range is
    // 0 to 1.
    const int bodyVisible = qMax(0, bodyHeight / m_rowHeight);
    verticalScrollBar()->setRange(0, qMax(0, bodyRows() - bodyVisible));
    verticalScrollBar()->setPageStep(qMax(1, bodyVisible));
    verticalScrollBar()->setSingleStep(1);
    const int scrollWidth = viewport()->width() - fixedWidth();
    // The horizontal range is the width of the scrolling columns beyond what the viewport shows to
    // the right of the fixed ones.
    horizontalScrollBar()->setRange(0, qMax(0, totalWidth() - fixedWidth() - scrollWidth));
    horizontalScrollBar()->setPageStep(qMax(1, scrollWidth));
    horizontalScrollBar()->setSingleStep(20);
    viewport()->update();
}

QRect TStringGrid::cellRect(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return QRect();
    const int headRows = qMin(rowCount(), m_fixedRows);
    const int footRows = qMin(rowCount() - headRows, m_fixedFooters);
    int y;
    if (row < headRows) {
        y = row * m_rowHeight;
    } else if (row >= rowCount() - footRows) {
        // The footer sits right under the last whole row shown, so that no
        // blank strip looks like a hidden row; the scroll bar shows the rest.
        y = footerTop() + (row - (rowCount() - footRows)) * m_rowHeight;
    } else {
        // A body row is placed by its offset from the first visible body row, which is the
        // vertical bar's value.
        y = headRows * m_rowHeight + (row - headRows - verticalScrollBar()->value()) * m_rowHeight;
        const int bodyTop = headRows * m_rowHeight;
        const int bodyBottom = footerTop();
        // Only whole rows are drawn between the header and the footer.
        if (y < bodyTop || y + m_rowHeight > bodyBottom)
            return QRect();
    }
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += m_widths[c];
    // Fixed columns ignore horizontal scrolling. Scrolled columns may get a negative x; painting
    // clips them behind the fixed ones.
    if (col >= m_fixedCols)
        x -= horizontalScrollBar()->value();
    return QRect(x, y, m_widths[col], m_rowHeight);
}

QFont TStringGrid::cellFont(int col, int row) const
{
    QFont f = font();
    // Bold follows the same fixed test that paintCell uses for the shaded background.
    f.setBold(row < m_fixedRows || col < m_fixedCols || row >= rowCount() - m_fixedFooters);
    return f;
}

QRect TStringGrid::textRect(const QRect& cell)
{
    // Leaves 3 pixels of padding on each side, plus one pixel off the right and bottom, so text
    // stays clear of the grid lines drawn on those edges.
    return cell.adjusted(TextPadding, 0, -TextPadding - 1, -1);
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Fixed columns lie over the scrolled ones: they are looked at first.
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < colCount(); ++col) {
            const QRect r = cellRect(col, row);
            if (r.isEmpty() || !r.contains(help->pos()))
                continue;
            const QString& text = m_cells[row][col];
            // The tool tip appears only when the text is wider than its text rectangle, which is
            // exactly when paintCell elides it.
            if (QFontMetrics(cellFont(col, row)).horizontalAdvance(text) > textRect(r).width()) {
                QToolTip::showText(help->globalPos(), text, viewport(), r);
                return true;
            }
            // The first cell under the pointer ends the search either way. A cell whose text fits
            // hides any tool tip that is showing.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
    // Over no cell at all the tool tip is hidden too. The event is ignored but still reported as
    // handled.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void TStringGrid::paintCell(QPainter& p, int col, int row, const QRect& r) const
{
    const bool fixed = row < m_fixedRows || col < m_fixedCols || row >= rowCount() - m_fixedFooters;
    if (fixed) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, FixedFrom);
        g.setColorAt(1, FixedTo);
        p.fillRect(r, g);
    }
    p.setPen(GridLine);
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    const QFont f = cellFont(col, row);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Text));
    // Only the provider's horizontal bits are used. Text is always centred vertically, and no
    // horizontal bits fall back to left.
    const Qt::Alignment h = alignment(row, col) & Qt::AlignHorizontal_Mask;
    const QRect tr = textRect(r);
    p.drawText(tr, int(h ? h : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(f).elidedText(m_cells[row][col], Qt::ElideRight, tr.width()));
}

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int headRows = qMin(rowCount(), m_fixedRows);
    const int footRows = qMin(rowCount() - headRows, m_fixedFooters);
    const int vh = viewport()->height();
    const int fw = fixedWidth();
    // Body rows are clipped to the band between header and footer, while head and foot rows may
    // use the full height.
    auto paintRow = [&](int row, int clipTop, int clipBottom) {
        // Scrolling columns first, then the fixed ones over them.
        p.save();
        p.setClipRect(QRect(fw, clipTop, viewport()->width() - fw, clipBottom - clipTop));
        for (int c = m_fixedCols; c < colCount(); ++c)
            if (const QRect r = cellRect(c, row); !r.isEmpty())
                paintCell(p, c, row, r);
        p.setClipRect(QRect(0, clipTop, fw, clipBottom - clipTop));
        for (int c = 0; c < qMin(m_fixedCols, colCount()); ++c)
            if (const QRect r = cellRect(c, row); !r.isEmpty())
                paintCell(p, c, row, r);
        p.restore();
    };
    const int bodyTop = headRows * m_rowHeight;
    const int bodyBottom = footerTop();
    // Body rows are painted first, then the header and footer rows over them.
    for (int row = headRows; row < rowCount() - footRows; ++row)
        paintRow(row, bodyTop, bodyBottom);
    for (int row = 0; row < headRows; ++row)
        paintRow(row, 0, vh);
    for (int row = rowCount() - footRows; row < rowCount(); ++row)
        paintRow(row, 0, vh);
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes how many rows and how many pixels of columns are visible, so the
    // bars' ranges must be recomputed.
    updateScrollBars();
}

void TStringGrid::scrollContentsBy(int, int)
{
    // dx and dy are not needed, because cellRect reads the scroll bars' values on the next paint.
    viewport()->update();
}
