/*
 * Builds a dialog that lists the project views beside the chosen view's name, notes, comments and
 * members, and passes the work itself to `m_editing`. Edits go from the fields into the selected
 * view, and the `changed` callback of the editing's list runs `showViews`, which rebuilds the list
 * and then has `showSelectedView` fill the fields. The two share `m_showing`, which tells the
 * signal handlers that a change comes from redrawing and not from the user. The name is stored
 * when its edit ends, the notes and comments as they are typed, so closing and printing first take
 * the focus off the name field.
 */
#include "tools/ui/ProjectViewsAddModDel.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/BidiText.h"
#include "shell/Alerts.h"
#include "shell/FileOpener.h"
#include "shell/ui/SetFontSize.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kFontSize = 11;

QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

QListWidget* makeList(const QString& objectName)
{
    auto* list = new QListWidget;
    list->setObjectName(objectName);
    list->setAlternatingRowColors(true);
    // The desktop's text size, as the labels beside the list.
    QFont font = list->font();
    font.setPointSize(desktopPointSize(kFontSize));
    list->setFont(font);
    return list;
}
}

ProjectViewsAddModDel::ProjectViewsAddModDel(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_editing(moc)
{
    setObjectName(QStringLiteral("ProjectViewsAddModDel"));
    setWindowTitle(L("ProjectViewsEditorTitle"));
    auto* layout = new QVBoxLayout(this);

    // Left: the views with Add and Remove under them.
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(L("ProjectViewsHeader")));
    m_views = makeList(QStringLiteral("projectViewsTableView"));
    // Its heading says what the window's title says; a reader is told whose they are.
    m_views->setAccessibleName(L("ProjectViewsListSaid"));
    // Clearing and refilling the list in `showViews` also moves the current row; without the check
    // those moves would be taken for a choice by the user.
    connect(m_views, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            selectRow(row);
    });
    leftLayout->addWidget(m_views, 1);
    auto* addRemove = new QHBoxLayout;
    addRemove->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("addView"), L("Add"), [this] { addView(); }, QStringLiteral("list-add")));
    addRemove->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("removeView"), L("RemoveViewButton"), [this] { removeView(); }, QStringLiteral("list-remove")));
    addRemove->addStretch();
    leftLayout->addLayout(addRemove);

    // Right: the chosen view's fields and people.
    auto* right = new QWidget;
    auto* form = new QFormLayout(right);
    form->setContentsMargins(0, 0, 0, 0);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("name"));
    // Return and leaving the field can each end the edit, so the comparison keeps an unchanged
    // name from being stored again. A new name has the list rebuilt, since its rows show the
    // names.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        FTProjectView* view = m_editing.selectedView();
        if (view && view->name() != m_name->text()) {
            view->setName(m_name->text());
            m_editing.reload();
            showViews();
        }
    });
    form->addRow(L("ProjectViewNameLabel"), m_name);
    // Notes and comments differ only in the setter and getter, passed as member pointers. The view
    // is looked up at each change and not captured, so one connection serves whichever view is
    // selected then.
    auto makeText = [this](const QString& objectName, void (FTProjectView::*setter)(const QString&),
                           QString (FTProjectView::*getter)() const) {
        auto* edit = new QPlainTextEdit;
        edit->setObjectName(objectName);
        // Tab moves on to the next field instead of putting a tab character in the text.
        edit->setTabChangesFocus(true);
        // Three lines of text plus 12 pixels: a line spacing of 16 gives 16 * 3 + 12 = 60.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 12);
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, setter, getter] {
            FTProjectView* view = m_editing.selectedView();
            if (!m_showing && view && (view->*getter)() != edit->toPlainText())
                (view->*setter)(edit->toPlainText());
        });
        return edit;
    };
    m_notes = makeText(QStringLiteral("notes"), &FTProjectView::setNotes, &FTProjectView::notes);
    form->addRow(L("ProjectViewNotesLabel"), m_notes);
    m_comments = makeText(QStringLiteral("comments"), &FTProjectView::setComments, &FTProjectView::comments);
    form->addRow(L("ProjectViewCommentsLabel"), m_comments);
    m_people = makeList(QStringLiteral("peopleTableView"));
    // Its heading stands in a row of its own, above it.
    m_people->setAccessibleName(L("ProjectViewsMembers"));
    form->addRow(new QLabel(L("ProjectViewsMembers")));
    form->addRow(m_people);

    auto* split = new QSplitter;
    // Neither side can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(right);
    // Extra width is shared 2 to 3, so of 100 added pixels the list side gets about 40 and the
    // fields about 60.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto* actions = new QHBoxLayout;
    actions->addWidget(SourcesWindowHelpers::makeButton(QStringLiteral("createAncestralViewForFocalPerson"),
        L("AncestralViewButton"), [this] { createAncestralViewForFocalPerson(); }));
    actions->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("selectAsCurrentActiveView"), L("MakeCurrentButton"), [this] { selectAsCurrentActiveView(); }));
    actions->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("deactivateActiveView"), L("NoCurrentViewButton"), [this] { deactivateActiveView(); }));
    actions->addStretch();
    layout->addLayout(actions);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeHelpButton(
        QStringLiteral("helpForProjectViews"), [this] { helpForProjectViews(); }));
    buttons->addWidget(new QLabel(L("RtfApplicationLabel")));
    m_rtfApplications = new QComboBox;
    m_rtfApplications->setObjectName(QStringLiteral("rtfApplications"));
    m_rtfApplications->addItem(L("DefaultRtfApplication"), QString());
    // The id is kept as the item's data and is what gets stored; the name is only for show, with
    // the id in its place when no name is known.
    for (const QString& id : FileOpener::rtfApplications()) {
        const auto app = Workspace::shared().application(id);
        m_rtfApplications->addItem(app && !app->name.isEmpty() ? app->name : id, id);
    }
    const QString chosen = UserDefaults::standard().stringForKey(QStringLiteral("rtfApplication"));
    // A stored choice that is not among the applications found gets an item of its own, so the
    // lookup below finds a row and the box shows what is really set.
    if (m_rtfApplications->findData(chosen) < 0)
        m_rtfApplications->addItem(chosen, chosen);
    m_rtfApplications->setCurrentIndex(m_rtfApplications->findData(chosen));
    // `activated` comes only from the user's choice, so setting the index above does not write the
    // preference.
    connect(m_rtfApplications, &QComboBox::activated, this, [this](int index) {
        UserDefaults::standard().setString(QStringLiteral("rtfApplication"),
                                           m_rtfApplications->itemData(index).toString());
    });
    buttons->addWidget(m_rtfApplications);
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("print"), L("PrintViewButton"), [this] { print(); }, QStringLiteral("document-print")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);

    SourcesWindowHelpers::usePanelColour(this);
    resize(720, 520);
    // The callback holds `this` and reaches the dialog's widgets, which is why the destructor
    // takes it away again.
    m_editing.list().changed = [this] { showViews(); };
    // The current view is chosen when the window opens.
    m_editing.reload();
    // With no row selected in the editing after the reload, the list's own selected row is set
    // again through the list.
    if (m_editing.selectedRow() < 0)
        m_editing.list().setSelectedRow(m_editing.list().selectedRow());
    showViews();
}

ProjectViewsAddModDel::~ProjectViewsAddModDel() { m_editing.list().changed = nullptr; }

// Taking the focus from the name field ends its edit, which stores a name still being typed; this
// has to come before `saveMoc`. `done` does not go through `reject`, so the two do not call each
// other in a circle.
void ProjectViewsAddModDel::close()
{
    m_name->clearFocus();
    if (FTMoc* moc = m_editing.moc())
        moc->saveMoc();
    done(0);
}

// Escape and the window's own close button arrive here, so they save as the Close button does.
void ProjectViewsAddModDel::reject() { close(); }

void ProjectViewsAddModDel::showStored()
{
    m_editing.reload();
    showViews();
}

void ProjectViewsAddModDel::showViews()
{
    m_showing = true;
    m_views->clear();
    for (FTProjectView* view : m_editing.views()) {
        // The name field below holds the name as typed; the list keeps a right-to-left name in it to itself.
        auto* item = new QListWidgetItem(BidiText::shownName(view->name()), m_views);
        item->setForeground(view->currentViewColour());
    }
    // A row of -1 leaves no row current, and `showSelectedView` then goes by the selected view
    // alone.
    m_views->setCurrentRow(m_editing.selectedRow());
    // Dropped before the call below, which sets and clears the same flag; it is a plain bool and
    // does not count nested use.
    m_showing = false;
    showSelectedView();
}

void ProjectViewsAddModDel::showSelectedView()
{
    m_showing = true;
    FTProjectView* view = m_editing.selectedView();
    // With no view selected the three fields are disabled and emptied.
    for (QWidget* field : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_notes),
                           static_cast<QWidget*>(m_comments)})
        field->setEnabled(view != nullptr);
    // Text is set only where it differs: setting it again would move the cursor and drop the
    // field's undo history while the user is typing.
    if (m_name->text() != (view ? view->name() : QString()))
        m_name->setText(view ? view->name() : QString());
    if (m_notes->toPlainText() != (view ? view->notes() : QString()))
        m_notes->setPlainText(view ? view->notes() : QString());
    if (m_comments->toPlainText() != (view ? view->comments() : QString()))
        m_comments->setPlainText(view ? view->comments() : QString());
    m_people->clear();
    for (const FTPerson* p : m_editing.members())
        m_people->addItem(BidiText::shownNameWithYears(p));
    m_showing = false;
}

void ProjectViewsAddModDel::selectRow(int row) { m_editing.selectRow(row); }

void ProjectViewsAddModDel::addView()
{
    m_editing.addView();
    m_name->setFocus();
    // With the whole name selected, the first key typed replaces it.
    m_name->selectAll();
}

void ProjectViewsAddModDel::removeView() { m_editing.removeView(); }

void ProjectViewsAddModDel::createAncestralViewForFocalPerson() { m_editing.createAncestralViewForFocalPerson(); }

void ProjectViewsAddModDel::selectAsCurrentActiveView() { m_editing.selectAsCurrentActiveView(); }

void ProjectViewsAddModDel::deactivateActiveView() { m_editing.deactivateActiveView(); }

void ProjectViewsAddModDel::helpForProjectViews()
{
    Alerts::displayMsgWithTitle(L("ProjectViews"), LocalizedHelpString(QStringLiteral("ProjectViewsHelp")));
}

void ProjectViewsAddModDel::print()
{
    // Ends a name edit in progress, so that the new name is stored before printing.
    m_name->clearFocus();
    m_editing.print();
}
