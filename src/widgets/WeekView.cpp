/*
 * Shows a schedule as a table backed by WeekModel, with employee rows and day columns.
 * WeekDelegate lays out each cell's shift lines as word-wrapped blocks and paints them with marks
 * for time off, unavailability, rule breaks, double booking, open shifts, proposals and locks.
 * TWeekView turns clicks, keys and drags into signals and leaves changes to shifts to whoever
 * handles them; only sales are entered into the model directly. shiftAt hit-tests through the same
 * WeekDelegate::blocks layout the delegate paints with, so clicks land on the block that is drawn
 * there. A footer holding a notice and a legend sits in the bottom viewport margin, which
 * updateGeometries sizes and placeFooter fills.
 */
#include "WeekView.h"

#include "LockMark.h"

#include "planning/ScheduleShifts.h"
#include "planning/ShiftClipboard.h"
#include "planning/WeekModel.h"
#include "PositionList.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kPad = 3;
constexpr int kBlockGap = 2;
constexpr int kTextInset = 6; // room for a rule break's stripe

// The marks' colours: the cells and the legend draw them from here.
const QColor kApprovedOffBack(0xF6, 0xD2, 0xCF);
const QColor kApprovedOffHatch(0xC8, 0x5A, 0x50);
const QColor kRequestedOffBack(0xFF, 0xF3, 0xCF);
const QColor kRequestedOffEdge(0xD9, 0x8C, 0x00);
const QColor kUnavailableHatch(0x9A, 0x9A, 0x9A);
const QColor kRuleBreak(0xC0, 0x00, 0x00);
const QColor kOffText(0x80, 0x80, 0x80);
const QColor kSampleShift(0xBF, 0xDF, 0xFF);

// Used both to measure blocks in blocks() and to draw their text, so measured heights match the
// drawn text.
constexpr int kWrap = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

void paintDayMarks(QPainter& p, const QRect& r, int marks)
{
    // Approved time off takes precedence over requested. Unavailability is then hatched in the
    // other direction on top of either.
    if (marks & WeekModel::ApprovedOffMark) {
        p.fillRect(r, kApprovedOffBack);
        p.fillRect(r, QBrush(kApprovedOffHatch, Qt::BDiagPattern));
    } else if (marks & WeekModel::RequestedOffMark) {
        p.fillRect(r, kRequestedOffBack);
        p.setPen(QPen(kRequestedOffEdge, 1, Qt::DashLine));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    if (marks & WeekModel::UnavailableMark)
        p.fillRect(r, QBrush(kUnavailableHatch, Qt::FDiagPattern));
}

void paintBlock(QPainter& p, const QRect& r, const QColor& color, const QString& text, int marks, const QFont& font)
{
    // An open shift returns early, so double-booked, rule-break and lock marks are never drawn on
    // it.
    if (marks & WeekModel::OpenShiftMark) {
        // Nobody on it: outlined and hatched in its colour, a proposal dashed.
        QColor hatch = color;
        hatch.setAlpha(110);
        p.fillRect(r, Qt::white);
        p.fillRect(r, QBrush(hatch, Qt::BDiagPattern));
        p.setPen(QPen(color.darker(130), 1, marks & WeekModel::ProposalMark ? Qt::DashLine : Qt::SolidLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(kTextInset, 1, -3, -1), kWrap, text);
        return;
    }
    p.fillRect(r, color);
    p.setPen(QColor(0, 0, 0, 60));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (marks & WeekModel::DoubleBookedMark) {
        p.setPen(QPen(kRuleBreak, 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    if (marks & WeekModel::RuleBreakMark)
        p.fillRect(QRect(r.left(), r.top(), 4, r.height()), kRuleBreak);
    p.setFont(font);
    p.setPen(contrastTextColor(color));
    p.drawText(r.adjusted(kTextInset, 1, -3, -1), kWrap, text);
    if (marks & WeekModel::LockedMark)
        LockMark::paint(p, QRectF(r), 10);
}

// What an empty day of an employee says.
QString offText(int marks)
{
    if (marks & WeekModel::ApprovedOffMark)
        return QStringLiteral("time off");
    if (marks & WeekModel::RequestedOffMark)
        return QStringLiteral("off requested");
    return QStringLiteral("off");
}

} // namespace

QList<QRect> WeekDelegate::blocks(const QFont& font, const QRect& rect, const QModelIndex& index)
{
    const QStringList lines = index.data(WeekModel::CompactLinesRole).toStringList();
    const QFontMetrics fm(font);
    // The width is kept at 20 or more, so a very narrow column still gives the text room to wrap.
    const int width = std::max(rect.width() - 2 * kPad, 20);
    QList<QRect> out;
    int top = rect.top() + kPad;
    for (const QString& l : lines) {
        // Wrapped inside the column rather than cut off.
        const int h = fm.boundingRect(QRect(0, 0, width - kTextInset - 3, 10000), kWrap, l).height() + 2;
        out << QRect(rect.left() + kPad, top, width, h);
        top += h + kBlockGap;
    }
    return out;
}

void WeekDelegate::paintSwatch(QPainter& p, const QRect& r, Swatch s)
{
    // The painter's pen and font are changed below, so they are saved and restored around the
    // swatch.
    p.save();
    p.fillRect(r, Qt::white);
    switch (s) {
    case Swatch::Shift:
        paintBlock(p, r, kSampleShift, QString(), 0, p.font());
        break;
    case Swatch::Off:
        p.setPen(kOffText);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("off"));
        break;
    case Swatch::ApprovedOff:
        paintDayMarks(p, r, WeekModel::ApprovedOffMark);
        break;
    case Swatch::RequestedOff:
        paintDayMarks(p, r, WeekModel::RequestedOffMark);
        break;
    case Swatch::Unavailable:
        paintDayMarks(p, r, WeekModel::UnavailableMark);
        break;
    case Swatch::RuleBreak:
        paintBlock(p, r, kSampleShift, QString(), WeekModel::RuleBreakMark, p.font());
        break;
    case Swatch::DoubleBooked:
        paintBlock(p, r, kSampleShift, QString(), WeekModel::DoubleBookedMark, p.font());
        break;
    case Swatch::OpenShift:
        // Open shifts use a darker sample, because only their outline and hatch carry the colour.
        paintBlock(p, r, kSampleShift.darker(150), QString(), WeekModel::OpenShiftMark, p.font());
        break;
    case Swatch::Proposal:
        paintBlock(p, r, kSampleShift.darker(150), QString(), WeekModel::OpenShiftMark | WeekModel::ProposalMark, p.font());
        break;
    case Swatch::Locked:
        paintBlock(p, r, kSampleShift, QString(), WeekModel::LockedMark, p.font());
        break;
    }
    // A faint frame keeps pale swatches visible against the legend's background.
    p.setPen(QColor(0, 0, 0, 40));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void WeekDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStringList lines = index.data(WeekModel::CompactLinesRole).toStringList();
    const bool off = index.data(WeekModel::OffRole).toBool();
    // Cells without shift lines that are not off days (names, totals, sales, hours) go through the
    // standard delegate, in bold on the totals and heads rows.
    if (lines.isEmpty() && !off) {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if (index.data(WeekModel::TotalRowRole).toBool() || index.data(WeekModel::HeadsRowRole).toBool())
            opt.font.setBold(true);
        // Over the weekly limit is shown only in column 0, in red text with " (!)" added.
        if (index.column() == 0 && index.data(WeekModel::OverWeeklyLimitRole).toBool()) {
            opt.palette.setColor(QPalette::Text, Qt::red);
            opt.text += QStringLiteral(" (!)");
        }
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    painter->save();
    const int marks = index.data(WeekModel::CellMarksRole).toInt();
    paintDayMarks(*painter, option.rect, marks);
    // Selection is a translucent tint over the marks, so the marks stay visible.
    if (option.state & QStyle::State_Selected) {
        QColor h = option.palette.highlight().color();
        h.setAlpha(90);
        painter->fillRect(option.rect, h);
    }
    if (off) {
        painter->setPen(kOffText);
        QFont f = option.font;
        f.setItalic(true);
        painter->setFont(f);
        painter->drawText(option.rect.adjusted(kPad + 3, kPad, -kPad, -kPad), kWrap, offText(marks));
    }
    const QVariantList colors = index.data(WeekModel::ShiftColorsRole).toList();
    const QVariantList shiftMarks = index.data(WeekModel::ShiftMarksRole).toList();
    const QList<QRect> rects = blocks(option.font, option.rect, index);
    // The count of blocks is bounded by both lines and rects. A missing colour falls back to
    // white, and a missing mark to 0 through value(i).
    for (int i = 0; i < lines.size() && i < rects.size(); ++i)
        paintBlock(*painter, rects[i], i < colors.size() ? colors[i].value<QColor>() : QColor(Qt::white), lines[i],
                   shiftMarks.value(i).toInt(), option.font);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.highlight().color(), 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QSize WeekDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStringList lines = index.data(WeekModel::CompactLinesRole).toStringList();
    const QFontMetrics fm(option.font);
    // An empty cell gets the base size plus padding. An off day is widened to fit its off text.
    if (lines.isEmpty()) {
        const QSize base = QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kPad, 2 * kPad);
        return index.data(WeekModel::OffRole).toBool() ? base.expandedTo(QSize(fm.horizontalAdvance(offText(
                                                                                     index.data(WeekModel::CellMarksRole).toInt()))
                                                                                     + 2 * kPad + 6,
                                                                                 fm.height() + 2 * kPad))
                                                       : base;
    }
    int natural = 0;
    for (const QString& l : lines)
        natural = std::max(natural, fm.horizontalAdvance(l));
    // The natural width is the widest line unwrapped, plus the text inset, right margin and
    // padding on both sides.
    natural += kTextInset + 3 + 2 * kPad;
    // The column's width when the view gives it (rows grow to wrapped text).
    const QRect within(0, 0, option.rect.width() > 0 ? option.rect.width() : natural, 0);
    const QList<QRect> rects = blocks(option.font, within, index);
    // lines is non-empty here, so back() exists. The height runs to the last block's bottom plus
    // padding.
    return QSize(natural, rects.back().bottom() + 1 + kPad);
}

TWeekView::TWeekView(QWidget* parent) : QTableView(parent), m_model(new WeekModel(this))
{
    setModel(m_model);
    setItemDelegate(new WeekDelegate(this));
    // Only the sales cells are editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    setMouseTracking(true);
    // A position from the positions list may be dropped on the open row.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on an employee's off day asks for a new shift there. An empty day on the
        // open row asks for an open shift. Any other dated cell opens the day, except on the
        // labour row.
        if (isEmployeeDay(index) && index.data(WeekModel::OffRole).toBool()) {
            emit newShiftAsked(m_model->serverAt(index.row()), m_model->dateAt(index));
            return;
        }
        const QDate day = m_model->dateAt(index);
        if (day.isValid() && index.data(WeekModel::OpenRowRole).toBool()
            && index.data(WeekModel::ShiftLinesRole).toStringList().isEmpty())
            emit openCellActivated(day);
        else if (day.isValid() && !index.data(WeekModel::LabourRowRole).toBool())
            emit dayActivated(day);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &TWeekView::fitToContents);
    const auto dayOfSection = [this](int section) {
        // A header section's day is read from row 0 of that column.
        return m_model->dateAt(m_model->index(0, section));
    };
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this, dayOfSection](int section) {
        if (const QDate day = dayOfSection(section); day.isValid())
            emit dayNoteRequested(day);
    });
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this, dayOfSection](const QPoint& at) {
        const QDate day = dayOfSection(horizontalHeader()->logicalIndexAt(at));
        if (!day.isValid())
            return;
        QMenu menu(this);
        QAction* edit = menu.addAction(QStringLiteral("Day Note..."));
        if (menu.exec(horizontalHeader()->mapToGlobal(at)) == edit)
            emit dayNoteRequested(day);
    });
    // Edited data can change the wrapped text heights, so the rows are refitted.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { resizeRowsToContents(); });
    // Stretched day columns change width with the window: the rows follow.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // m_fitQueued folds the many sectionResized signals of one resize into a single queued
        // resizeRowsToContents, which runs once the header has finished resizing.
        if (m_fitQueued)
            return;
        m_fitQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fitQueued = false;
                resizeRowsToContents();
            },
            Qt::QueuedConnection);
    });

    // The footer is a child of the view, not of the viewport, and updateGeometries places it in
    // the bottom viewport margin.
    m_footer = new QWidget(this);
    m_footer->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(m_footer);
    box->setContentsMargins(6, 4, 6, 4);
    box->setSpacing(4);
    m_notice = new QLabel(m_footer);
    m_notice->setObjectName(QStringLiteral("lblWeekNotice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: #FFF6D5; border: 1px solid #E0C060; padding: 3px; }"));
    m_notice->hide();
    box->addWidget(m_notice);
    m_legend = new QWidget(m_footer);
    m_legend->setObjectName(QStringLiteral("WeekLegend"));
    auto* grid = new QGridLayout(m_legend);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    using S = WeekDelegate::Swatch;
    // Entries without a swatch get only their text.
    const struct {
        std::optional<S> swatch;
        const char* text;
    } keys[] = {
        {S::Shift, "Shift: its position's colour"},
        {S::Off, "No shift that day"},
        {S::ApprovedOff, "Approved time off"},
        {S::RequestedOff, "Requested time off"},
        {S::Unavailable, "Unavailable part of the day"},
        {S::RuleBreak, "Breaks a rule: unavailable, time off, rest, days in a row, limits"},
        {S::DoubleBooked, "Double booked"},
        {S::OpenShift, "Open shift: nobody on it yet"},
        {S::Proposal, "Open shift with a proposed employee"},
        {S::Locked, "Locked: a re-plan leaves it as it is"},
        {std::nullopt, "Red name (!): over the weekly limit"},
        {std::nullopt, "Hover a cell for the reasons"},
    };
    int n = 0;
    for (const auto& k : keys) {
        // Each grid row holds three entries, each taking a swatch column and a text column. Entry
        // 4 lands in row 1, columns 2 and 3.
        const int row = n / 3;
        const int col = (n % 3) * 2;
        ++n;
        if (k.swatch) {
            QPixmap pm(30, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            WeekDelegate::paintSwatch(p, pm.rect(), *k.swatch);
            auto* sw = new QLabel(m_legend);
            sw->setPixmap(pm);
            grid->addWidget(sw, row, col);
        }
        grid->addWidget(new QLabel(QString::fromUtf8(k.text), m_legend), row, col + 1);
    }
    // Column 5, the last text column, takes the spare width, so the legend packs to the left.
    grid->setColumnStretch(5, 1);
    box->addWidget(m_legend);
    // Now that m_footer exists, the margin can be reserved for it.
    updateGeometries();
}

bool TWeekView::isEmployeeDay(const QModelIndex& index) const
{
    // An employee day is a row with a nonzero server in a column that has a date.
    return index.isValid() && m_model->serverAt(index.row()) != 0 && m_model->dateAt(index).isValid();
}

qint64 TWeekView::shiftAt(const QModelIndex& index, const QPoint& pos) const
{
    if (!isEmployeeDay(index))
        return 0;
    // Recomputes the delegate's block layout from the view's font and the cell's visual rect; pos
    // is in viewport coordinates.
    const QList<QRect> rects = WeekDelegate::blocks(font(), visualRect(index), index);
    const QVariantList ids = index.data(WeekModel::ShiftIdsRole).toList();
    for (int i = 0; i < rects.size() && i < ids.size(); ++i)
        if (rects[i].contains(pos))
            return ids[i].toLongLong();
    return 0;
}

qint64 TWeekView::chosenShift() const
{
    // m_chosen is used only while the current cell still holds it. Otherwise the first shift is
    // used, or 0 for an empty cell.
    const QVariantList ids = currentIndex().data(WeekModel::ShiftIdsRole).toList();
    for (const QVariant& id : ids)
        if (id.toLongLong() == m_chosen)
            return m_chosen;
    return ids.isEmpty() ? 0 : ids.first().toLongLong();
}

void TWeekView::setNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
    updateGeometries();
}

QString TWeekView::notice() const
{
    return m_notice->isVisible() ? m_notice->text() : QString();
}

void TWeekView::copyCell()
{
    const QModelIndex at = currentIndex();
    const QVariantList ids = at.data(WeekModel::ShiftIdsRole).toList();
    if (ids.isEmpty())
        return;
    // Each shift is written twice: as a record for the application's shift clipboard and as a
    // tab-separated line for the system clipboard. An id with no matching shift in the overview is
    // skipped.
    QList<ShiftStore::Shift> rows;
    QStringList lines;
    for (const QVariant& id : ids)
        for (const ShiftRecord& s : m_model->overview().shifts())
            if (s.shiftId == id.toLongLong()) {
                ShiftStore::Shift r;
                r.id = int(s.shiftId);
                r.schedulerId = m_model->overview().schedule().scheduleId;
                r.serverId = s.serverId;
                r.positionId = s.positionId;
                r.date = s.date;
                r.times = {s.start, s.end};
                r.closing = FbValue(s.closing ? 1 : 0);
                r.rate = s.hasRate ? FbValue(s.rate.formatPlain()) : FbValue();
                r.hours = s.hasHours ? FbValue(s.hours.formatPlain()) : FbValue();
                rows << r;
                lines << s.employeeName() + u'\t' + WeekOverview::dayTitle(s.date) + u'\t' + WeekOverview::shiftLine(s);
            }
    const QString text = lines.join(u'\n') + u'\n';
    Planning::ShiftClipboard::shared().set(rows, text);
    QApplication::clipboard()->setText(text);
}

void TWeekView::pasteIntoCell()
{
    const QModelIndex at = currentIndex();
    // Pasting only asks. The handler of pasteAsked reads the shift clipboard and makes the shifts.
    if (isEmployeeDay(at) && !Planning::ShiftClipboard::shared().isEmpty())
        emit pasteAsked(m_model->serverAt(at.row()), m_model->dateAt(at));
}

void TWeekView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex at = currentIndex();
    const QDate day = m_model->dateAt(at);
    // Escape cancels a shift drag before any other key handling.
    if (m_dragging && event->key() == Qt::Key_Escape) {
        endDrag();
        event->accept();
        return;
    }
    // While no editor is open, a sales cell takes paste and delete itself.
    if (state() != EditingState && day.isValid() && at.data(WeekModel::SalesRowRole).toBool()) {
        if (event->matches(QKeySequence::Paste)) {
            // A column pastes as lines (an empty cell clears its day), a row
            // as cells between tabs.
            QStringList texts = QApplication::clipboard()->text().remove(u'\r').split(u'\n');
            // Trailing blank lines are dropped. "5\t6\t7" is one line and splits into three cells.
            // "10\t11\n12\t13" gives "10" and "12", the first field of each line.
            while (!texts.isEmpty() && texts.last().trimmed().isEmpty())
                texts.removeLast();
            if (texts.size() == 1)
                texts = texts.first().split(u'\t');
            else
                for (QString& t : texts)
                    t = t.section(u'\t', 0, 0);
            if (!texts.isEmpty())
                m_model->enterSales(day, texts);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            // Delete or Backspace passes a single empty text, which clears that day's sales.
            m_model->enterSales(day, {QString()});
            event->accept();
            return;
        }
    }
    if (state() != EditingState && isEmployeeDay(at)) {
        const qint64 shift = chosenShift();
        if (event->matches(QKeySequence::Copy)) {
            copyCell();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            pasteIntoCell();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && shift != 0) {
            emit deleteShiftAsked(shift);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter edits the chosen shift, or asks for a new one on an empty day.
            if (shift != 0)
                emit editShiftAsked(shift);
            else
                emit newShiftAsked(m_model->serverAt(at.row()), day);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TWeekView::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first so the current index moves before the shift lookup. Each press
    // also clears any earlier pressed shift.
    QTableView::mousePressEvent(event);
    m_pressedShift = 0;
    if (event->button() != Qt::LeftButton)
        return;
    const qint64 shift = shiftAt(indexAt(event->position().toPoint()), event->position().toPoint());
    if (shift != 0) {
        // Remembering the clicked block makes keyboard actions apply to it rather than to the
        // cell's first shift.
        m_chosen = shift;
        m_pressedShift = shift;
        m_pressAt = event->position().toPoint();
    }
}

void TWeekView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressedShift != 0 && (event->buttons() & Qt::LeftButton)) {
        // A drag starts only once the pointer has moved at least the platform's drag distance,
        // measured as Manhattan length.
        if (!m_dragging && (pos - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            viewport()->setCursor(Qt::ClosedHandCursor);
        }
        if (m_dragging) {
            const QModelIndex over = indexAt(pos);
            // Only employee days are drop targets. Moving over anything else clears the highlight.
            const QModelIndex drop = isEmployeeDay(over) ? over : QModelIndex();
            if (drop != m_dropOn) {
                m_dropOn = drop;
                viewport()->update();
            }
            event->accept();
            return;
        }
    }
    // Without a press, the cursor shows an open hand over blocks that can be dragged.
    if (m_pressedShift == 0)
        viewport()->setCursor(shiftAt(indexAt(pos), pos) != 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
    QTableView::mouseMoveEvent(event);
}

void TWeekView::mouseReleaseEvent(QMouseEvent* event)
{
    // Without a drag this was a plain click, and the base class handles it.
    if (!m_dragging) {
        m_pressedShift = 0;
        QTableView::mouseReleaseEvent(event);
        return;
    }
    // The drag state is copied out before endDrag clears it.
    const qint64 shift = m_pressedShift;
    const QModelIndex drop = m_dropOn;
    const QModelIndex from = indexAt(m_pressAt);
    endDrag();
    event->accept();
    // Dropped where it was, or off the employees' days: nothing to do.
    if (!drop.isValid() || drop == from)
        return;
    // The current index moves to the drop cell, so the selection follows the moved shift.
    setCurrentIndex(drop);
    emit moveShiftAsked(shift, m_model->serverAt(drop.row()), m_model->dateAt(drop));
}

void TWeekView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click cancels any pending drag so that its second press cannot start one.
    endDrag();
    QTableView::mouseDoubleClickEvent(event);
}

void TWeekView::endDrag()
{
    m_dragging = false;
    m_pressedShift = 0;
    m_dropOn = QModelIndex();
    viewport()->unsetCursor();
    viewport()->update();
}

QModelIndex TWeekView::openDayAt(const QPoint& pos) const
{
    const QModelIndex over = indexAt(pos);
    // Only a cell on the open row that has a date can take a position.
    return over.data(WeekModel::OpenRowRole).toBool() && m_model->dateAt(over).isValid() ? over : QModelIndex();
}

void TWeekView::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is handled like moving, so the drop can be accepted from the first event.
    dragMoveEvent(event);
}

void TWeekView::dragMoveEvent(QDragMoveEvent* event)
{
    // Only drags carrying a position are considered here. Shifts moved inside the grid go through
    // the mouse handlers, not drag and drop.
    const QModelIndex drop = TPositionList::positionIn(event->mimeData()) ? openDayAt(event->position().toPoint())
                                                                          : QModelIndex();
    if (drop != m_dropOn) {
        m_dropOn = drop;
        viewport()->update();
    }
    if (drop.isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TWeekView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropOn = QModelIndex();
    viewport()->update();
    QTableView::dragLeaveEvent(event);
}

void TWeekView::dropEvent(QDropEvent* event)
{
    const std::optional<int> position = TPositionList::positionIn(event->mimeData());
    // The target is worked out again at the drop instead of relying on m_dropOn.
    const QModelIndex drop = position ? openDayAt(event->position().toPoint()) : QModelIndex();
    m_dropOn = QModelIndex();
    viewport()->update();
    if (!drop.isValid()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit positionDropped(*position, m_model->dateAt(drop));
}

void TWeekView::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the dashed highlight lies over the cells.
    QTableView::paintEvent(event);
    // A shift dragged inside the grid, or a position dragged in from outside.
    if (!m_dropOn.isValid())
        return;
    QPainter p(viewport());
    p.setPen(QPen(palette().highlight().color(), 3, Qt::DashLine));
    p.drawRect(visualRect(m_dropOn).adjusted(1, 1, -2, -2));
}

void TWeekView::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_footer) // still being made
        return;
    const QMargins m = viewportMargins();
    // When the layout supports height for width (the notice word-wraps), the footer's height is
    // taken at the view's width; otherwise from its size hint.
    const int h = m_footer->layout()->hasHeightForWidth() ? m_footer->layout()->totalHeightForWidth(width())
                                                           : m_footer->sizeHint().height();
    // Margins are set only when the height differs, so an unchanged footer leaves them alone.
    if (m.bottom() != h)
        setViewportMargins(m.left(), m.top(), m.right(), h);
    placeFooter();
}

void TWeekView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateGeometries();
}

void TWeekView::placeFooter()
{
    const QRect vp = viewport()->geometry();
    const int h = viewportMargins().bottom();
    // Directly below the viewport, spanning its width plus the left and right margins.
    m_footer->setGeometry(vp.left() - viewportMargins().left(), vp.bottom() + 1,
                          vp.width() + viewportMargins().left() + viewportMargins().right(), h);
}

void TWeekView::fitToContents()
{
    QHeaderView* h = horizontalHeader();
    // Day columns run from 1 to hoursColumn-1, with column 0 before them. Example: hoursColumn 8
    // gives 7 days, which stretch to fill the width.
    const int days = m_model->hoursColumn() - 1;
    // A week fits the width, day columns sharing what the names and totals
    // leave; a longer schedule scrolls, each day as wide as its shifts.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool day = c >= 1 && c <= days;
        h->setSectionResizeMode(c, day && days <= 7 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    if (days > 7) {
        // Past a week, the day columns become interactive and each starts at the larger of its
        // content width and its header hint.
        for (int c = 1; c <= days; ++c)
            h->setSectionResizeMode(c, QHeaderView::Interactive);
        for (int c = 1; c <= days; ++c)
            setColumnWidth(c, std::max(sizeHintForColumn(c), h->sectionSizeHint(c)));
    }
    // Rows are fitted after the widths, because wrapped heights depend on column width.
    resizeRowsToContents();
}
