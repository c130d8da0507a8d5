/*
 * Shows the family names on the left and the people of the selected one on the right, and passes
 * renames and conversions to a FamilyNamesEditing. The full list of names is kept apart from the
 * filtered one in the table, so typing in the filter only narrows m_familyNames, while
 * loadFamilyNames() asks for the names afresh. Both ways end in showFamilyNames(), which fills the
 * table, picks a row and loads the people. A rename or conversion that changed something goes
 * through loadFamilyNames() as well, selecting the name in its new form.
 */
#include "tools/ui/FamilyNamesEditor.h"

#include "tools/TextListModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "model/BidiText.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

FamilyNamesEditor::FamilyNamesEditor(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_editing(moc)
{
    setObjectName(QStringLiteral("FamilyNamesEditor"));
    setWindowTitle(L("FamilyNamesTitle"));
    auto* layout = new QVBoxLayout(this);

    m_filterSearchField
        = ToolsWindowHelpers::makeSearchField(QStringLiteral("filterSearchField"), L("FamilyNameFilterPlaceholder"));
    connect(m_filterSearchField, &QLineEdit::textChanged, this, [this](const QString& text) { findFamilyName(text); });
    layout->addWidget(m_filterSearchField);

    m_familyNamesModel = new TextListModel(L("FamilyNamesHeader"), this);
    // The timer has this dialog as its context, so a rename still waiting is dropped if the dialog
    // is destroyed first.
    m_familyNamesModel->rename = [this](int row, const QString& typed) {
        // After the edit has closed: the rename asks person by person.
        QTimer::singleShot(0, this, [this, row, typed] { renameFamilyName(row, typed); });
        return true;
    };
    // Affects the display only: selecting, renaming and looking up people work with text(), not
    // with the form made here.
    m_familyNamesModel->shown = [](const QString& name) { return BidiText::shownName(name); };
    m_tv1 = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv1"), m_familyNamesModel, false, kFontSize);
    // Follows every change of selection, by mouse, by keyboard or by code.
    connect(m_tv1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { loadSelectedPeople(); });
    m_peopleModel = new TextListModel(L("PeopleWithFamilyName"), this);
    m_tv2 = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv2"), m_peopleModel, false, kFontSize);
    // The people are told by their column's heading, as the eye tells them; the family names by whose they are.
    m_tv1->setAccessibleName(L("FamilyNamesListSaid"));
    m_tv2->setAccessibleName(L("PeopleWithFamilyName"));
    layout->addWidget(ToolsWindowHelpers::sideBySide(m_tv1, m_tv2, 2, 3), 1);

    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("capitaliseAllFamilyNames"),
        L("CapitaliseAllButton"), [this] { capitaliseAllFamilyNames(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("uppercaseAllFamilyNames"),
        L("UppercaseAllButton"), [this] { uppercaseAllFamilyNames(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("refresh"), L("RefreshButton"), [this] { refresh(); }, QStringLiteral("view-refresh")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { done(0); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(620, 560);
    loadFamilyNames();
}

FamilyNamesEditor::~FamilyNamesEditor() = default;

void FamilyNamesEditor::loadFamilyNames(const QString& name)
{
    // The filter is left as it is, so a name asked for here may be in m_familyNames and still not
    // be in the table.
    m_familyNames = m_editing.familyNames();
    showFamilyNames(name);
}

void FamilyNamesEditor::showFamilyNames(const QString& select)
{
    // An edit still open belongs to a row of the old list, so it is given up before the texts
    // under it are replaced.
    m_tv1->abandonEditing();
    m_familyNamesModel->setTexts(FamilyNamesEditing::filtered(m_familyNames, m_filter));
    // The name asked for is selected if it is listed, else the first row, else nothing. With Abel,
    // Berg and Cole listed, Berg gives row 1, Zorn gives -1 and so row 0, and an empty table gives
    // -1 and clears the selection.
    const int found = select.isEmpty() ? -1 : m_familyNamesModel->rowOf(select);
    const int row = found >= 0 ? found : (m_familyNamesModel->rowCount() > 0 ? 0 : -1);
    QItemSelectionModel* selection = m_tv1->selectionModel();
    if (row >= 0) {
        const QModelIndex index = m_familyNamesModel->index(row, 0);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_tv1->scrollTo(index);
    } else {
        selection->clearSelection();
    }
    // Called directly because the selection model sends its signal only when the selection really
    // changes, and the people must be right in any case.
    loadSelectedPeople();
}

QString FamilyNamesEditor::selectedFamilyName() const
{
    // The result is an empty string when no row is selected, which callers pass on as it is.
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_tv1);
    return rows.isEmpty() ? QString() : m_familyNamesModel->text(rows.first());
}

void FamilyNamesEditor::loadSelectedPeople()
{
    // m_people and the rows of the right-hand table are in the same order, so row n of the table
    // is m_people[n]; change the two together.
    m_people = m_editing.peopleWithFamilyName(selectedFamilyName());
    QStringList names;
    names.reserve(m_people.size());
    for (const FTPerson* p : std::as_const(m_people))
        names << BidiText::shownNameOf(p);
    m_peopleModel->setTexts(names);
}

void FamilyNamesEditor::findFamilyName(const QString& typed)
{
    // The list holds family names of several words ("van der Berg"): a blank is part of what is looked for.
    m_filter = typed.trimmed();
    // The selected name is read before the list is rebuilt, so it stays selected as long as the
    // new filter lets it through.
    showFamilyNames(selectedFamilyName());
}

void FamilyNamesEditor::renameFamilyName(int row, const QString& typed)
{
    const QString old = m_familyNamesModel->text(row);
    if (row < 0 || row >= m_familyNamesModel->rowCount())
        return;
    // The people of the name edited, whatever row was selected meanwhile.
    const QList<FTPerson*> people = m_editing.peopleWithFamilyName(old);
    // The result is the number of changes, and with 0 the list is not reloaded. The name is
    // trimmed for the search, so a typed " Bergh " selects the row Bergh; if the filter hides that
    // name, the first row is selected.
    if (m_editing.changeFamilyNamesFrom(old, typed, people) > 0)
        loadFamilyNames(typed.trimmed());
}

void FamilyNamesEditor::capitaliseAllFamilyNames() { convert(FamilyNamesEditing::Capitalised); }

void FamilyNamesEditor::uppercaseAllFamilyNames() { convert(FamilyNamesEditing::Uppercase); }

void FamilyNamesEditor::convert(int mode)
{
    // The edit in the list is ended before the names are converted, and the selected name is noted
    // while the table still has the old texts.
    m_tv1->endEditing();
    const QString selected = selectedFamilyName();
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    // There is no label in this window to count in, so the progress gets only the bar.
    WindowProgress progress(nullptr, m_progressIndicator);
    const int changed = m_editing.convertAllFamilyNamesUsingMode(mode, &progress);
    m_progressIndicator->hide();
    // The list shows the names as they now are, the one selected under its new form (changes made elsewhere wait
    // for Refresh).
    if (changed > 0) {
        // Reloading with the old spelling would no longer find the row: if Berg has become BERG,
        // BERG must be looked for. A null result stands for no converted form, and the old name is
        // then used.
        const QString to = FamilyNamesEditing::converted(selected, mode);
        loadFamilyNames(to.isNull() ? selected : to);
    }
}
