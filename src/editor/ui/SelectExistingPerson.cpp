/*
 * Lists the database's people, narrows them by the typed text and hands back the one selected. The
 * constructor fills a PersonNameFilter, which the list model reads directly, and setFilter()
 * resets the model when the filter's result changes. Each way of closing ends in
 * windowShouldClose(), which settles the person chosen. Cancelling therefore has to be marked
 * before done() is called.
 */
#include "editor/ui/SelectExistingPerson.h"

#include "model/ResultReads.h"
#include "shell/ui/WholeNote.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "shell/ui/SetFontSize.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

// The people shown, by name with years. (Named apart from the reports' list model: both live in the program.)
class ExistingPeopleListModel : public QAbstractListModel {
public:
    // Keeps a reference to the dialog's filter, not a copy: after the filter changes, changed()
    // must be called before the view reads rows again.
    explicit ExistingPeopleListModel(const PersonNameFilter& people, QObject* parent)
        : QAbstractListModel(parent)
        , m_people(people)
    {
    }
    void changed()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_people.shown().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_people.shown().size())
            return {};
        const FTPerson* p = m_people.shown()[index.row()];
        // A deleted person keeps an empty row, so that row numbers still match the filter's list.
        return p->isDeleted() ? QString() : BidiText::shownNameWithYears(p);
    }

private:
    const PersonNameFilter& m_people;
};

namespace {
// Invalid until a first dialog closes, so that one opens at 460 by 520; later ones take the size
// left here.
QSize g_keptSize;
}

SelectExistingPerson::SelectExistingPerson(FTMoc* moc, QWidget* parent)
    : RelationshipDialog(parent)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("SelectExistingPerson"));
    setWindowTitle(LocalizedString("SelectExistingTitle"));
    // Stands before the fetch, so that the note asked of it further down can speak for that read.
    const ResultReads reads(moc);
    if (moc)
        m_people.setPeople(moc->fetch<FTPerson>());
    m_model = new ExistingPeopleListModel(m_people, this);

    auto* caption = new QLabel(LocalizedString("SelectExistingCaption"));
    m_filterField = new QLineEdit;
    m_filterField->setObjectName(QStringLiteral("filterString"));
    m_filterField->setClearButtonEnabled(true);
    // The field and the list in the desktop's text size, as the caption and the count beside them.
    QFont font = m_filterField->font();
    font.setPointSize(desktopPointSize(11));
    m_filterField->setFont(font);
    // Connected before the list and the count exist; this works because the text does not change
    // until the constructor has made both.
    connect(m_filterField, &QLineEdit::textChanged, this, [this] { setFilter(); });

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("people"));
    m_list->setAccessibleName(LocalizedString("PeopleOfDatabaseSaid"));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAlternatingRowColors(true);
    m_list->setFont(font);
    m_list->setModel(m_model);
    // A double click closes as Select does, and the person is taken from the selection in
    // windowShouldClose().
    connect(m_list, &QListView::doubleClicked, this, [this] { done(QDialog::Accepted); });
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("count"));

    QPushButton* cancel = makeButton("", "Cancel", QStringLiteral("cancelButton"), [this] { this->cancel(); });
    QPushButton* select = makeButton("", "Select", QStringLiteral("selectButton"), [this] { done(QDialog::Accepted); });
    select->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(select);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_filterField);
    // Everybody read while part of the database could not be: the list says so.
    QLabel* note = newWholeNote(this);
    showWholeNote(note, reads.note());
    layout->addWidget(note);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(460, 520);
    keepSizeIn(&g_keptSize);
    setFilter();
}

SelectExistingPerson::~SelectExistingPerson() = default;

void SelectExistingPerson::setFilter()
{
    // The model is reset only when the filter reports a change, since a reset drops the list's
    // current row.
    if (m_people.setFilterString(m_filterField->text()))
        m_model->changed();
    const auto total = m_people.totalCount();
    m_count->setText(Counted::text(total, "SelectExistingCount").arg(m_people.shown().size()));
    // After a reset the first match becomes current, so Return takes it at once; a row that is
    // still current is left alone.
    if (!m_people.shown().isEmpty() && !m_list->currentIndex().isValid())
        m_list->setCurrentIndex(m_model->index(0, 0));
}

void SelectExistingPerson::selectRow(int row)
{
    m_list->setCurrentIndex(m_model->index(row, 0));
}

void SelectExistingPerson::cancel()
{
    // Set before done(), which calls windowShouldClose() and would otherwise hand back the
    // selected person.
    m_cancelled = true;
    done(QDialog::Rejected);
}

void SelectExistingPerson::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The base class would close the dialog without the cancel mark, and so with the
        // selection.
        cancel();
        return;
    }
    RelationshipDialog::keyPressEvent(event);
}

bool SelectExistingPerson::windowShouldClose()
{
    // An empty list or no selection hands back nobody.
    const QModelIndex current = m_list->selectionModel() ? m_list->currentIndex() : QModelIndex();
    // The current row need not be selected: a Ctrl click can deselect it and leave it current.
    // Such a row gives -1 and so nobody.
    const int row = current.isValid() && m_list->selectionModel()->isSelected(current) ? current.row() : -1;
    FTPerson* chosen = row >= 0 && row < m_people.shown().size() ? m_people.shown()[row] : nullptr;
    m_selectedPerson = m_cancelled || !chosen || chosen->isDeleted() ? nullptr : chosen;
    return true;
}
