/*
 * Edits one text field, notes or comments, of the people that pass the filters: people on the
 * left, the text of the selected one on the right. A PersonalTextEditing holds the filtered people
 * and does the changes; the rows of the table follow the order of its people(). Typing is written
 * to the person at once, and m_showing tells the program's own changes of the text view from the
 * user's. Two subclasses add their own buttons and keep their own size; their constructors must
 * add the buttons first and then call orderButtons() and restoreSize().
 */
#include "tools/ui/PersonalTextEditor.h"

#include "tools/TextListModel.h"
#include "tools/ui/ToolsWindowHelpers.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "editor/ui/EditorTableView.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/ui/WindowProgress.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 12;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

PersonalTextEditor::PersonalTextEditor(FTMoc* moc, PersonalTextEditing::Field field, QWidget* parent)
    : QDialog(parent)
    , m_editing(moc, field)
{
    // The field decides the titles and placeholders, and whether there is a filter for family
    // names.
    const bool notes = field == PersonalTextEditing::Notes;
    setWindowTitle(L(notes ? "EditNotesTitle" : "EditCommentsTitle"));
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    m_filter = ToolsWindowHelpers::makeSearchField(
        QStringLiteral("filterField"), L(notes ? "NotesFilterPlaceholder" : "CommentsFilterPlaceholder"));
    connect(m_filter, &QLineEdit::textChanged, this, [this] { find(); });
    filters->addWidget(m_filter, 2);
    // For comments m_familyNameFilter stays null, so code that uses it has to test it first.
    if (notes) {
        m_familyNameFilter = ToolsWindowHelpers::makeSearchField(
            QStringLiteral("familyNameFilterField"), L("FamilyNameFilterOfNotes"));
        connect(m_familyNameFilter, &QLineEdit::textChanged, this, [this] { find(); });
        filters->addWidget(m_familyNameFilter, 1);
    }
    m_notEmpty = new QCheckBox(L("OnlyNotEmptyCheck"));
    m_notEmpty->setObjectName(QStringLiteral("notEmptyCheck"));
    // Checked before the signal is connected, so the handler does not run for this first setting;
    // m_editing has to start with the same one for the box and the list to agree.
    m_notEmpty->setChecked(true);
    connect(m_notEmpty, &QCheckBox::toggled, this, [this](bool on) {
        m_editing.setNotEmptyOnly(on);
        showPeople();
    });
    filters->addWidget(m_notEmpty);
    layout->addLayout(filters);

    m_peopleModel = new TextListModel(L("PeopleHeader"), this);
    m_tv = ToolsWindowHelpers::makeTextTable(QStringLiteral("tv"), m_peopleModel, false, kFontSize);
    // Beside the text of the person chosen: the people.
    m_tv->setAccessibleName(LocalizedString(QStringLiteral("PeopleListSaid")));
    // The names are there to choose from, not to be edited, so no click or key opens an editor in
    // the table.
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Arrow keys as well as clicks move the current row, so the text follows both.
    connect(m_tv->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showSelectedText(); });
    m_textView = new QPlainTextEdit;
    m_textView->setObjectName(QStringLiteral("textView"));
    // Notes and comments as every notes field takes them: Tab goes on to the next control.
    m_textView->setTabChangesFocus(true);
    QFont font = m_textView->font();
    font.setPointSize(kFontSize);
    m_textView->setFont(font);
    // Runs on each change of the text, so nothing typed waits for a later save into the person.
    // While m_showing is true the change came from showSelectedText() and must not be written
    // back; the comparison also avoids a setText() call when the text is the same.
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        FTPerson* person = selectedPerson();
        if (!m_showing && person && m_editing.text(person) != m_textView->toPlainText())
            m_editing.setText(person, m_textView->toPlainText());
    });
    layout->addWidget(ToolsWindowHelpers::sideBySide(m_tv, m_textView, 2, 3), 1);

    m_progressIndicator = new QProgressBar;
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setValue(0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);

    // Left empty here; the subclasses fill this row, which stands above the common buttons.
    m_ownButtons = new QHBoxLayout;
    layout->addLayout(m_ownButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("deleteText"), L("ClearTextButton"), [this] { deleteText(); }, QStringLiteral("edit-clear")));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("promoteToFocalPerson"), L("PromoteButton"), [this] { promoteToFocalPerson(); }));
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("print"), L("PrintCsvButton"), [this] { print(); }, QStringLiteral("document-print")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);
    // Kept so that orderButtons() can go through this row once the subclass has added its own.
    m_commonButtons = buttons;

    SourcesWindowHelpers::usePanelColour(this);
    resize(760, 540);
    showPeople();
}

void PersonalTextEditor::orderButtons()
{
    // The own buttons are made after the common ones, and so would come after them.
    QList<QWidget*> order { m_textView };
    // A stretch is a layout item without a widget, so widget() is null for it and it is left out
    // of the order.
    for (QHBoxLayout* row : { m_ownButtons, m_commonButtons })
        for (int i = 0; i < row->count(); ++i)
            if (QWidget* w = row->itemAt(i)->widget())
                order << w;
    // setTabOrder() links two widgets at a time, so the chain is built pair by pair: text view, A
    // and B need the calls (text view, A) and (A, B).
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void PersonalTextEditor::restoreSize()
{
    // A QSize made without values is -1 by -1 and not valid, so the first window of a kind keeps
    // the 760 by 540 set by the base constructor. That constructor cannot do this step itself,
    // because the prevSize() of the subclass is not reachable until the base is built.
    if (prevSize().isValid() && prevSize().width() > 0)
        resize(prevSize());
}

FTPerson* PersonalTextEditor::selectedPerson() const
{
    // A row can be current without being selected, so both are asked for. The row is also checked
    // against the number of people: row 4 of a list of 3 gives null instead of reading past the
    // end.
    const QModelIndex current = m_tv->selectionModel()->currentIndex();
    const QList<FTPerson*>& people = m_editing.people();
    return current.isValid() && m_tv->selectionModel()->isSelected(current) && current.row() < people.size()
        ? people[current.row()]
        : nullptr;
}

void PersonalTextEditor::selectPerson(FTPerson* person)
{
    // A person who is not in the list, or a null one, gives -1; then both the selection and the
    // current row are cleared.
    const int row = int(m_editing.people().indexOf(person));
    if (row < 0)
        m_tv->selectionModel()->clear();
    else
        m_tv->selectionModel()->setCurrentIndex(
            m_peopleModel->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // If the row number stays the same, no currentRowChanged is sent, though another person may
    // now stand in that row, so the text is brought up to date here in any case.
    showSelectedText();
}

void PersonalTextEditor::showPeople()
{
    FTPerson* chosen = selectedPerson();
    QStringList names;
    names.reserve(m_editing.people().size());
    for (const FTPerson* p : m_editing.people())
        names << BidiText::shownNameWithYears(p);
    // Held while the table is refilled, so that a change of the text view during that time is not
    // taken for typing and stored.
    m_showing = true;
    m_peopleModel->setTexts(names);
    m_showing = false;
    // For an empty list value(0) is null, which makes selectPerson() clear the selection and
    // disable the text view.
    selectPerson(chosen ? chosen : m_editing.people().value(0));
}

void PersonalTextEditor::showSelectedText()
{
    const FTPerson* person = selectedPerson();
    const QString text = m_editing.text(person);
    m_showing = true;
    // With nobody selected there is no person to write to, so the view takes no typing.
    m_textView->setEnabled(person != nullptr);
    const bool notes = m_editing.field() == PersonalTextEditing::Notes;
    m_textView->setAccessibleName(L(notes ? "NotesOfSaid" : "CommentsOfSaid").arg(BidiText::shownNameOf(person)));
    // setPlainText() puts the cursor at the start and drops the undo history, so it is called only
    // when the text really differs.
    if (m_textView->toPlainText() != text)
        m_textView->setPlainText(text);
    m_showing = false;
}

void PersonalTextEditor::find()
{
    // Both filters are handed over on each change, whichever field was typed in, and the list is
    // filled once afterwards.
    m_editing.setFilter(m_filter->text());
    if (m_familyNameFilter)
        m_editing.setFamilyNameFilter(m_familyNameFilter->text());
    showPeople();
}

void PersonalTextEditor::deleteText()
{
    // Only the text view is brought up to date; the table keeps its rows, so the person stays
    // selected after the text is cleared.
    m_editing.clearText(selectedPerson());
    showSelectedText();
}

void PersonalTextEditor::promoteToFocalPerson() { m_editing.promoteToFocalPerson(selectedPerson()); }

void PersonalTextEditor::withProgress(const std::function<void(ModelProgress*)>& pass)
{
    // The bar shows only while a pass runs.
    m_progressIndicator->show();
    // Lives until the end of this method, so the pass may use the pointer only while it runs and
    // must not keep it.
    WindowProgress progress(nullptr, m_progressIndicator);
    pass(&progress);
    // Put back to 0 so that the next pass does not open with a full bar.
    m_progressIndicator->setValue(0);
    m_progressIndicator->hide();
}

void PersonalTextEditor::print()
{
    withProgress([this](ModelProgress* progress) { m_editing.print(progress); });
}

void PersonalTextEditor::close()
{
    m_textView->clearFocus();
    // prevSize() returns a reference to the size kept by the subclass, so this assignment is what
    // restoreSize() reads in the next window.
    prevSize() = size();
    // Saving belongs to the notes editor alone, and only if there is a database to save.
    if (m_editing.field() == PersonalTextEditing::Notes && m_editing.moc())
        m_editing.moc()->saveMoc();
    done(0);
}

// Escape and the window's own close button reach a QDialog through reject(), so sending it to
// close() gives them the same steps as the Close button.
void PersonalTextEditor::reject() { close(); }

// ---- Comments ----

EditPersonalComments::EditPersonalComments(FTMoc* moc, QWidget* parent)
    : PersonalTextEditor(moc, PersonalTextEditing::Comments, parent)
{
    setObjectName(QStringLiteral("EditPersonalComments"));
    ownButtons()->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("deleteAllLinesThatContainTheFilterString"),
        L("DeleteLinesButton"), [this] { deleteAllLinesThatContainTheFilterString(); }, QStringLiteral("edit-delete")));
    ownButtons()->addStretch();
    // Has to come after the last own button, since a button added later would be missing from the
    // tab order.
    orderButtons();
    restoreSize();
}

QSize& EditPersonalComments::prevSize() const
{
    // One size for all windows of this class, kept until the program ends; the notes editor has
    // another, so the two do not change each other's size.
    static QSize size;
    return size;
}

void EditPersonalComments::deleteAllLinesThatContainTheFilterString()
{
    withProgress([this](ModelProgress* progress) { m_editing.deleteAllLinesThatContainTheFilterString(progress); });
    // Removing lines can change who matches the filter and who has any text left, so the list of
    // people is filled again, not only the text view.
    showPeople();
}

// ---- Notes ----

EditPersonalNotes::EditPersonalNotes(FTMoc* moc, QWidget* parent)
    : PersonalTextEditor(moc, PersonalTextEditing::Notes, parent)
{
    setObjectName(QStringLiteral("EditPersonalNotes"));
    // Makes one button from its object name, its text key and the method it calls. The method
    // pointer is copied into the click handler, because the parameters of this lambda are gone by
    // the time of a click.
    auto add = [this](const char* name, const char* key, void (EditPersonalNotes::*action)()) {
        ownButtons()->addWidget(SourcesWindowHelpers::makeButton(
            QString::fromLatin1(name), L(key), [this, action] { (this->*action)(); }));
    };
    add("replaceSpaceLinefeedWithSpace", "JoinLinesButton", &EditPersonalNotes::replaceSpaceLinefeedWithSpace);
    add("replaceSpaceLinefeedWithSpaceAll", "JoinLinesAllButton", &EditPersonalNotes::replaceSpaceLinefeedWithSpaceAll);
    add("replaceLinefeedSpaceWithLinefeed", "UnindentButton", &EditPersonalNotes::replaceLinefeedSpaceWithLinefeed);
    add("replaceLinefeedSpaceWithLinefeedAll", "UnindentAllButton",
        &EditPersonalNotes::replaceLinefeedSpaceWithLinefeedAll);
    ownButtons()->addWidget(SourcesWindowHelpers::makeHelpButton(
        QStringLiteral("helpForReplaceLinefeed"), [this] { helpForReplaceLinefeed(); }));
    ownButtons()->addStretch();
    orderButtons();
    restoreSize();
}

QSize& EditPersonalNotes::prevSize() const
{
    static QSize size;
    return size;
}

void EditPersonalNotes::replaceSpaceLinefeedWithSpace()
{
    textView()->clearFocus();
    // Changes the stored text of the selected person, not the view, so the view has to be filled
    // again from the person afterwards.
    m_editing.replaceSpaceLinefeedWithSpace(selectedPerson());
    showSelectedText();
}

void EditPersonalNotes::replaceLinefeedSpaceWithLinefeed()
{
    textView()->clearFocus();
    m_editing.replaceLinefeedSpaceWithLinefeed(selectedPerson());
    showSelectedText();
}

void EditPersonalNotes::replaceSpaceLinefeedWithSpaceAll()
{
    // Goes over more than the selected person, hence the progress bar; afterwards only the text on
    // show is read again, and the table of people keeps its rows.
    withProgress([this](ModelProgress* progress) { m_editing.replaceSpaceLinefeedWithSpaceAll(progress); });
    showSelectedText();
}

void EditPersonalNotes::replaceLinefeedSpaceWithLinefeedAll()
{
    withProgress([this](ModelProgress* progress) { m_editing.replaceLinefeedSpaceWithLinefeedAll(progress); });
    showSelectedText();
}

void EditPersonalNotes::helpForReplaceLinefeed()
{
    Alerts::displayMsgWithTitle(L("helpForReplaceLinefeedTitle"), L("helpForReplaceLinefeedInfo"));
}
