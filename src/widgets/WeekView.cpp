#include "WeekView.h"

#include "planning/ScheduleShifts.h"
#include "planning/WeekModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int kPad = 3;

} // namespace

void WeekDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStringList lines = index.data(WeekModel::ShiftLinesRole).toStringList();
    if (lines.isEmpty()) {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if (index.data(WeekModel::TotalRowRole).toBool())
            opt.font.setBold(true);
        if (index.column() == 0 && index.data(WeekModel::OverWeeklyLimitRole).toBool()) {
            opt.palette.setColor(QPalette::Text, Qt::red);
            opt.text += QStringLiteral(" (!)");
        }
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    const QVariantList colors = index.data(WeekModel::ShiftColorsRole).toList();
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    const QFontMetrics fm(option.font);
    const int lineH = fm.height() + 2;
    QRect r(option.rect.left() + kPad, option.rect.top() + kPad, option.rect.width() - 2 * kPad, lineH);
    painter->setFont(option.font);
    for (int i = 0; i < lines.size(); ++i) {
        const QColor c = i < colors.size() ? colors[i].value<QColor>() : QColor(Qt::white);
        painter->fillRect(r, c);
        painter->setPen(QColor(0, 0, 0, 60));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->setPen(contrastTextColor(c));
        painter->drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(lines[i], Qt::ElideRight, r.width() - 6));
        r.translate(0, lineH + 1);
    }
    painter->restore();
}

QSize WeekDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStringList lines = index.data(WeekModel::ShiftLinesRole).toStringList();
    if (lines.isEmpty())
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kPad, 2 * kPad);
    const QFontMetrics fm(option.font);
    int w = 0;
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    return QSize(w + 6 + 2 * kPad, int(lines.size()) * (fm.height() + 3) + 2 * kPad);
}

TWeekView::TWeekView(QWidget* parent) : QTableView(parent), m_model(new WeekModel(this))
{
    setModel(m_model);
    setItemDelegate(new WeekDelegate(this));
    // Only the sales cells are editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const QDate day = m_model->dateAt(index);
        if (day.isValid() && !index.data(WeekModel::LabourRowRole).toBool())
            emit dayActivated(day);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &TWeekView::fitToContents);
    const auto dayOfSection = [this](int section) {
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
}

void TWeekView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex at = currentIndex();
    const QDate day = m_model->dateAt(at);
    if (state() != EditingState && day.isValid() && at.data(WeekModel::SalesRowRole).toBool()) {
        if (event->matches(QKeySequence::Paste)) {
            // A column pastes as lines (an empty cell clears its day), a row
            // as cells between tabs.
            QStringList texts = QApplication::clipboard()->text().remove(u'\r').split(u'\n');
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
            m_model->enterSales(day, {QString()});
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TWeekView::fitToContents()
{
    QHeaderView* h = horizontalHeader();
    const int days = m_model->hoursColumn() - 1;
    // A week fits the width, day columns sharing what the names and totals
    // leave; a longer schedule scrolls, each day as wide as its shifts.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool day = c >= 1 && c <= days;
        h->setSectionResizeMode(c, day && days <= 7 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    if (days > 7) {
        for (int c = 1; c <= days; ++c)
            h->setSectionResizeMode(c, QHeaderView::Interactive);
        for (int c = 1; c <= days; ++c)
            setColumnWidth(c, std::max(sizeHintForColumn(c), h->sectionSizeHint(c)));
    }
    resizeRowsToContents();
}
