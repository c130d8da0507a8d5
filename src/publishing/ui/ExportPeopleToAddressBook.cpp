/*
 * Lets the user pick people and a group name, and hands both to AddressBookExport. The constructor
 * fetches the candidates once into m_people and adds one row for each, so a row number is also the
 * index of its person; selecting, reading the selection and counting rely on this. Choosing a
 * group only copies its name into the name field, and the export goes by that field alone. After a
 * successful export the list of groups is read again, so a new group shows up.
 */
#include "publishing/ui/ExportPeopleToAddressBook.h"

#include "publishing/AddressBookExport.h"

#include "model/FTPerson.h"

#include "model/BidiText.h"
#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "shell/DisplayMsg.h"
#include "shell/FileOpener.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}
}

ExportPeopleToAddressBook::ExportPeopleToAddressBook(FTMoc* moc, QWidget* parent)
    : QDialog(parent)
    , m_moc(moc)
{
    setObjectName(QStringLiteral("ExportToAddressBook"));
    setWindowTitle(L("vCardWindowTitle"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(760, 520);

    m_peopleList = new QListWidget;
    m_peopleList->setObjectName(QStringLiteral("people"));
    // Ctrl and Shift extend the selection, so people from several parts of the list can be
    // exported together.
    m_peopleList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_peopleList->setAlternatingRowColors(true);
    // The rows are single names of one height; the view may measure one and use it for the rest,
    // which helps with a long list.
    m_peopleList->setUniformItemSizes(true);
    connect(m_peopleList, &QListWidget::itemSelectionChanged, this, [this] { updateSelectionCount(); });
    m_selectionCount = new QLabel;
    m_selectionCount->setObjectName(QStringLiteral("selectionCount"));
    auto* peopleLabel = new QLabel(L("vCardPeople"));
    peopleLabel->setWordWrap(true);
    auto* peopleColumn = new QVBoxLayout;
    peopleColumn->addWidget(peopleLabel);
    peopleColumn->addWidget(m_peopleList, 1);
    peopleColumn->addWidget(m_selectionCount);

    m_groupsList = new QListWidget;
    m_groupsList->setObjectName(QStringLiteral("abTv"));
    m_groupsList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_groupsList, &QListWidget::itemSelectionChanged, this, [this] {
        // A selection that becomes empty leaves the name field as it is, so a name already there
        // is not wiped.
        if (const QList<QListWidgetItem*> chosen = m_groupsList->selectedItems(); !chosen.isEmpty())
            m_abName->setText(chosen.first()->text());
    });
    m_abName = new QLineEdit;
    m_abName->setObjectName(QStringLiteral("abName"));
    auto* groupsColumn = new QVBoxLayout;
    groupsColumn->addWidget(new QLabel(L("vCardGroups")));
    groupsColumn->addWidget(m_groupsList, 1);
    auto* nameForm = new QFormLayout;
    nameForm->addRow(L("vCardGroupName"), m_abName);
    groupsColumn->addLayout(nameForm);

    auto* lists = new QHBoxLayout;
    lists->addLayout(peopleColumn, 3);
    lists->addLayout(groupsColumn, 2);

    m_closeButton = new QPushButton(L("Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Keeps Enter with Export even while Close has the focus.
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { done(0); });
    m_exportButton = new QPushButton(themeIcon(QStringLiteral("x-office-address-book")), L("Export"));
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setDefault(true);
    connect(m_exportButton, &QPushButton::clicked, this, [this] { exportSelectedPeople(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_exportButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    showExistingAddressBookGroups();
    // The order of this list fixes the rows below. Sorting the widget, or changing m_people
    // without filling the list again, would make rows stand for the wrong people.
    m_people = AddressBookExport(moc).createPeopleArray();
    for (const FTPerson* p : m_people)
        m_peopleList->addItem(BidiText::shownNameWithYears(p));
    // Adding rows selects nothing and so sends no selection signal; the first count, none selected
    // of the total, has to be written here.
    updateSelectionCount();
}

QList<FTPerson*> ExportPeopleToAddressBook::selectedPeople() const
{
    // Walks the rows from the top, so the result follows the order of the list and not the order
    // in which the user clicked.
    QList<FTPerson*> out;
    for (int row = 0; row < m_peopleList->count(); ++row)
        if (m_peopleList->item(row)->isSelected())
            out << m_people.value(row);
    return out;
}

void ExportPeopleToAddressBook::selectPeople(const QList<FTPerson*>& people)
{
    // Replaces the selection: rows whose person is not in the given list are deselected. People
    // who are not candidates have no row and are passed over.
    for (int row = 0; row < m_peopleList->count(); ++row)
        m_peopleList->item(row)->setSelected(people.contains(m_people.value(row)));
}

void ExportPeopleToAddressBook::updateSelectionCount()
{
    // The first number is the selected people, the second the candidates: with 3 of 120 chosen the
    // text receives 3 and 120.
    m_selectionCount->setText(
        L("vCardSelected").arg(QString::number(selectedPeople().size()), QString::number(m_people.size())));
}

void ExportPeopleToAddressBook::showExistingAddressBookGroups()
{
    // The list sends no selection signals until this goes out of scope, so emptying and refilling
    // it cannot touch the name field.
    const QSignalBlocker quiet(m_groupsList);
    m_groupsList->clear();
    m_groupsList->addItems(AddressBookExport::existingGroups());
}

void ExportPeopleToAddressBook::exportSelectedPeople()
{
    // The name as groupName() returns it goes back into the field, and the same string serves the
    // length test, the search for an existing group, the export and the message. The user sees the
    // name that is really used.
    const QString group = AddressBookExport::groupName(m_abName->text());
    m_abName->setText(group);
    // This and the question below come before the buttons are disabled, so leaving early needs no
    // clean-up.
    if (!AddressBookExport::isGroupNameLongEnough(group)) {
        DisplayAlert(AlertStyle::Warning, L("AddrBookGroupName"));
        return;
    }
    if (AddressBookExport::groupExists(group)) {
        const int answer = Prompts::current().chooseWithTitle(
            LocalizedHelpString(QStringLiteral("helpForExportAddressBookTitle")),
            LocalizedHelpString(QStringLiteral("helpForExportAddressBookMsg")),
            LocalizedHelpString(QStringLiteral("helpForExportAddressBookInfo")), {L("Cancel"), L("Continue")});
        // The answer is the position in the list of buttons, counted from 0: Cancel is 0 and
        // Continue is 1. Anything but 1 leaves the group untouched.
        if (answer != 1)
            return;
    }
    m_closeButton->setEnabled(false);
    m_exportButton->setEnabled(false);
    const QList<FTPerson*> people = selectedPeople();
    const QString path = AddressBookExport::exportToGroup(people, group);
    // An empty path means that no file was made: no message, nothing to open, and the groups stay
    // as listed.
    if (!path.isEmpty()) {
        DisplayMsg(QStringLiteral("%1 %2").arg(Counted::text(people.size(), "AddrBookCompletionMsg"), group));
        FileOpener::displayFile(path, QString());
        showExistingAddressBookGroups();
    }
    // Reached with or without a file, so the window can be used for another group.
    m_closeButton->setEnabled(true);
    m_exportButton->setEnabled(true);
}
