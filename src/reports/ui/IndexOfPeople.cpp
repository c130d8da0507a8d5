/*
 * Shows one database's people in a filterable table, with the selected person's details and
 * relationship to the focal person beside it. The people and filters live in m_index: readFields
 * copies the widgets into its filters, writeFields copies them back, and showList brings its
 * result to the table, count and details. Typing runs changeFilter, while refresh has m_index
 * start again. Observers of the notification centre and of the database lead into the same methods
 * until closeEvent detaches the window. A registry holds one window for a document, and its entry
 * goes when the window closes.
 */
#include "reports/ui/IndexOfPeople.h"

#include "shell/ExceptionReport.h"
#include "shell/FileOpener.h"
#include "shell/ui/WholeNote.h"

#include "reports/PeopleIndexCsv.h"
#include "reports/ui/PanelSheet.h"
#include "reports/ui/PeopleIndexCsvOptions.h"
#include "reports/ui/PeopleIndexTableModel.h"
#include "reports/ui/RelativesReport.h"

#include "editor/ui/NotesDialog.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/SetFontSize.h"
#include "shell/ui/WindowProgress.h"
#include "shell/ui/YearColumns.h"

#include "platform/AlertStyle.h"
#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The first two are keys of the user defaults, the last two are names of notifications.
const QString kAlwaysOnTop = QStringLiteral("peopleIndexAlwaysOnTop");
const QString kFrame = QStringLiteral("peopleIndexFrame");
const QString kChangedAlwaysOnTop = QStringLiteral("ChangedAlwaysOnTop");
const QString kClosed = QStringLiteral("PeopleIndexClosed");

// Finds the open index of a document. It does not own the windows, which delete themselves when
// closed, so an entry has to be taken out before its window is gone.
QHash<const DOvurDocument*, IndexOfPeople*>& registry()
{
    static QHash<const DOvurDocument*, IndexOfPeople*> indexes;
    return indexes;
}

// The index the reports library keeps for each document is let go when it says it closed.
void releaseOnClose()
{
    // One observer serves all the indexes for the whole run, so later calls do nothing. It is
    // added without an owner and no call here removes it.
    static bool observing = false;
    if (observing)
        return;
    observing = true;
    NotificationCenter::defaultCenter().addObserver(kClosed, nullptr, [](const Notification& n) {
        auto& indexes = registry();
        for (auto it = indexes.begin(); it != indexes.end(); ++it) {
            // closeEvent posts the window itself as the notification's object. It is compared as a
            // pointer and not used otherwise.
            if (it.value() == n.object) {
                indexes.erase(it);
                // The erase ends the use of this iterator, so the loop has to stop here.
                break;
            }
        }
    });
}

// `name`: what a reader is told of it, which says what it helps with where the window has several.
QToolButton* helpButton(QWidget* parent, const char* name = "Help")
{
    auto* help = new QToolButton(parent);
    help->setIcon(QIcon::fromTheme(QStringLiteral("help-browser")));
    help->setAutoRaise(true);
    // A picture alone says nothing to a screen reader.
    help->setToolTip(L("Help"));
    help->setAccessibleName(L(name));
    return help;
}
}

IndexOfPeople* IndexOfPeople::indexOf(const DOvurDocument* document)
{
    // A document without an open index gives null.
    return registry().value(document);
}

// Answers the document's index, making it at the first request and bringing the same window
// forward at later ones. Without a document, its database or its main window there is no index,
// and the answer is null.
IndexOfPeople* IndexOfPeople::peopleIndexWindow(DOvurDocument* document)
{
    if (!document || !document->moc() || !document->dovurWindow())
        return nullptr;
    releaseOnClose();
    IndexOfPeople* index = indexOf(document);
    if (!index) {
        index = new IndexOfPeople(document->moc(), document);
        registry().insert(document, index);
        // The index is the connection's context, so the connection ends with it and a document
        // closing later calls nothing.
        QObject::connect(document, &DOvurDocument::closing, index, [index] { index->close(); });
    }
    index->show();
    index->raise();
    index->activateWindow();
    return index;
}

IndexOfPeople::IndexOfPeople(FTMoc* moc, DOvurDocument* document)
    : QWidget(nullptr, Qt::Window)
    , m_moc(moc)
    , m_ownerDoc(document)
    , m_index(moc)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setUpPanelSheet(this, L("PIWindowTitle"));
    buildWindow();
    m_index.populateFamilyNames();

    // The observers below are added with this object as their owner, which is what lets detach
    // remove them together.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(QStringLiteral("PersonToBeDeleted"), nullptr,
        [this](const Notification& n) { personToBeDeleted(n); }, this);
    center.addObserver(kChangedAlwaysOnTop, nullptr, [this](const Notification&) {
        const bool onTop = UserDefaults::standard().boolForKey(kAlwaysOnTop);
        // Without the blocker the box would call changeAlwaysOnTop, which stores the setting and
        // posts this same notification again.
        const QSignalBlocker block(m_alwaysOnTop);
        m_alwaysOnTop->setChecked(onTop);
        applyAlwaysOnTop();
    }, this);
    for (const char* name : {"PersonNameOrDateChanged", "NotesOrCommentsChanged"})
        center.addObserver(QString::fromLatin1(name), nullptr,
            [this](const Notification& n) { personNameOrDateChanged(n); }, this);
    // Whichever database changed, the index starts again from everybody.
    center.addObserver(QStringLiteral("RefreshAllViews"), nullptr, [this](const Notification&) { refresh(); }, this);
    m_moc->addObserver(QStringLiteral("modelDefaults.selectedPerson"), this,
        [this](const KeyPathChange&) { consanguinityWithFocalPerson(); });
    // The kinship filter counts from the focal person.
    m_moc->addObserver(QStringLiteral("modelDefaults.focalPerson"), this, [this](const KeyPathChange&) {
        changeFilter();
    });

    // Comes before applyAlwaysOnTop: setGeometry marks the window as moved, and that mark tells
    // applyAlwaysOnTop to keep the place as well as the size.
    restoreFrame();
    refresh();
    {
        const QSignalBlocker block(m_alwaysOnTop);
        m_alwaysOnTop->setChecked(UserDefaults::standard().boolForKey(kAlwaysOnTop));
    }
    // Called directly because the blocked box above did not send its signal.
    applyAlwaysOnTop();
}

IndexOfPeople::~IndexOfPeople()
{
    FTLog(QStringLiteral("dealloc peopleIndex"));
    // After an ordinary close this has been done already and does no harm again. It counts for a
    // window destroyed without a close event.
    detach();
    for (auto it = registry().begin(); it != registry().end(); ++it) {
        // Looked up by window and not by document: the document may by now have a newer index,
        // whose entry has to stay.
        if (it.value() == this) {
            registry().erase(it);
            break;
        }
    }
}

void IndexOfPeople::detach()
{
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (m_moc)
        m_moc->removeObserversOf(this);
}

void IndexOfPeople::buildWindow()
{
    auto* outer = new QVBoxLayout(this);

    // The filter fields, two rows of labelled fields.
    auto* filters = new QGridLayout;
    // A field takes two grid columns, the label and then the edit: logical column 2 lands in grid
    // columns 4 and 5.
    const auto addField = [this, filters](FilterField field, const char* label, int row, int column,
                              const QString& hint = {}) {
        auto* edit = new QLineEdit(this);
        edit->setClearButtonEnabled(true);
        if (!hint.isEmpty()) {
            edit->setPlaceholderText(hint);
            edit->setToolTip(hint);
        }
        m_fields[field] = edit;
        filters->addWidget(new QLabel(L(label), this), row, column * 2, Qt::AlignRight);
        filters->addWidget(edit, row, column * 2 + 1);
        // textEdited comes from the user's typing and not from setText, so the code can rewrite a
        // field without starting another filter run.
        connect(edit, &QLineEdit::textEdited, this, [this] { changeFilter(); });
    };
    addField(FamilyNameFilter, "PIFamilyName", 0, 0, L("PIFilterHint"));
    addField(GivenNamesFilter, "PIGivenNames", 0, 1);
    addField(IdFilter, "PINumber", 0, 2);
    addField(BirthYearFilter, "PIBorn", 1, 0, L("PIYearHint"));
    addField(DeathYearFilter, "PIDied", 1, 1, L("PIYearHint"));
    addField(TitleFilter, "PITitle", 1, 2);
    addField(SpousesNameFilter, "PISpousesName", 2, 0);
    m_fields[IdFilter]->setMaximumWidth(80);

    auto* kinshipRow = new QHBoxLayout;
    m_kinship = new QSpinBox(this);
    m_kinship->setRange(0, 99);
    m_kinship->setToolTip(L("PIKinshipHelp"));
    // Unlike textEdited, valueChanged also follows a setValue from code, which is why writeFields
    // blocks this box.
    connect(m_kinship, &QSpinBox::valueChanged, this, [this] { changeFilter(); });
    auto* kinshipHelp = helpButton(this, "PIKinshipHelpSaid");
    connect(kinshipHelp, &QToolButton::clicked, this,
        [] { DisplayAlert(AlertStyle::Informational, L("Kinship"), L("PIKinshipHelp")); });
    kinshipRow->addWidget(m_kinship);
    kinshipRow->addWidget(kinshipHelp);
    kinshipRow->addStretch();
    filters->addWidget(new QLabel(L("PIKinship"), this), 2, 2, Qt::AlignRight);
    filters->addLayout(kinshipRow, 2, 3);
    m_onlyWithSources = new QCheckBox(L("PIOnlyWithSources"), this);
    connect(m_onlyWithSources, &QCheckBox::toggled, this, [this] { changeFilter(); });
    filters->addWidget(m_onlyWithSources, 2, 4, 1, 2);
    // Stretch goes to the edit columns 1, 3 and 5 in the ratio 3 to 2 to 1; the label columns keep
    // their natural width.
    filters->setColumnStretch(1, 3);
    filters->setColumnStretch(3, 2);
    filters->setColumnStretch(5, 1);
    outer->addLayout(filters);

    // The table and, beside it, the selected person's details and relationship.
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_table = new QTableView(split);
    m_table->setAccessibleName(L("PeopleListSaid"));
    m_tableModel = new PeopleIndexTableModel(this);
    m_table->setModel(m_tableModel);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected just where the name-tidying commands exist, as those work on
    // the whole selection. The other commands take the topmost selected row.
    m_table->setSelectionMode(gDevelopmentVersion ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setWordWrap(false);
    // Widths in the order of the model's columns, 562 pixels in all beside the 620 the splitter
    // gives the list. A column added without a width here would get 0 and not be seen.
    const int widths[PeopleIndexTableModel::ColumnCount] = {52, 130, 140, 56, 52, 52, 80};
    for (int c = 0; c < PeopleIndexTableModel::ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    connect(m_table, &QTableView::doubleClicked, this, [this] { promoteToFocalPerson(); });
    // The selection model comes with setModel, so this connection has to follow it, and giving the
    // table another model would lose it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { consanguinityWithFocalPerson(); });
    // Family name is the one heading that sorts; clicks on the others do nothing.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == PeopleIndexTableModel::FamilyName)
            sortByFamilyName();
    });

    auto* side = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_details = new QTextBrowser(side);
    m_details->setAccessibleName(L("PersonDetailsSaid"));
    m_details->document()->setDocumentMargin(5);
    sideLayout->addWidget(m_details, 1);
    auto* relationRow = new QHBoxLayout;
    m_showRelationship = new QCheckBox(L("PIShowRelationship"), side);
    m_showRelationship->setChecked(true);
    connect(m_showRelationship, &QCheckBox::toggled, this, [this] { consanguinityWithFocalPerson(); });
    relationRow->addWidget(m_showRelationship);
    relationRow->addStretch();
    sideLayout->addLayout(relationRow);
    m_relationshipLabel = new QLabel(side);
    m_relationshipLabel->setWordWrap(true);
    m_relationshipLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sideLayout->addWidget(m_relationshipLabel);
    auto* ancestorRow = new QHBoxLayout;
    m_ancestorLabel = new QLabel(side);
    m_ancestorLabel->setWordWrap(true);
    auto* ancestorHelp = helpButton(side, "PIAncestorHelpSaid");
    connect(ancestorHelp, &QToolButton::clicked, this, [] {
        DisplayAlert(AlertStyle::Informational, LocalizedHelpString(QStringLiteral("CommonAncestorTitle")),
            LocalizedHelpString(QStringLiteral("CommonAncestorText")));
    });
    ancestorRow->addWidget(m_ancestorLabel, 1);
    ancestorRow->addWidget(ancestorHelp, 0, Qt::AlignTop);
    sideLayout->addLayout(ancestorRow);
    split->addWidget(m_table);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // The list takes the room its columns need beside the details, the Died column's "date unknown" among them.
    split->setSizes({620, 260});
    outer->addWidget(split, 1);

    // The commands.
    auto* commands = new QHBoxLayout;
    // Makes a command button from its text key, an optional theme icon and the method it runs, and
    // files it in m_buttons under that key.
    const auto addButton = [this, commands](const char* key, const char* icon, void (IndexOfPeople::*action)()) {
        auto* b = new QPushButton(L(key), this);
        if (icon)
            b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        commands->addWidget(b);
        m_buttons.insert(QString::fromLatin1(key), b);
    };
    addButton("PIMakeFocal", "go-home", &IndexOfPeople::promoteToFocalPerson);
    addButton("PINotes", "accessories-text-editor", &IndexOfPeople::editNotes);
    addButton("PIRelationshipPath", "system-users", &IndexOfPeople::relationshipToFocalPerson);
    addButton("PISort", "view-sort-ascending", &IndexOfPeople::sortByFamilyName);
    addButton("PIDuplicates", "edit-find", &IndexOfPeople::showDuplicates);
    addButton("PIShowAll", "view-refresh", &IndexOfPeople::refresh);
    addButton("PICsv", "x-office-spreadsheet", &IndexOfPeople::print);
    if (gDevelopmentVersion) {
        addButton("PIAppendQuestionMark", nullptr, &IndexOfPeople::appendQuestionMark);
        addButton("PITidyNames", nullptr, &IndexOfPeople::changeHyphenSpaceToHyphen);
    }
    commands->addStretch();
    auto* help = helpButton(this);
    connect(help, &QToolButton::clicked, this, [] {
        Prompts::current().showMe(LocalizedHelpString(QStringLiteral("helpForPeopleIndexTitle")),
            LocalizedHelpString(QStringLiteral("helpForPeopleIndex")));
    });
    commands->addWidget(help);
    outer->addLayout(commands);

    // A list made while part of the database could not be read says so, above the count.
    m_wholeNote = newWholeNote(this);
    outer->addWidget(m_wholeNote);

    // The count, the progress of a long filter or listing, the size and placement switches.
    auto* status = new QHBoxLayout;
    m_count = new QLabel(this);
    status->addWidget(m_count);
    m_progress = newSheetProgressBar(this);
    m_progress->setFixedSize(160, 10);
    status->addWidget(m_progress);
    status->addStretch();
    m_alwaysOnTop = new QCheckBox(L("PIAlwaysOnTop"), this);
    connect(m_alwaysOnTop, &QCheckBox::toggled, this, [this](bool on) { changeAlwaysOnTop(on); });
    status->addWidget(m_alwaysOnTop);
    status->addWidget(new QLabel(L("PIFontSize"), this));
    m_fontSize = new QSpinBox(this);
    m_fontSize->setRange(8, 24);
    // Set before the connection, so it does not call setFontSize; the call at the end of this
    // method applies the size once the widgets exist.
    m_fontSize->setValue(11);
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this](int points) { setFontSize(points); });
    status->addWidget(m_fontSize);
    outer->addLayout(status);

    setFontSize(11);
    resize(900, 560);
}

// Applies a size to the list, its row height, the year columns and the details. The table's own
// font stays as it is; the model is given the list's font.
void IndexOfPeople::setFontSize(int points)
{
    // The stepper's first size is the desktop's text size, that of the labels around the list.
    const int size = desktopPointSize(points);
    QFont font = m_table->font();
    font.setPointSize(size);
    m_tableModel->setFont(font);
    // One and a half times the point size plus 6: a size of 11 gives 16 + 6 = 22 pixels, the half
    // being cut off.
    m_table->verticalHeader()->setDefaultSectionSize(int(size * 1.5) + 6);
    // The years keep room for their widest values in the list's size: a death known without a year reads whole
    // ("date unknown").
    YearColumns::keepRoom(m_table, PeopleIndexTableModel::Born, YearColumns::Born, font, 0);
    YearColumns::keepRoom(m_table, PeopleIndexTableModel::Died, YearColumns::Died, font, 0);
    QFont details = m_details->font();
    // The details are set half a point larger than the list, so 11 gives 11.5.
    details.setPointSizeF(size + 0.5);
    m_details->setFont(details);
}

// Writes position and size as nested braces: a 900 by 560 window at 10, 20 becomes "{{10, 20},
// {900, 560}}". rectFromString reads the same form back.
QString IndexOfPeople::rectString(const QRect& r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect IndexOfPeople::rectFromString(const QString& text)
{
    // Position may be negative, as on a screen left of the main one, but width and height may not.
    // Blanks are allowed between the parts; fractions and other text do not match.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*\{\s*\{\s*(-?\d+)\s*,\s*(-?\d+)\s*\}\s*,\s*\{\s*(\d+)\s*,\s*(\d+)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    // A text that does not match has already given an empty rectangle, whose width of 0
    // restoreFrame reads as no frame kept.
    return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

void IndexOfPeople::restoreFrame()
{
    // Where it lies whole on a screen now; else the window is centred on the main window as it first shows.
    const QRect kept = rectFromString(UserDefaults::standard().stringForKey(kFrame));
    if (kept.width() == 0)
        return;
    setGeometry(kept);
}

// Keeps the index above the main window by making it a tool window with that window as parent, and
// makes it a free window again when the option is off or there is no main window.
void IndexOfPeople::applyAlwaysOnTop()
{
    QMainWindow* main = m_ownerDoc ? m_ownerDoc->dovurWindow() : nullptr;
    const bool attach = m_alwaysOnTop->isChecked() && main;
    // Leaves early when the window already stands as wanted, since setParent would hide it and
    // make it flicker for nothing.
    if (attach == m_attached && (attach ? parentWidget() == main : !parentWidget()))
        return;
    // Geometry and visibility are read first because setParent hides the window and can change
    // where it lies.
    const QRect frame = geometry();
    const bool wasVisible = isVisible();
    // A window not yet placed keeps only its size: its place is chosen as it first shows.
    const bool placed = wasVisible || testAttribute(Qt::WA_Moved);
    setParent(attach ? main : nullptr, attach ? Qt::Tool : Qt::Window);
    m_attached = attach;
    if (placed)
        setGeometry(frame);
    else
        resize(frame.size());
    // setParent leaves the window hidden, so one that was on screen has to be shown and brought
    // forward again.
    if (wasVisible) {
        show();
        raise();
        activateWindow();
    }
}

void IndexOfPeople::changeAlwaysOnTop(bool onTop)
{
    // Stored before the notification is posted, because the observers read the setting from the
    // defaults. This index hears its own notification too, and applyAlwaysOnTop then finds nothing
    // to change.
    UserDefaults::standard().setBool(kAlwaysOnTop, onTop);
    applyAlwaysOnTop();
    raise();
    activateWindow();
    NotificationCenter::defaultCenter().post(kChangedAlwaysOnTop);
}

// Copies the widgets into the filters as they stand. A new filter has to be added both here and in
// writeFields, or it is lost on the way in or out.
void IndexOfPeople::readFields()
{
    PeopleIndexModel::Filters& f = m_index.filters;
    f.id = m_fields[IdFilter]->text();
    f.familyName = m_fields[FamilyNameFilter]->text();
    f.givenNames = m_fields[GivenNamesFilter]->text();
    f.birthYear = m_fields[BirthYearFilter]->text();
    f.deathYear = m_fields[DeathYearFilter]->text();
    f.title = m_fields[TitleFilter]->text();
    f.spousesName = m_fields[SpousesNameFilter]->text();
    f.kinship = m_kinship->value();
    f.hasSourceReferences = m_onlyWithSources->isChecked();
}

void IndexOfPeople::writeFields()
{
    const PeopleIndexModel::Filters& f = m_index.filters;
    // The order has to be that of the FilterField values, since the loop uses one index for both
    // arrays.
    const QString texts[FilterFieldCount] = {f.id, f.familyName, f.givenNames, f.birthYear, f.deathYear, f.title,
        f.spousesName};
    // A field whose text is already right is not set again, which would move its cursor to the
    // end.
    for (int i = 0; i < FilterFieldCount; ++i)
        if (m_fields[i]->text() != texts[i])
            m_fields[i]->setText(texts[i]);
    // Unblocked, the first of these two boxes would run changeFilter, which reads the widgets
    // while the second still holds its old value.
    const QSignalBlocker blockKinship(m_kinship);
    m_kinship->setValue(f.kinship);
    const QSignalBlocker blockSources(m_onlyWithSources);
    m_onlyWithSources->setChecked(f.hasSourceReferences);
}

void IndexOfPeople::showList()
{
    // Read before the model gets its new people, as the selection may not outlast the change.
    FTPerson* selected = selectedPerson();
    m_tableModel->setPeople(m_index.shown());
    // People shown out of everybody, such as "12 / 340".
    m_count->setText(QStringLiteral("%1 / %2").arg(m_index.shown().size()).arg(m_index.everybody().size()));
    showWholeNote(m_wholeNote, m_index.wholeNote());
    // The selected person stays selected while still listed; otherwise the first row is taken, and
    // an empty list selects nobody.
    if (selected && m_index.shown().contains(selected))
        selectPerson(selected);
    else if (!m_index.shown().isEmpty())
        selectPerson(m_index.shown().first());
    // Called even if the selection sent no signal, so that an emptied list also clears the details
    // and the relationship.
    consanguinityWithFocalPerson();
}

void IndexOfPeople::refresh()
{
    // A closed window lives on until the event loop deletes it, with m_moc null, and must not
    // touch the database in that time.
    if (m_closing || !m_moc)
        return;
    m_index.refresh();
    // Brings the fields into line with the filters as they stand after the model's refresh.
    writeFields();
    if (m_ownerDoc)
        setWindowTitle(QStringLiteral("%1 %2").arg(L("IndexOfPeopleIn"), m_ownerDoc->modelName()));
    showList();
}

void IndexOfPeople::changeFilter()
{
    if (m_closing || !m_moc)
        return;
    // This runs from signals and observers, and an exception may not pass through Qt's event loop,
    // so it is reported here.
    try {
        readFields();
        WindowProgress progress(nullptr, m_progress);
        m_index.changeFilter([&progress](int percent) { progress.setPercent(percent); });
        // The year fields show what was applied, without the blanks.
        for (FilterField field : {BirthYearFilter, DeathYearFilter}) {
            const QString applied = field == BirthYearFilter ? m_index.filters.birthYear : m_index.filters.deathYear;
            if (m_fields[field]->text() != applied) {
                // setText moves the cursor to the end, so its place is put back, cut to the new
                // length: " 1850" with the cursor at 5 becomes "1850" with it at 4.
                const int cursor = m_fields[field]->cursorPosition();
                m_fields[field]->setText(applied);
                m_fields[field]->setCursorPosition(qMin(cursor, int(applied.size())));
            }
        }
        showList();
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("changeFilter"));
    }
}

void IndexOfPeople::sortByFamilyName()
{
    // The list is shown again just when the model answers true; otherwise rows and selection stay
    // as they are.
    if (m_index.sortByFamilyName())
        showList();
}

void IndexOfPeople::showDuplicates()
{
    if (m_index.showDuplicates())
        showList();
}

FTPerson* IndexOfPeople::selectedPerson() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    // The selected rows need not come in table order, so the smallest row number is looked for.
    // With several selected, the topmost person counts.
    int first = rows.first().row();
    for (const QModelIndex& i : rows)
        first = qMin(first, i.row());
    return m_tableModel->personAt(first);
}

QList<FTPerson*> IndexOfPeople::selectedPeople() const
{
    QList<FTPerson*> people;
    for (const QModelIndex& i : m_table->selectionModel()->selectedRows())
        if (FTPerson* p = m_tableModel->personAt(i.row()))
            people << p;
    return people;
}

void IndexOfPeople::appendQuestionMark()
{
    if (!gDevelopmentVersion)
        return;
    // selectedPeople gives a finished list before the first renaming. That matters because a
    // changed name can come back through personNameOrDateChanged, which selects a single row
    // again.
    for (FTPerson* person : selectedPeople())
        person->setName(QStringLiteral("%1 ?").arg(person->name()));
}

void IndexOfPeople::changeHyphenSpaceToHyphen()
{
    if (!gDevelopmentVersion)
        return;
    for (FTPerson* person : selectedPeople()) {
        const QString tidied = PeopleIndexModel::tidiedName(person->name());
        // A name that is tidy already is not set, so it does not count as a change to the person.
        if (tidied != person->name())
            person->setName(tidied);
    }
}

void IndexOfPeople::selectPerson(FTPerson* person)
{
    const int row = int(m_tableModel->people().indexOf(person));
    // Somebody not in the list, filtered out for instance, clears the selection and leaves no
    // other row selected by accident.
    if (row < 0) {
        m_table->clearSelection();
        return;
    }
    m_table->selectRow(row);
    m_table->scrollTo(m_tableModel->index(row, 0));
}

void IndexOfPeople::promoteToFocalPerson()
{
    FTPerson* person = selectedPerson();
    if (!person) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    // The observer of the focal person answers this with changeFilter, so the list may have been
    // built anew by the time the lines below run.
    m_moc->setFocalPerson(person);
    // The main window goes just below the index.
    raise();
    activateWindow();
    consanguinityWithFocalPerson();
}

void IndexOfPeople::relationshipToFocalPerson()
{
    FTPerson* person = selectedPerson();
    if (!person) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    auto* sheet = new RelativesReport(m_moc, m_moc->focalPerson(), person);
    // The window type is changed to a sheet of this index while the flags the report set for
    // itself are kept. setParent hides a widget, so it comes before open.
    sheet->setParent(this, sheet->windowFlags() | Qt::Sheet);
    sheet->setWindowModality(Qt::WindowModal);
    // open does not wait for the sheet to be closed, so the sheet is made with new and deletes
    // itself.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void IndexOfPeople::editNotes()
{
    FTPerson* person = selectedPerson();
    if (!person)
        return;
    auto* dialog = new NotesDialog;
    dialog->setOwner(person, QStringLiteral("1"), true);
    dialog->present(NotesWindow::Sheet, this);
}

void IndexOfPeople::print()
{
    {
        // The options dialog has its own scope, so it is gone before the listing starts. Leaving
        // it without accepting writes nothing.
        PeopleIndexCsvOptions options(this);
        if (options.exec() != QDialog::Accepted)
            return;
    }
    WindowProgress progress(nullptr, m_progress);
    // The options are read from the defaults here, after the dialog was accepted. The people
    // written are those shown, in the order shown, and not everybody in the database.
    const QString path =
        PeopleIndexCsv::fromDefaults().write(m_index.shown(), m_ownerDoc ? m_ownerDoc->modelName() : QString(), &progress);
    m_progress->setValue(0);
    // An empty path means that no listing was written, so there is nothing to explain or to open.
    if (path.isEmpty())
        return;
    DisplayAlert(AlertStyle::Informational, L("IndexCsvNote"));
    if (!FileOpener::displayFile(path, QString()))
        DisplayAlert(
            AlertStyle::Warning, QStringLiteral("%1 %2 %3").arg(L("FileNotOpened1"), path, L("FileNotOpened2")));
}

QString IndexOfPeople::relationshipText() const
{
    return m_relationship;
}

void IndexOfPeople::consanguinityWithFocalPerson()
{
    try {
        FTPerson* person = selectedPerson();
        // Both results are cleared first, so with nobody selected or the box unchecked the labels
        // go blank and do not keep the last person's answer.
        m_relationship.clear();
        m_commonAncestor = nullptr;
        // One call answers the text and, through the pointer, the common ancestor, who stays null
        // where none is given.
        if (m_showRelationship->isChecked() && person)
            m_relationship = m_index.relationshipToFocalPerson(person, &m_commonAncestor);
        m_relationshipLabel->setText(m_relationship);
        m_ancestorLabel->setText(m_commonAncestor
                ? QStringLiteral("%1 %2").arg(L("PICommonAncestor"), BidiText::shownNameWithYears(m_commonAncestor))
                : QString());
        m_details->setHtml(BidiText::shownAttributedDescriptionOf(person, FTPerson::SummaryAll));
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("consanguinityWithFocalPerson"));
    }
}

// Notifications arrive from each open database, so the context is compared with this index's own.
// After closing, m_moc is null and nothing belongs here.
bool IndexOfPeople::belongsHere(const Notification& n) const
{
    return m_moc && n.context == m_moc;
}

void IndexOfPeople::personNameOrDateChanged(const Notification& n)
{
    if (!belongsHere(n))
        return;
    // The model is told which person changed when the notification names one. Without a name the
    // rows are still redrawn.
    if (n.object)
        m_index.personChanged(static_cast<const FTPerson*>(n.object));
    m_tableModel->redraw();
    if (FTPerson* person = selectedPerson()) {
        // Selects the person again and scrolls to the row, then writes the details anew, since the
        // selection may not have changed and so sent no signal.
        selectPerson(person);
        m_details->setHtml(BidiText::shownAttributedDescriptionOf(person, FTPerson::SummaryAll));
    }
}

void IndexOfPeople::personToBeDeleted(const Notification& n)
{
    if (!belongsHere(n) || !n.object)
        return;
    try {
        // Notifications carry their object as a const void pointer, hence the two casts; for this
        // notification it has to be a person.
        auto* person = static_cast<FTPerson*>(const_cast<void*>(n.object));
        if (!m_index.everybody().contains(person))
            return;
        // Taken out while the person still exists, so that no list here keeps a pointer to someone
        // deleted.
        m_index.removePerson(person);
        // Also works out the common ancestor again, so that pointer does not stay on the person
        // who is going.
        showList();
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("personToBeDeleted"));
    }
}

void IndexOfPeople::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Names, dates or the focal person may have changed while another window was in front, so the
    // details are made again when this one becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        consanguinityWithFocalPerson();
}

void IndexOfPeople::closeEvent(QCloseEvent* event)
{
    // Only this index stops refreshing: another database's index goes on following its changes.
    m_closing = true;
    UserDefaults::standard().setString(kFrame, rectString(geometry()));
    // Has to come before m_moc is cleared, because detach needs it to remove the database's
    // observers.
    detach();
    // The window is deleted later, perhaps after its database has gone.
    m_moc = nullptr;
    QWidget::closeEvent(event);
    // Lets the registry drop this window now, before its deferred deletion, so a request for the
    // document's index in the meantime makes a new one.
    NotificationCenter::defaultCenter().post(kClosed, this);
}
