// The event editor's citations: the table of the citations page, on the event.

#include "tools/ui/EventEditorController.h"

#include "sources/CitationTableModel.h"
#include "sources/ui/CitationPanes.h"
#include "sources/ui/CitationTableView.h"
#include "sources/ui/SelectASourceButton.h"
#include "sources/ui/SelectASourceDialog.h"
#include "sources/ui/SourcesAddModDel.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/NotesTextEdit.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Prompts.h"

#include "shell/Alerts.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// The model and window layers name their texts by key; this looks one up in the strings of the
// running language.
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

// Builds the whole citations pane and returns it without a parent, so the caller has to place it
// in a layout. The cite button is given m_moc here, so that member must be set before this runs.
QWidget* EventEditorController::buildCitations()
{
    // The model comes first because the table, the column widths and the removal of deleted
    // citations below all work through it.
    m_citations = new CitationTableModel(
        {CitationTableModel::SourceDescription, CitationTableModel::PageRef, CitationTableModel::Topic}, this);

    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(L("EventCitationsLabel"));
    heading->setObjectName(QStringLiteral("citationsLabel"));
    layout->addLayout(CitationPanes::makeHeadingRow(heading, [this] { refreshDisplay(); }, true));

    m_tv = new CitationTableView(m_citations);
    m_tv->setObjectName(QStringLiteral("sourceRelsTableView"));
    // The heading stands over the table and its notes side by side: a reader is told it of the table.
    m_tv->setAccessibleName(heading->text());
    QHeaderView* header = m_tv->horizontalHeader();
    header->resizeSection(m_citations->sectionOf(CitationTableModel::SourceDescription), 240);
    // The page column is narrow, but never narrower than its heading.
    const int pageRef = m_citations->sectionOf(CitationTableModel::PageRef);
    // The width is the larger of 110 and the heading's text plus 24. A heading 70 pixels wide
    // gives max(110, 94) = 110, and one 100 pixels wide gives 124.
    const QString pageRefTitle = m_citations->headerData(pageRef, Qt::Horizontal, Qt::DisplayRole).toString();
    header->resizeSection(pageRef, std::max(110, header->fontMetrics().horizontalAdvance(pageRefTitle) + 24));
    // The table has no source number column; the sources editor opens from its button.
    m_tv->editSource = [this] { editSources(); };
    m_tv->keyR = [this] { citeActiveSource(); };
    // Keeps the notes beside the table in step with the selected row. A signal that leaves the
    // same citation selected is ignored, so text being typed in its notes is not replaced by the
    // stored text.
    connect(m_tv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        FTSourceRel* citation = m_tv->selectedCitation();
        if (citation == m_notesCitation)
            return;
        // The edit must end while m_notesCitation is still the citation being left, because the
        // commit below writes to that member. After showNotesOf the typed text would go to the
        // newly selected citation.
        m_citationNotes->endEditing();
        showNotesOf(citation);
    });

    m_citationNotes = new NotesTextEdit;
    m_citationNotes->setObjectName(QStringLiteral("citationNotes"));
    m_citationNotes->setPlaceholderText(L("CitationNotesPlaceholder"));
    m_citationNotes->setEnabled(false);
    // Writes to the citation whose notes are shown, not to the table's selection, which has
    // already moved on when a change of row ends the edit. A deleted citation or unchanged text is
    // left alone.
    m_citationNotes->commit = [this](const QString& text) {
        if (m_notesCitation && !m_notesCitation->isDeleted() && m_notesCitation->notes() != text)
            m_notesCitation->setNotes(text);
    };
    m_split = new QSplitter(Qt::Horizontal);
    m_split->setObjectName(QStringLiteral("verticalSplitView"));
    // Neither the table nor the notes can be dragged down to no width at all.
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_tv);
    m_split->addWidget(m_citationNotes);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 1);
    layout->addWidget(m_split, 1);

    auto* buttons = new QHBoxLayout;
    // The button knows this editor only as a delegate: a chosen source comes back through
    // addReference, and a list to choose from through selectASourceFromArray.
    m_selectASourceButton = CitationPanes::makeCiteASourceButton(
        m_moc, static_cast<SelectASourceDelegate*>(this), L("CiteASourceForEventTip"));
    buttons->addWidget(m_selectASourceButton);
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("removeReference"), L("RemoveCitationButton"),
        [this] { removeReference(); }, QStringLiteral("list-remove")));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("editSources"), L("EditSourceButton"), [this] { editSources(); }, QStringLiteral("document-edit")));
    buttons->addStretch();
    layout->addLayout(buttons);

    // A citation deleted elsewhere (its citation sheet) leaves the table, as a bound list would.
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("SourceRelToBeDeleted"), nullptr,
        [this](const Notification& n) {
            // The observer is registered for every sender, so deletions in other open databases
            // arrive here too and are dropped by their context.
            if (!m_moc || n.context != m_moc)
                return;
            const auto* citation = static_cast<const FTSourceRel*>(n.object);
            // Letting go of the citation first leaves the notes' commit without a target, so
            // nothing is written to an object about to be deleted.
            if (citation == m_notesCitation)
                showNotesOf(nullptr);
            m_citations->removeCitation(citation);
        },
        this);
    return pane;
}

void EventEditorController::loadSourceRels()
{
    // Without an event the table is emptied.
    m_citations->setCitations(m_event ? m_event->sourceRels() : QList<FTSourceRel*>());
    // The notes are set directly because the selection handler skips a citation it already shows,
    // and that citation's stored notes may have changed.
    showNotesOf(m_tv->selectedCitation());
}

// Changes the commit's target and the shown text together. Unsaved typing is not kept here, so a
// caller that wants it must end the edit first. Null empties and disables the notes.
void EventEditorController::showNotesOf(FTSourceRel* citation)
{
    m_notesCitation = citation;
    m_citationNotes->setEnabled(citation != nullptr);
    m_citationNotes->setValue(citation ? citation->notes() : QString());
}

void EventEditorController::addReference(FTSource* source)
{
    if (!m_event || !source)
        return;
    // No citation, or one already deleted, leaves the table as it was.
    if (FTSourceRel* citation = m_event->addReferenceToSource(source)) {
        if (citation->isDeleted())
            return;
        // The row has to exist before it can be selected. Selecting it also ends the edit of the
        // previous notes and shows the new citation's.
        m_citations->addCitation(citation);
        m_tv->selectCitation(citation);
        refreshDisplay();
    }
}

void EventEditorController::selectASourceFromArray(const QList<FTSource*>& sources, const QString& criteria)
{
    if (!m_moc)
        return;
    auto* dialog = new SelectASourceDialog(m_moc, sources, this);
    // A search without criteria is announced as covering all sources.
    dialog->setPreselectionCriteria(criteria.isEmpty() ? L("AllSourcesIncl") : criteria);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<EventEditorController> self(this);
    connect(dialog, &QDialog::finished, this, [self, dialog] {
        if (!self)
            return;
        // The dialog deletes itself on closing, but that deletion waits for the event loop, so its
        // choice can still be read in this handler.
        FTSource* source = dialog->selectedSource();
        self->refreshDisplay();
        if (source
            && Alerts::displayYesNoQuery(
                QStringLiteral("%1:\n\n%2").arg(L("AddSourceReference"), source->shortDescriptionWithNumericId()),
                L("AddRef"), L("Cancel")))
            self->addReference(source);
    });
    dialog->open();
}

void EventEditorController::removeReference()
{
    // An edit in the table that refuses to end stops the removal before anything is asked.
    if (!m_tv->endEditing())
        return;
    m_citationNotes->endEditing();
    FTSourceRel* citation = m_tv->selectedCitation();
    if (!citation || !m_moc) {
        DisplayAlert(AlertStyle::Warning, L("SelectSourceTryAgain"));
        return;
    }
    // A citation without a source is asked about as number 0.
    const int number = citation->source() ? citation->source()->numericId() : 0;
    if (!Alerts::askBeforeDeleting(
            QStringLiteral("%1: %2?").arg(L("RemoveReference")).arg(number), L("Delete"), L("Cancel")))
        return;
    m_moc->undoManager()->setActionName(L("DeleteSourceRef"));
    // The notes and the table give up the pointer before the object is deleted. The notes go
    // first, so that a change of selection caused by removing the row finds no citation to write
    // to.
    if (citation == m_notesCitation)
        showNotesOf(nullptr);
    m_citations->removeCitation(citation);
    m_moc->deleteObject(citation);
    // Saved at once; nothing else is told: only this editor shows the event's citations.
    m_moc->saveMoc();
}

void EventEditorController::editSources()
{
    CitationPanes::editSelectedSource(m_tv, m_moc, this, [this] { refreshDisplay(); });
}

void EventEditorController::showAllFields()
{
    // The choice is a static setting of the model class, not of this table, so the table has to be
    // refreshed to show it.
    CitationTableModel::showSourceFields(true);
    refreshDisplay();
}

void EventEditorController::showTitleOnly()
{
    CitationTableModel::showSourceFields(false);
    refreshDisplay();
}

void EventEditorController::refreshDisplay()
{
    m_tv->refreshDisplay();
}

void EventEditorController::citeActiveSource()
{
    if (!m_moc)
        return;
    if (FTSource* active = m_moc->activeSource()) {
        // With an active source but no selected person nothing happens, and the prompt below is
        // not shown either.
        if (FTPerson* person = m_moc->selectedPerson())
            person->addReferenceToSource(active);
        return;
    }
    // The result is the index of the chosen button: 0 opens the sources editor, anything else
    // gives up. Opening it cites nothing here; the key has to be pressed again once a source is
    // active.
    if (Prompts::current().choose(L("SourcesTableText"), L("SourcesTableInfo"), {L("ActivateSource"), L("Cancel")})
        != 0)
        return;
    // The sources editor, where a source can be made active, on this editor: its window has a sheet already.
    auto* editor = new SourcesAddModDel(m_moc, nullptr, this);
    editor->setWindowModality(Qt::WindowModal);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}
