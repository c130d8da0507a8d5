/*
 * Runs the modal panel for the active source and hands its outcome to the caller.
 * selectActiveSource() is the way in: it chooses between the panel and the sources editor, and
 * reads the result that done() left. Inside the panel, showActiveSource() fills the label, the
 * citation table and the notes from the moc's active source, and must run again after that source
 * changes. The notes follow the table's selection.
 */
#include "sources/ui/ActiveSourceSelect.h"

#include "sources/CitationOwnerPromotion.h"
#include "sources/SourceCatalogue.h"
#include "sources/SourceHooks.h"
#include "sources/WhereUsedModel.h"
#include "sources/ui/SelectASourceButton.h"
#include "sources/ui/SourcesMenuActions.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "shell/ui/DOvurDocument.h"
#include "shell/ui/ToolbarController.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// A default QSize is -1 by -1, so until a size is stored the width test in the constructor fails
// and the built-in size stands.
QSize g_prevSize;
constexpr int kFontSize = 11;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

QSize ActiveSourceSelect::prevSize()
{
    return g_prevSize;
}

void ActiveSourceSelect::setPrevSize(const QSize& size)
{
    g_prevSize = size;
}

void ActiveSourceSelect::selectActiveSource(DOvurDocument* document)
{
    if (!document)
        return;
    FTMoc* moc = document->moc();
    if (!moc->activeSource()) {
        SourcesMenuActions::sourcesAddModDel(moc, nullptr);
    } else {
        document->endEditing();
        // The panel lives to the end of this block: after a result of 1 it is already hidden but
        // still exists while the sources editor is called.
        ActiveSourceSelect panel(moc, document->dovurWindow());
        if (panel.exec() == 1)
            SourcesMenuActions::sourcesAddModDel(moc, nullptr);
    }
    // Reached from both branches, since either may have changed the active source.
    if (ToolbarController* toolbar = document->toolbarController())
        toolbar->setActiveSourceButtonCell();
}

// The order matters: the table needs the citation model, the selection connection needs the table,
// and showActiveSource() comes last because it writes to the label, the model and the notes view.
ActiveSourceSelect::ActiveSourceSelect(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("ActiveSourceSelect"));
    setWindowTitle(L("ActiveSourcePanelTitle"));
    auto* layout = new QVBoxLayout(this);

    auto* sourceRow = new QHBoxLayout;
    m_sourceLabel = SourcesWindowHelpers::makeSourceLabel(QStringLiteral("activeSource"));
    sourceRow->addWidget(m_sourceLabel, 1);
    m_selectASourceButton = new SelectASourceButton;
    m_selectASourceButton->setText(L("ChooseActiveSource"));
    m_selectASourceButton->setMoc(moc);
    m_selectASourceButton->setDelegate(static_cast<SelectASourceDelegate*>(this));
    sourceRow->addWidget(m_selectASourceButton, 0, Qt::AlignTop);
    layout->addLayout(sourceRow);

    m_citations = new WhereUsedModel(this);
    m_tv = SourcesWindowHelpers::makeListTable(QStringLiteral("tv"), m_citations, false, kFontSize);
    m_tv->setAccessibleName(L("ActiveSourceCitationsSaid"));
    m_tv->horizontalHeader()->resizeSection(WhereUsedModel::WhereUsedColumn, 320);
    m_tv->horizontalHeader()->resizeSection(WhereUsedModel::PageRefColumn, 150);
    m_tv->horizontalHeader()->setStretchLastSection(true);
    connect(m_tv, &QTableView::doubleClicked, this, [this] { promoteToFocalPerson(); });

    m_notesTextView = SourcesWindowHelpers::makeNotesView(13);
    layout->addWidget(SourcesWindowHelpers::stackTableOverNotes(m_tv, m_notesTextView), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("promoteToFocalPerson"),
        L("PromoteToFocalPerson"), [this] { promoteToFocalPerson(); }, QStringLiteral("go-jump")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("deactivateActiveSource"),
        L("SourcesDeactivateButton"), [this] { deactivateActiveSource(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("changeActiveSource"),
        L("ChangeActiveSourceButton"), [this] { changeActiveSource(); }));
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { done(0); }));
    layout->addLayout(buttons);
    SourcesWindowHelpers::usePanelColour(this);

    // The selection model exists only once the table has its model; giving the table another model
    // would replace it and leave this connection on the old one.
    connect(m_tv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionDidChange(); });
    resize(720, 440);
    if (g_prevSize.width() > 0)
        resize(g_prevSize);
    showActiveSource();
}

ActiveSourceSelect::~ActiveSourceSelect() = default;

// Setting the source resets the model, and a reset clears the selection without a selectionChanged
// signal. The direct call to selectionDidChange() is therefore what empties the notes of the
// former source.
void ActiveSourceSelect::showActiveSource()
{
    FTSource* active = m_moc->activeSource();
    m_sourceLabel->setText(active ? active->shortDescriptionWithNumericId() : QString());
    m_citations->setSource(active);
    selectionDidChange();
}

FTSourceRel* ActiveSourceSelect::selectedCitation() const
{
    return SourcesWindowHelpers::selectedCitation(m_tv, m_citations);
}

void ActiveSourceSelect::selectionDidChange()
{
    const FTSourceRel* citation = selectedCitation();
    m_notesTextView->setPlainText(citation ? citation->notes() : QString());
}

// A null source leaves the active one as it is.
void ActiveSourceSelect::addReference(FTSource* source)
{
    if (!source)
        return;
    m_moc->setActiveSource(source);
    // The page reference belonged to the former source, so it is emptied before the change is
    // announced and shown.
    m_moc->setActiveSourcePageRef(QString());
    SourceHooks::noteActiveSourceChanged(*m_moc);
    showActiveSource();
}

void ActiveSourceSelect::deactivateActiveSource()
{
    SourceCatalogue::deactivateActiveSource(m_moc);
    done(0);
}

void ActiveSourceSelect::changeActiveSource()
{
    done(1);
}

// Serves both the button and a double click; without a selected citation it does nothing, and the
// panel stays open in either case.
void ActiveSourceSelect::promoteToFocalPerson()
{
    if (FTSourceRel* citation = selectedCitation())
        CitationOwnerPromotion::promoteToFocalPerson(citation);
}

// QDialog's own Escape and window-close handling also ends here through reject(), with 0, so the
// size is kept however the panel closes. It is read before the base call, which hides the dialog.
void ActiveSourceSelect::done(int result)
{
    g_prevSize = size();
    QDialog::done(result);
}
