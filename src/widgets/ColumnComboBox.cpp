/*
 * Shows two text columns per row. One two-column QStandardItemModel feeds both the QTableView used
 * as the drop-down list and the closed box, which paintEvent draws column by column. Column 0 of
 * each row holds an integer tag under Qt::UserRole. Optional per-column fonts and colours are
 * applied to existing items when set and to every row added afterwards. Column widths are measured
 * from the current text whenever needed, so the size hint and the popup follow the content, and
 * userChanged fires only for choices the user makes.
 */
#include "ColumnComboBox.h"

#include "uikit/DropDownBelow.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableView>

namespace {
// Added on both sides of a column's text in columnWidth.
constexpr int CellPadding = 6;
}

TColumnComboBox::TColumnComboBox(QWidget* parent)
    : QComboBox(parent), m_model(new QStandardItemModel(0, ColumnCount, this)), m_view(new QTableView(this))
{
    setModel(m_model);
    m_view->setShowGrid(true);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setWordWrap(false);
    setView(m_view);
    // Column 0 supplies the text QComboBox uses as its current text.
    setModelColumn(0);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    dropDownBelow(this);
    // activated fires only for choices the user makes, so setCurrentIndex from code does not send
    // userChanged.
    connect(this, &QComboBox::activated, this, [this](int index) { emit userChanged(index); });
}

void TColumnComboBox::clear()
{
    m_model->removeRows(0, m_model->rowCount());
    // Leaves nothing chosen, and updateGeometry lets the size follow the shorter content.
    setCurrentIndex(-1);
    updateGeometry();
}

void TColumnComboBox::addRow(const QString& col0, const QString& col1, int tag)
{
    QList<QStandardItem*> row;
    const QString texts[ColumnCount] = {col0, col1};
    for (int c = 0; c < ColumnCount; ++c) {
        auto* item = new QStandardItem(texts[c]);
        item->setEditable(false);
        if (m_fonts[c])
            item->setFont(*m_fonts[c]);
        if (m_colors[c])
            item->setForeground(*m_colors[c]);
        row << item;
    }
    // The tag is stored only on column 0, which is where tag() reads it.
    row[0]->setData(tag, Qt::UserRole);
    const bool wasNone = currentIndex() < 0;
    m_model->appendRow(row);
    // QComboBox chooses the first row of an empty list by itself; a filled
    // list starts with nothing chosen until code or the user chooses.
    if (wasNone && currentIndex() >= 0) {
        // Blocked so that undoing the automatic choice sends no change signal.
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
    }
    updateGeometry();
}

QString TColumnComboBox::text(int row, int col) const
{
    const QStandardItem* item = m_model->item(row, col);
    // A row or column out of range gives an empty string.
    return item ? item->text() : QString();
}

QString TColumnComboBox::currentColumnText(int col) const
{
    return currentIndex() < 0 ? QString() : text(currentIndex(), col);
}

int TColumnComboBox::tag(int row) const
{
    const QStandardItem* item = m_model->item(row, 0);
    // A missing row gives 0, the same value currentTag gives when nothing is chosen.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int TColumnComboBox::currentTag() const
{
    return currentIndex() < 0 ? 0 : tag(currentIndex());
}

int TColumnComboBox::findColumnText(int col, const QString& text) const
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (this->text(r, col) == text)
            return r;
    return -1;
}

void TColumnComboBox::setColumnFont(int col, const QFont& font)
{
    // Stored for rows added later and applied to existing ones; the size changes because width
    // depends on the font.
    m_fonts[col] = font;
    for (int r = 0; r < m_model->rowCount(); ++r)
        m_model->item(r, col)->setFont(font);
    updateGeometry();
    update();
}

void TColumnComboBox::setColumnColor(int col, const QColor& color)
{
    m_colors[col] = color;
    for (int r = 0; r < m_model->rowCount(); ++r)
        m_model->item(r, col)->setForeground(color);
    // A colour does not change the size, so a repaint is enough.
    update();
}

QFont TColumnComboBox::columnFont(int col) const
{
    // An unset column falls back to the widget's own font.
    return m_fonts[col].value_or(font());
}

QColor TColumnComboBox::columnColor(int col) const
{
    return m_colors[col].value_or(palette().color(QPalette::Text));
}

void TColumnComboBox::setDropWidth(int pixels)
{
    m_dropWidth = pixels;
}

int TColumnComboBox::columnWidth(int col) const
{
    const QFontMetrics fm(columnFont(col));
    // A column is never narrower than the word "Wednesday" in its font. If that word is 70 pixels
    // and the longest text is 50, the width is 70 + 12 = 82.
    int w = fm.horizontalAdvance(QStringLiteral("Wednesday"));
    for (int r = 0; r < m_model->rowCount(); ++r)
        w = qMax(w, fm.horizontalAdvance(text(r, col)));
    return w + 2 * CellPadding;
}

QSize TColumnComboBox::sizeHint() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The content is both column widths side by side and one line high; the style adds the frame
    // and the arrow.
    const QSize content(columnWidth(0) + columnWidth(1), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, this);
}

QSize TColumnComboBox::minimumSizeHint() const
{
    // The box cannot shrink below its content.
    return sizeHint();
}

void TColumnComboBox::showPopup()
{
    const int c0 = columnWidth(0);
    const int c1 = columnWidth(1);
    m_view->setColumnWidth(0, c0);
    m_view->setColumnWidth(1, c1);
    // The frame width counts twice, once for each side. A scroll bar's width is added only when
    // there are more rows than maxVisibleItems.
    const int columns = c0 + c1 + 2 * m_view->frameWidth();
    const int scroll = m_model->rowCount() > maxVisibleItems() ? m_view->verticalScrollBar()->sizeHint().width() : 0;
    // The list is at least as wide as the drop width, the box itself, and its columns.
    m_view->setMinimumWidth(qMax(qMax(m_dropWidth, width()), columns + scroll));
    // Any extra width goes to the last column.
    m_view->horizontalHeader()->setStretchLastSection(true);
    QComboBox::showPopup();
}

void TColumnComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Clearing text and icon makes the style draw only the frame and the arrow; the columns are
    // drawn below.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    r.adjust(2, 0, 0, 0);
    // Each column starts columnWidth of the one before it further right, the same widths the popup
    // uses, so both line up. The text is elided to the room left, and drawing stops once none is
    // left.
    for (int c = 0; c < ColumnCount && r.width() > 0; ++c) {
        const QFont f = columnFont(c);
        p.setFont(f);
        p.setPen(isEnabled() ? columnColor(c) : palette().color(QPalette::Disabled, QPalette::Text));
        const QString t = QFontMetrics(f).elidedText(currentColumnText(c), Qt::ElideRight, r.width());
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, t);
        r.setLeft(r.left() + columnWidth(c));
    }
}
