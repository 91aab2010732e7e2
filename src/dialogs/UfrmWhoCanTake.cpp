/*
 * Lists who could take one shift and returns the one clicked. Fill asks Planning::whoCanTake for
 * offers on m_shift under the stored limits, in the order of the checked radio button, and
 * rebuilds the tree from them. It runs once at construction and again whenever the order or the
 * position changes. A click or activation on an enabled line goes to lvOffersClick, which finds
 * the offer by its ServerID in m_offers, keeps it in Chosen and accepts. The position chooser
 * exists only when positions were passed, and its choice overwrites m_shift.positionId.
 */
#include "UfrmWhoCanTake.h"

#include "uikit/ProgramErrors.h"
#include "planning/Preferences.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// In the order of the header labels set in the constructor; the values index both the columns and
// each line's data.
enum Column { NameColumn, HoursColumn, CostColumn, AgainstColumn };

} // namespace

TfrmWhoCanTake::TfrmWhoCanTake(const Planning::OpenShift& shift, const QString& what, QWidget* parent)
    : TfrmWhoCanTake(shift, what, {}, parent)
{
}

TfrmWhoCanTake::TfrmWhoCanTake(const Planning::OpenShift& shift, const QString& what,
                               const QList<std::pair<int, QString>>& positions, QWidget* parent)
    : QDialog(parent), m_shift(shift)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Who Can Take This Shift"));
    resize(620, 360);
    auto* layout = new QVBoxLayout(this);
    lblShift = new QLabel(what, this);
    lblShift->setWordWrap(true);
    layout->addWidget(lblShift);

    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(QStringLiteral("Order:"), this));
    rbFewestHours = new QRadioButton(QStringLiteral("Fewest hours this week"), this);
    rbLowestCost = new QRadioButton(QStringLiteral("Lowest cost"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(rbFewestHours);
    group->addButton(rbLowestCost);
    rbFewestHours->setChecked(true);
    orderRow->addWidget(rbFewestHours);
    orderRow->addWidget(rbLowestCost);
    orderRow->addStretch();
    if (!positions.isEmpty()) {
        cboPosition = new QComboBox(this);
        for (const auto& [id, name] : positions)
            cboPosition->addItem(name, id);
        // findData gives -1 when the shift's own position is not among those passed; std::max then
        // falls back to the first entry.
        cboPosition->setCurrentIndex(std::max(0, cboPosition->findData(shift.positionId)));
        auto* label = new QLabel(QStringLiteral("&Position:"), this);
        label->setBuddy(cboPosition);
        orderRow->addWidget(label);
        orderRow->addWidget(cboPosition);
    }
    layout->addLayout(orderRow);

    lvOffers = new QTreeWidget(this);
    lvOffers->setRootIsDecorated(false);
    lvOffers->setUniformRowHeights(true);
    lvOffers->setHeaderLabels({QStringLiteral("Employee"), QStringLiteral("Hours this week"), QStringLiteral("Cost"),
                               QStringLiteral("Against")});
    lvOffers->header()->setStretchLastSection(true);
    lvOffers->setColumnWidth(NameColumn, 160);
    lvOffers->setColumnWidth(HoursColumn, 100);
    lvOffers->setColumnWidth(CostColumn, 70);
    layout->addWidget(lvOffers);
    auto* hint = new QLabel(QStringLiteral("Click an employee to give them the shift."), this);
    layout->addWidget(hint);

    // The position box reacts to activated, which fires only on a user's choice, so setting its
    // index above causes no refill before Fill runs below.
    connect(group, &QButtonGroup::buttonClicked, this, ProgramErrors::guarded([this] { Fill(); }));
    if (cboPosition)
        connect(cboPosition, &QComboBox::activated, this, ProgramErrors::guarded([this] { Fill(); }));
    connect(lvOffers, &QTreeWidget::itemClicked, this,
            ProgramErrors::guarded([this](QTreeWidgetItem* line, int) { lvOffersClick(line); }));
    connect(lvOffers, &QTreeWidget::itemActivated, this,
            ProgramErrors::guarded([this](QTreeWidgetItem* line, int) { lvOffersClick(line); }));
    Fill();
}

void TfrmWhoCanTake::Fill()
{
    // Writes into m_shift itself, so shift() afterwards reports the position the list was made
    // for.
    if (cboPosition && cboPosition->currentIndex() >= 0)
        m_shift.positionId = cboPosition->currentData().toInt();
    m_offers = Planning::whoCanTake(m_shift, Preferences::limits(),
                                    rbLowestCost->isChecked() ? Planning::OfferOrder::LowestCost
                                                              : Planning::OfferOrder::FewestHours);
    lvOffers->clear();
    for (const Planning::Offer& o : m_offers) {
        QStringList against;
        QStringList why;
        // Each verdict gives a short name for the Against column and a full sentence for the
        // tooltip.
        for (const Planning::Verdict& v : o.reasons) {
            against << Planning::reasonName(v.reason);
            why << v.sentence;
        }
        // The employee who already holds the shift is listed with " (has it)" and disabled below,
        // so they can be seen but not chosen.
        auto* line = new QTreeWidgetItem(lvOffers, {o.holdsShift ? o.name + QStringLiteral(" (has it)") : o.name,
                                                    o.weekHours.format2(), o.cost.format2(), against.join(QStringLiteral(", "))});
        line->setData(NameColumn, Qt::UserRole, o.serverId);
        line->setTextAlignment(HoursColumn, Qt::AlignRight | Qt::AlignVCenter);
        line->setTextAlignment(CostColumn, Qt::AlignRight | Qt::AlignVCenter);
        for (int c = 0; c < lvOffers->columnCount(); ++c)
            line->setToolTip(c, why.isEmpty() ? QStringLiteral("Nothing against") : why.join(u'\n'));
        // Lines with anything against them are only greyed out; they can still be clicked and
        // chosen.
        if (!o.reasons.isEmpty())
            for (int c = 0; c < lvOffers->columnCount(); ++c)
                line->setForeground(c, QColor(0x80, 0x80, 0x80));
        if (o.holdsShift)
            line->setFlags(line->flags() & ~Qt::ItemIsEnabled);
    }
}

void TfrmWhoCanTake::lvOffersClick(QTreeWidgetItem* line)
{
    // Ignores a null line and the disabled line of the current holder, whichever signal brought it
    // here.
    if (!line || !(line->flags() & Qt::ItemIsEnabled))
        return;
    const int serverId = line->data(NameColumn, Qt::UserRole).toInt();
    // The loop does not stop at a match; if two offers shared a ServerID, the last one would be
    // chosen.
    for (const Planning::Offer& o : m_offers)
        if (o.serverId == serverId)
            Chosen = o;
    // If no offer matched, Chosen keeps its value and the dialog stays open.
    if (Chosen)
        accept();
}
