/*
 * Builds a dialog of check boxes, one for each CSV column and each tied to a boolean user default.
 * A box starts from its stored value and writes back on every toggle, so the dialog holds no
 * pending choices: accepting only tells the caller to go on, and Cancel does not undo the switches
 * already made.
 */
#include "reports/ui/PeopleIndexCsvOptions.h"

#include "reports/ui/PanelSheet.h"

#include "platform/Localizer.h"
#include "platform/AlertStyle.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PeopleIndexCsvOptions::PeopleIndexCsvOptions(QWidget* parent)
    : QDialog(parent)
{
    setUpPanelSheet(this, LocalizedString(QStringLiteral("IndexCsvOptionsTitle")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LocalizedString(QStringLiteral("IndexCsvOptionsText")), this));
    auto* grid = new QGridLayout;
    // Two columns of switches, in the file's column order down each.
    const int perColumn = (PeopleIndexCsv::ColumnCount + 1) / 2;
    for (int c = 0; c < PeopleIndexCsv::ColumnCount; ++c) {
        const auto column = PeopleIndexCsv::Column(c);
        const QString key = PeopleIndexCsv::defaultsKey(column);
        auto* box = new QCheckBox(PeopleIndexCsv::columnLabel(column), this);
        // The stored value is set before the connection is made, so opening the dialog writes
        // nothing to the defaults.
        box->setChecked(UserDefaults::standard().boolForKey(key));
        connect(box, &QCheckBox::toggled, this, [key](bool on) { UserDefaults::standard().setBool(key, on); });
        m_boxes[c] = box;
        // The rounded-up perColumn keeps the grid to two columns: with 7 switches it is 4, so
        // switch 3 goes to row 3 of the first column and switch 4 to row 0 of the second.
        grid->addWidget(box, c % perColumn, c / perColumn);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Help);
    buttons->addButton(QDialogButtonBox::Cancel);
    m_generate = buttons->addButton(LocalizedString(QStringLiteral("IndexCsvGenerate")), QDialogButtonBox::AcceptRole);
    m_generate->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
        [] { DisplayAlert(AlertStyle::Informational, LocalizedString(QStringLiteral("HelpForIndexCsv"))); });
    layout->addWidget(buttons);
    setMinimumWidth(440);
}
