#include "tools/ui/TodoReview.h"

#include "tools/TextListModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

TodoReview::TodoReview(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
    , m_todos(moc)
{
    setObjectName(QStringLiteral("TodoReview"));
    setWindowTitle(L("TodoReviewTitle"));
    auto* layout = new QVBoxLayout(this);
    m_model = new TextListModel(L("TodoPeopleHeader"), this);
    m_tv = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv_people"), m_model, true, kFontSize);
    m_tv->setAccessibleName(L("TodoPeopleHeader"));
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection model belongs to the model set on the table, so this connection has to follow
    // makeTextTable, which sets it.
    connect(m_tv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showNote(); });
    m_note = new QTextEdit;
    m_note->setObjectName(QStringLiteral("note"));
    // Beside the list of people: the chosen person's note.
    m_note->setAccessibleName(LocalizedString(QStringLiteral("TodoNoteSaid")));
    m_note->setReadOnly(true);
    QFont font = m_note->font();
    font.setPointSize(kFontSize);
    m_note->setFont(font);
    layout->addWidget(ToolsWindowHelpers::sideBySide(m_tv, m_note, 1, 1), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("delete"), L("ClearTextButton"), [this] { remove(); }, QStringLiteral("edit-delete")));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("printAll"), L("PrintAllButton"), [this] { printAll(); }, QStringLiteral("document-print")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);
    SourcesWindowHelpers::usePanelColour(this);
    resize(640, 420);
    // Comes last because it fills the model, selects a row and writes to the note pane, which must
    // all exist by then.
    loadPeopleArray();
}

void TodoReview::loadPeopleArray()
{
    m_todos.loadPeopleArray();
    QStringList names;
    for (const FTPerson* p : m_todos.people())
        names << BidiText::shownNameWithYears(p);
    m_model->setTexts(names);
    if (!names.isEmpty())
        selectRows({0});
    // With no names no row gets selected, and this call is what blanks the pane.
    showNote();
}

void TodoReview::selectRows(const QList<int>& rows)
{
    QItemSelection selection;
    for (const int row : rows)
        selection.select(m_model->index(row, 0), m_model->index(row, 0));
    // ClearAndSelect replaces the earlier selection, so the rows given are the only ones selected
    // afterwards.
    m_tv->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TodoReview::showNote()
{
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_tv);
    // None or several selected rows leave the pane blank, since it can show only one person's
    // note.
    const FTPerson* person = rows.size() == 1 ? m_todos.people().value(rows.first()) : nullptr;
    m_note->setPlainText(person ? person->todo() : QString());
}

void TodoReview::remove()
{
    const QList<int> rows = ToolsWindowHelpers::selectedRows(m_tv);
    // The table allows several rows to be selected, but clearing works on exactly one; any other
    // number gives the alert and changes nothing.
    if (rows.size() != 1) {
        DisplayAlert(AlertStyle::Warning, L("SelectPersonTryAgain"));
        return;
    }
    m_todos.remove(m_todos.people().value(rows.first()));
    QStringList names;
    for (const FTPerson* p : m_todos.people())
        names << BidiText::shownNameWithYears(p);
    m_model->setTexts(names);
    // The selection stays at the same row, or moves to the new last one: with row 2 cleared and
    // two names left, min(2, 1) selects row 1. An empty list selects nothing, as the bound would
    // be -1.
    if (!names.isEmpty())
        selectRows({std::min(rows.first(), int(names.size()) - 1)});
    showNote();
}

void TodoReview::printAll() { m_todos.printAll(); }

void TodoReview::close()
{
    // Removals are saved here, when the sheet ends, and not in remove().
    if (m_moc)
        m_moc->saveMoc();
    done(0);
}

void TodoReview::reject() { close(); }
