/*
 * Binds editors to data. A TFieldLink ties one control to one named field of an FbDataSource,
 * calls the control's show callback whenever the source's data or state changes or that field
 * changes, and writes edits back through edit and setFieldValue. TDBEdit and TDBCheckBox each hold
 * a link and give it their showField; user edits reach write inside ProgramErrors::guarded.
 */
#include "DBControls.h"

#include "uikit/ProgramErrors.h"
#include "data/FbDataSet.h"

TFieldLink::TFieldLink(QObject* control, std::function<void()> show) : m_control(control), m_show(std::move(show)) {}

void TFieldLink::setDataSource(FbDataSource* source)
{
    // The connections use the control as context, so disconnecting by control removes all of them.
    if (m_source)
        QObject::disconnect(m_source, nullptr, m_control, nullptr);
    m_source = source;
    if (source) {
        QObject::connect(source, &FbDataSource::dataChanged, m_control, [this] { showUnlessWriting(); });
        QObject::connect(source, &FbDataSource::stateChanged, m_control, [this] { showUnlessWriting(); });
        QObject::connect(source, &FbDataSource::fieldChanged, m_control, [this](const QString& name) {
            // Field names are compared without regard to case.
            if (name.compare(m_field, Qt::CaseInsensitive) == 0)
                showUnlessWriting();
        });
    }
    showUnlessWriting();
}

void TFieldLink::setDataField(const QString& field)
{
    m_field = field;
    showUnlessWriting();
}

FbDataSet* TFieldLink::boundSet() const
{
    FbDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    // Null unless there is a source with an active dataset that has the field; callers treat null
    // as unbound and show nothing.
    return ds && ds->isActive() && ds->hasField(m_field) ? ds : nullptr;
}

void TFieldLink::showUnlessWriting()
{
    // The control already shows what it is writing.
    if (!m_writing)
        m_show();
}

void TFieldLink::write(const FbValue& value)
{
    FbDataSet* ds = boundSet();
    if (!ds)
        return;
    // While the link is writing, signals raised by its own edit do not call the show callback,
    // which would otherwise reset the control's text on every keystroke.
    m_writing = true;
    try {
        ds->edit();
        ds->setFieldValue(m_field, value);
    } catch (...) {
        // On failure the stored value is shown again, so the control does not keep rejected input,
        // and the error is passed on.
        m_writing = false;
        m_show();
        throw;
    }
    m_writing = false;
}

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), m_link(this, [this] { showField(); })
{
    connect(this, &QLineEdit::textEdited, this,
            ProgramErrors::guarded([this](const QString& text) { m_link.write(FbValue(text)); }));
    showField();
}

void TDBEdit::showField()
{
    FbDataSet* ds = m_link.boundSet();
    setReadOnly(!ds);
    if (!ds) {
        clear();
        return;
    }
    const auto& def = ds->fieldDef(dataField());
    // String fields with a positive size cap the input at that size; every other field gets 32767.
    setMaxLength(def.kind == FbDataSet::Kind::String && def.size > 0 ? def.size : 32767);
    const QString text = ds->fieldValue(dataField()).asString();
    // Setting only a changed text leaves the cursor where the user is typing.
    if (text != this->text())
        setText(text);
}

TDBCheckBox::TDBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), m_link(this, [this] { showField(); })
{
    connect(this, &QCheckBox::clicked, this, ProgramErrors::guarded([this](bool checked) {
        // Writes the valueChecked or valueUnchecked string, not a boolean.
        m_link.write(FbValue(checked ? valueChecked : valueUnchecked));
    }));
    showField();
}

void TDBCheckBox::showField()
{
    FbDataSet* ds = m_link.boundSet();
    setEnabled(ds != nullptr);
    // Checked only when the field's text equals valueChecked exactly; any other value, or no
    // binding, shows unchecked.
    setChecked(ds && ds->fieldValue(dataField()).asString() == valueChecked);
}
