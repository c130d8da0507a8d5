/*
 * Shows a person's citations in a table with a notes view beneath it, and carries out the citing,
 * removing and source editing asked for there. Everything starts from setSelectedPerson, which
 * sets the person and database and reloads the rows; the table's selection then decides whose
 * notes are shown. m_notesCitation ties the notes view to one citation and has to change together
 * with its text, or typing would be written to the wrong one. Pending edits are therefore ended
 * before the selection's notes or the person are replaced. Deletions made elsewhere arrive by
 * notification and are filtered by database.
 */
#include "sources/ui/InfoArea_Sources.h"

#include "sources/CitationTableModel.h"
#include "sources/ui/CitationTableView.h"
#include "sources/ui/SelectASourceButton.h"
#include "sources/ui/SelectASourceDialog.h"
#include "sources/ui/SourcesAddModDel.h"
#include "sources/ui/SourcesMenuActions.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/NotesTextEdit.h"

#include "model/BidiText.h"
#include "platform/AlertStyle.h"
#include "shell/Alerts.h"
#include "shell/ui/DOvurDocument.h"
#include "shell/ui/SetFontSize.h"

#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelHooks.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
const QString kSourceRelToBeDeleted = QStringLiteral("SourceRelToBeDeleted");
const QString kCheckForMissingCitations = QStringLiteral("cdCheckForMissingCitations");
// The strip along the bottom of the page, in the main window's colour, behind the buttons.
constexpr int kStripHeight = 30;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

InfoArea_Sources::InfoArea_Sources(QWidget* parent)
    : EditorPage(parent)
{
    m_model = new CitationTableModel({ CitationTableModel::SourceId, CitationTableModel::SourceDescription,
                                         CitationTableModel::PageRef, CitationTableModel::Topic,
                                         CitationTableModel::Relationship },
        this);
    m_model->setShowsToolTips(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    auto* top = new QHBoxLayout;
    m_tableViewLabel = new QLabel;
    m_tableViewLabel->setObjectName(QStringLiteral("tableViewLabel"));
    QFont bold = m_tableViewLabel->font();
    bold.setBold(true);
    m_tableViewLabel->setFont(bold);
    top->addWidget(m_tableViewLabel, 1);
    m_allFieldsButton = SourcesWindowHelpers::makeButton(
        QStringLiteral("AllFields"), L("AllFields"), [this] { showAllFields(); });
    m_titleOnlyButton = SourcesWindowHelpers::makeButton(
        QStringLiteral("TitleOnly"), L("TitleOnly"), [this] { showTitleOnly(); });
    m_allFieldsButton->setToolTip(L("AllFieldsTip"));
    m_titleOnlyButton->setToolTip(L("TitleOnlyTip"));
    top->addWidget(m_allFieldsButton);
    top->addWidget(m_titleOnlyButton);
    layout->addLayout(top);

    m_tv = new CitationTableView(m_model);
    QHeaderView* header = m_tv->horizontalHeader();
    // The model shows a chosen set of columns, so a column's position in the header is asked of
    // the model and not taken from the enum value.
    header->resizeSection(m_model->sectionOf(CitationTableModel::SourceId), 44);
    header->resizeSection(m_model->sectionOf(CitationTableModel::SourceDescription), 300);
    header->resizeSection(m_model->sectionOf(CitationTableModel::PageRef), 150);
    header->resizeSection(m_model->sectionOf(CitationTableModel::Topic), 130);
    m_tv->editSource = [this] { editSource(); };
    m_tv->keyR = [this] { citeActiveSource(); };
    // This listens to the selection model the table has now. Giving the table another model would
    // replace that object and leave the notes view deaf to the selection, so the model is set once
    // and only its rows change.
    connect(m_tv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionDidChange(); });

    m_notesTextView = new NotesTextEdit;
    m_notesTextView->setObjectName(QStringLiteral("notesTextView"));
    m_notesTextView->setPlaceholderText(L("CitationNotesPlaceholder"));
    m_notesTextView->setEnabled(false);
    // Typed notes go to m_notesCitation, not to whatever the table has selected at that moment. A
    // deleted citation is left alone, and unchanged text is neither written nor followed by a
    // save, so ending an edit without typing costs nothing.
    m_notesTextView->commit = [this](const QString& text) {
        if (m_notesCitation && !m_notesCitation->isDeleted() && m_notesCitation->notes() != text) {
            m_notesCitation->setNotes(text);
            if (m_moc)
                m_moc->deferredSave();
        }
    };
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("sourcesSplitView"));
    split->setChildrenCollapsible(false);
    split->addWidget(m_tv);
    split->addWidget(m_notesTextView);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 2, 0, 2);
    m_selectASourceButton = new SelectASourceButton;
    m_selectASourceButton->setText(L("CiteASource"));
    m_selectASourceButton->setIcon(QIcon());
    m_selectASourceButton->setToolTip(L("CiteASourceTip"));
    m_selectASourceButton->setDelegate(static_cast<SelectASourceDelegate*>(this));
    bottom->addWidget(m_selectASourceButton);
    m_removeButton = SourcesWindowHelpers::makeButton(QStringLiteral("removeReference"), L("RemoveCitationButton"),
        [this] { removeReference(); }, QStringLiteral("list-remove"));
    bottom->addWidget(m_removeButton);
    bottom->addStretch();
    auto* strip = new QWidget;
    strip->setFixedHeight(kStripHeight);
    strip->setLayout(bottom);
    layout->addWidget(strip);

    // The handler compares the notice's database with the page's own. The page is given as the
    // observer so that the destructor can take the registration back.
    NotificationCenter::defaultCenter().addObserver(
        kSourceRelToBeDeleted, nullptr, [this](const Notification& n) { sourceRelToBeDeleted(n); }, this);
}

InfoArea_Sources::~InfoArea_Sources()
{
    // The registered handler holds a bare pointer to this page, so it must be gone before the page
    // is.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

// ---- The page protocol ----------------------------------------------------------------------------------------

void InfoArea_Sources::setSelectedPerson(FTPerson* person)
{
    // What is being typed reaches the citation before the rows are read again.
    m_tv->endEditing();
    m_notesTextView->endEditing();
    // This is read before m_person changes. When the same person is given again the selected
    // citation is kept and selected anew after the reload; for another person it is null and
    // nothing is selected again.
    const FTSourceRel* selected = person == m_person ? m_tv->selectedCitation() : nullptr;
    m_person = person;
    // The database follows the person, and is null without one. It has to be set before the rows
    // are loaded, since the deletion notices and the saving of notes depend on it.
    m_moc = person ? person->moc() : nullptr;
    m_selectASourceButton->setMoc(m_moc);
    m_tableViewLabel->setText(
        person ? QStringLiteral("%1%2").arg(BidiText::shownNameOf(person), L("PersonIsReferenced")) : QString());
    // The label above says it to the eye, beside the buttons; a reader is told whose citations the table lists (the
    // window's title names only the database).
    m_tv->setAccessibleName(person ? L("CitationsOfSaid").arg(BidiText::shownNameOf(person)) : L("Sources"));
    loadSourceRelsArray();
    if (selected)
        m_tv->selectCitation(selected);
}

void InfoArea_Sources::refreshDisplay()
{
    // The person editor refreshes right after giving the person, whose rows were read then.
    m_tv->viewport()->update();
}

void InfoArea_Sources::setFontSize(long size)
{
    // A size of zero or less, or the one already in use, returns here and spares measuring every
    // row again. Otherwise the kept heights belong to the old font and must be dropped after the
    // change.
    if (size <= 0 || m_tv->font().pointSize() == int(size))
        return;
    SetFontSize(m_tv, int(size));
    m_tv->refreshDisplay();
}

void InfoArea_Sources::freeMemory()
{
    // Giving up the person ends the edits, empties the table and notes, and clears the database
    // pointer, so the page keeps no pointer into the model.
    setSelectedPerson(nullptr);
}

void InfoArea_Sources::personToBeDeleted(const Notification& n)
{
    if (m_person && n.object == m_person)
        setSelectedPerson(nullptr);
}

bool InfoArea_Sources::endEditing()
{
    // The table goes first because it alone can refuse: false leaves its cell in editing and the
    // notes untouched, and removeReference and editSource then stop.
    if (!m_tv->endEditing())
        return false;
    m_notesTextView->endEditing();
    return true;
}

void InfoArea_Sources::showCitation(FTSourceRel* citation)
{
    m_tv->selectCitation(citation);
}

bool InfoArea_Sources::hasSourceRels() const
{
    return m_person && m_person->hasSourceRels();
}

// ---- Rows ---------------------------------------------------------------------------------------------------------

void InfoArea_Sources::loadSourceRelsArray()
{
    try {
        // While the rows are replaced the notes belong to no citation. A commit in between writes
        // nothing, and a selection change to none returns early in selectionDidChange.
        m_notesCitation = nullptr;
        m_model->setPerson(m_person);
        // The table measures the new rows as they come.
        m_model->setCitations(m_person ? m_person->allSourceRels() : QList<FTSourceRel*>());
        // Resetting the rows drops the selection without a word: the notes view must not go on showing, and taking
        // typing for, a citation no longer selected.
        showNotesOf(m_tv->selectedCitation());
    } catch (...) {
        ModelHooks::reportException(__FILE__, __LINE__, QStringLiteral("loadSourceRelsArray"));
    }
}

void InfoArea_Sources::showAllFields()
{
    // The choice is made on the model's class, not on this page's model. Descriptions grow or
    // shrink with it, so the row heights have to be measured again.
    CitationTableModel::showSourceFields(true);
    m_tv->refreshDisplay();
}

void InfoArea_Sources::showTitleOnly()
{
    CitationTableModel::showSourceFields(false);
    m_tv->refreshDisplay();
}

void InfoArea_Sources::selectionDidChange()
{
    FTSourceRel* citation = m_tv->selectedCitation();
    // The selection can change without the selected citation changing; returning here keeps the
    // text being typed from being replaced by the stored notes.
    if (citation == m_notesCitation)
        return;
    // m_notesCitation still names the previous citation at this point, so what was typed is
    // written there. Calling showNotesOf first would lose it.
    m_notesTextView->endEditing();
    showNotesOf(citation);
}

void InfoArea_Sources::showNotesOf(FTSourceRel* citation)
{
    // Pointer, enabled state and text are changed together here. Null gives an empty view that
    // cannot be typed in.
    m_notesCitation = citation;
    m_notesTextView->setEnabled(citation != nullptr);
    m_notesTextView->setValue(citation ? citation->notes() : QString());
}

void InfoArea_Sources::sourceRelToBeDeleted(const Notification& n)
{
    // A citation of another open database never concerns this page.
    if (!m_moc || n.context != m_moc)
        return;
    const auto* citation = static_cast<const FTSourceRel*>(n.object);
    // The pointer is cleared before the text, so that a commit set off by emptying the view would
    // find no citation to write to.
    if (citation == m_notesCitation) {
        m_notesCitation = nullptr;
        m_notesTextView->setValue(QString());
        m_notesTextView->setEnabled(false);
    }
    m_model->removeCitation(citation);
}

// Callers pass the moment at which a mark can change: addReference when the person has exactly one
// citation, removeReference when none is left. Going from 0 to 1 citations posts the refresh,
// going from 1 to 2 does not. The count is of sourceRels(), whereas the table lists
// allSourceRels().
void InfoArea_Sources::postRefreshWhenCheckingCitations(bool condition)
{
    // The diagram marks people without citations: their first and last citations change the marks.
    if (condition && UserDefaults::standard().contains(kCheckForMissingCitations))
        NotificationCenter::defaultCenter().post(QStringLiteral("RefreshAllViews"), nullptr, m_moc);
}

// ---- Citing and removing ---------------------------------------------------------------------------------------

void InfoArea_Sources::addReference(FTSource* source)
{
    if (!m_person || !source)
        return;
    // The person is kept in a local because the page may be showing another one by the time
    // addReferenceToSource returns. The new row is then not added to the wrong person's table,
    // while the refresh still looks at the person who was cited for.
    FTPerson* person = m_person;
    FTSourceRel* citation = person->addReferenceToSource(source);
    if (citation && person == m_person) {
        m_model->addCitation(citation);
        m_tv->selectCitation(citation);
    }
    postRefreshWhenCheckingCitations(person->sourceRels().size() == 1);
}

void InfoArea_Sources::selectASourceFromArray(const QList<FTSource*>& sources, const QString& criteria)
{
    if (!m_moc)
        return;
    auto* dialog = new SelectASourceDialog(m_moc, sources, window());
    // Without criteria the dialog is labelled as showing all sources.
    dialog->setPreselectionCriteria(criteria.isEmpty() ? L("AllSourcesIncl") : criteria);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog deletes itself after closing, so the chosen source is read inside the finished
    // handler, while the dialog still exists. No source chosen means no question and no citation.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<InfoArea_Sources> self(this);
    connect(dialog, &QDialog::finished, this, [self, dialog] {
        if (!self)
            return;
        FTSource* source = dialog->selectedSource();
        self->m_tv->refreshDisplay();
        if (source
            && Alerts::displayYesNoQuery(
                QStringLiteral("%1:\n\n%2").arg(L("AddSourceReference"), source->shortDescriptionWithNumericId()),
                L("AddRef"), L("Cancel")))
            self->addReference(source);
    });
    dialog->open();
}

void InfoArea_Sources::removeReference()
{
    // An edit whose text is refused stops the removal, and the cell stays open for correcting.
    if (!endEditing())
        return;
    FTSourceRel* citation = m_tv->selectedCitation();
    if (!citation || !m_person) {
        DisplayAlert(AlertStyle::Warning, L("SelectSourceRefTryAgain"));
        return;
    }
    FTPerson* person = m_person;
    // The question names the source by its number; a citation without a source is shown as 0.
    const int number = citation->source() ? citation->source()->numericId() : 0;
    if (Alerts::askBeforeDeleting(
            QStringLiteral("%1: %2?").arg(L("RemoveReference")).arg(number), L("Delete"), L("Cancel"))) {
        m_moc->undoManager()->setActionName(L("DeleteSourceRef"));
        // The deletion's notice takes the row out of the table.
        m_moc->deleteObject(citation);
        m_model->removeCitation(citation);
        // The reload also brings the notes view into line with the selection left after the
        // deletion.
        loadSourceRelsArray();
    }
    postRefreshWhenCheckingCitations(person->sourceRels().isEmpty());
}

void InfoArea_Sources::editSource()
{
    // Ending the edit first means the sources editor opens on a citation whose typed values are
    // already stored.
    if (!endEditing())
        return;
    FTSourceRel* citation = m_tv->selectedCitation();
    if (!citation || !citation->source()) {
        DisplayAlert(AlertStyle::Warning, L("SelectSourceTryAgain"));
        return;
    }
    DOvurDocument* doc = SourcesMenuActions::documentOf(m_moc);
    if (!doc || !doc->dovurWindow())
        return;
    auto* editor = new SourcesAddModDel(m_moc, citation->source());
    QPointer<InfoArea_Sources> self(this);
    // The editor may have changed the text that the descriptions are built from, so the rows are
    // measured again when it finishes, whatever its result. The guarded pointer covers a page
    // destroyed while the sheet was open.
    connect(editor, &QDialog::finished, this, [self] {
        if (self)
            self->m_tv->refreshDisplay();
    });
    doc->beginSheet(editor);
}

void InfoArea_Sources::citeActiveSource()
{
    if (!m_moc)
        return;
    // An active source is cited at once. Without one, only answer 0, the first of the two labels,
    // opens the sources editor; nothing is cited on that path, so the user has to ask again
    // afterwards.
    if (FTSource* active = m_moc->activeSource()) {
        addReference(active);
        return;
    }
    if (Prompts::current().choose(L("SourcesTableText"), L("SourcesTableInfo"), { L("ActivateSource"), L("Cancel") })
        == 0)
        SourcesMenuActions::sourcesAddModDel(m_moc, nullptr);
}

void InfoArea_Sources::paintEvent(QPaintEvent* event)
{
    // The page is filled first and the strip painted over its lowest 30 pixels: on a page 400 high
    // the strip starts at 370. It must keep the height of the button row's widget, which uses the
    // same constant.
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    painter.fillRect(QRect(0, height() - kStripHeight, width(), kStripHeight),
        UserDefaults::standard().colorForKey(QStringLiteral("mainWindowBgColour")));
    EditorPage::paintEvent(event);
}
