/*
 * Lists events in a table where date and place can be edited, sources cited and a focal person
 * chosen. The constructor reads the events into m_events, and optionsChanged filters that stored
 * list into the model, so switching the option does not read the database again. Selection
 * changes, edits in the model and the RefreshAllViews notification all lead to refreshDisplay,
 * which writes the selected event's text below the table. The source button comes back through
 * addReference, which acts on whatever row is selected at that moment.
 */
#include "reports/ui/EventsWithNoSourceReferences.h"

#include "reports/ListingReport.h"
#include "reports/UncitedEvents.h"
#include "reports/ui/PanelSheet.h"

#include "tools/EventsByDateModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SelectASourceButton.h"

#include "editor/ui/EditorTableView.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const auto L = ListingReport::label;

// A default QSize has width -1, which the constructor takes to mean that no sheet has closed yet,
// and opens at 820 by 560.
QSize g_prevSize;

// The event's description with its owner's names keeping to themselves on its first line ("Person: <name>",
// "Couple: <name> +. <name>").
QString shownDescription(const FTEvent* event)
{
    QString text = event->eventDescription_full();
    const QString owner = event->ownerName();
    // An empty owner name would be found at position 0 and put the shown name in front of the
    // text, so it is tested as well as the position. The first occurrence alone is replaced.
    if (const qsizetype at = text.indexOf(owner); !owner.isEmpty() && at >= 0)
        text.replace(at, owner.size(), BidiText::shownOwnerNameOf(event));
    return text;
}
}

// The events by date, with the place edited in place beside the date.
class UncitedEventsModel : public EventsByDateModel {
public:
    using EventsByDateModel::EventsByDateModel;

    // Place edits are handled here and the other columns go to the base class. True means the
    // value is in force, false that the edit was refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (index.column() != PlaceColumn)
            return EventsByDateModel::setData(index, value, role);
        FTEvent* e = event(index.row());
        if (!e || role != Qt::EditRole)
            return false;
        // Text equal to the present place still answers true, but sets nothing and sends no
        // signal.
        if (value.toString() != e->place()) {
            e->setPlace(value.toString());
            // The constructor connects this signal to refreshDisplay, so the description follows
            // the new place.
            Q_EMIT dataChanged(index, index);
        }
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = EventsByDateModel::flags(index);
        if (index.isValid() && index.column() == PlaceColumn)
            f |= Qt::ItemIsEditable;
        return f;
    }
};

EventsWithNoSourceReferences::EventsWithNoSourceReferences(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_events(UncitedEvents::allEvents(moc))
{
    setUpPanelSheet(this, L("UncitedEventsTitle"));

    m_exclude = new QCheckBox(L("ExcludeEventsWithSources"));
    m_exclude->setObjectName(QStringLiteral("bExcludeEventsWithSources"));
    // Checked before the connection is made: a toggle now would reach optionsChanged while the
    // table and model are still null.
    m_exclude->setChecked(true);
    connect(m_exclude, &QCheckBox::toggled, this, &EventsWithNoSourceReferences::optionsChanged);
    m_count = new QLabel;
    auto* top = new QHBoxLayout;
    top->addWidget(m_exclude);
    top->addStretch(1);
    top->addWidget(m_count);

    m_model = new UncitedEventsModel(this);
    m_table = ToolsWindowHelpers::makeEventsTable(QStringLiteral("tv_events"), m_model, 11, false);
    m_table->setAccessibleName(LocalizedString(QStringLiteral("UncitedEventsListSaid")));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &EventsWithNoSourceReferences::refreshDisplay);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &EventsWithNoSourceReferences::refreshDisplay);

    m_description = new QTextEdit;
    m_description->setObjectName(QStringLiteral("sourceDescription"));
    // Below the list of events: the one chosen.
    m_description->setAccessibleName(LocalizedString(QStringLiteral("EventDetailsSaid")));
    m_description->setReadOnly(true);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_table);
    split->addWidget(m_description);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    m_sourceButton = new SelectASourceButton;
    m_sourceButton->setObjectName(QStringLiteral("selectASourceButton"));
    m_sourceButton->setText(L("CiteASource"));
    m_sourceButton->setIcon(QIcon());
    m_sourceButton->setMoc(moc);
    m_sourceButton->setDelegate(static_cast<SelectASourceDelegate*>(this));
    m_focal = new QPushButton(L("MakeFocalPerson"));
    m_focal->setObjectName(QStringLiteral("focalButton"));
    m_close = new QPushButton(L("Close"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    // Buttons in a dialog are auto-default unless told otherwise, so Enter could press one of
    // these while the user works in the list.
    for (QPushButton* b : { m_focal, m_close })
        b->setAutoDefault(false);
    connect(m_focal, &QPushButton::clicked, this, &EventsWithNoSourceReferences::promoteToFocalPerson);
    connect(m_close, &QPushButton::clicked, this, [this] { done(0); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_sourceButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_focal);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(g_prevSize.width() > 0 ? g_prevSize : QSize(820, 560));

    // Citations made anywhere, in any open database, show in the description.
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("RefreshAllViews"), nullptr, [this](const Notification&) { refreshDisplay(); }, this);
    // The first filling of the list, which needs the model, the table and the count label, so it
    // comes last.
    optionsChanged();
}

EventsWithNoSourceReferences::~EventsWithNoSourceReferences()
{
    // The observer's lambda holds this object, so it has to go before the object does.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

QList<FTEvent*> EventsWithNoSourceReferences::events() const
{
    return m_model->events();
}

FTEvent* EventsWithNoSourceReferences::selectedEvent() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->event(rows.first().row());
}

void EventsWithNoSourceReferences::optionsChanged()
{
    // An open cell editor is ended before the rows beneath it are replaced.
    m_table->endEditing();
    // Filtering starts from the complete m_events, not from the rows shown, so clearing the box
    // brings back the events that were left out.
    m_model->setEvents(UncitedEvents::filter(m_events, m_exclude->isChecked()));
    m_count->setText(QStringLiteral("%1 %2").arg(L("UncitedEventsCount")).arg(m_model->rowCount()));
}

void EventsWithNoSourceReferences::addReference(FTSource* source)
{
    FTEvent* event = selectedEvent();
    if (!event || !source)
        return;
    event->addReferenceToSource(source);
    m_model->refreshRows();
    refreshDisplay();
}

void EventsWithNoSourceReferences::promoteToFocalPerson()
{
    if (FTPerson* person = UncitedEvents::personToPromote(selectedEvent()))
        m_moc->setFocalPerson(person);
}

void EventsWithNoSourceReferences::refreshDisplay()
{
    // Events stay in m_events after they are deleted elsewhere, so the mark is tested before the
    // text is built.
    if (const FTEvent* event = selectedEvent(); event && !event->isDeleted())
        m_description->setPlainText(shownDescription(event));
}

// The Close button, Escape and the window's own close control all end here, since QDialog's reject
// calls done. That makes it the one place to end editing and keep the size.
void EventsWithNoSourceReferences::done(int result)
{
    m_table->endEditing();
    g_prevSize = size();
    QDialog::done(result);
}
