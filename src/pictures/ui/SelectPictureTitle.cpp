/*
 * Asks which of a few titles a newly made picture should bear. The constructor copies the dragged
 * picture's date and notes to the new one at once, whatever title is picked later, while the title
 * itself is written in done as the dialog ends. The button ids tie the two together, each being
 * the index of its text in m_choices.
 */
#include "pictures/ui/SelectPictureTitle.h"

#include "pictures/PictureTitleChoices.h"

#include "model/BidiText.h"
#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "model/FTPerson.h"
#include "model/FTPicture.h"

#include "platform/Localizer.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SelectPictureTitle::SelectPictureTitle(
    FTPicture* draggedPicture, FTPicture* newPicture, FTPerson* dropPerson, QWidget* parent)
    : QDialog(parent)
    , m_draggedPicture(draggedPicture)
    , m_newPicture(newPicture)
    , m_dropPerson(dropPerson)
    , m_choices(PictureTitleChoices::choicesFor(draggedPicture, newPicture))
    , m_buttonMatrix(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("SelectPictureTitle"));
    setWindowTitle(LocalizedString(QStringLiteral("SelectPictureTitleWindow")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    setPalette(palette);
    setAutoFillBackground(true);
    // Nothing is copied when either picture is missing or both are the same one. Each setter below
    // runs only when the values differ.
    if (m_draggedPicture && m_newPicture && m_draggedPicture != m_newPicture) {
        if (m_newPicture->date() != m_draggedPicture->date())
            m_newPicture->setDate(m_draggedPicture->date());
        if (m_newPicture->notes() != m_draggedPicture->notes())
            m_newPicture->setNotes(m_draggedPicture->notes());
    }

    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(
        LocalizedString(QStringLiteral("SelectPictureTitlePrompt")).arg(BidiText::shownNameOf(dropPerson)));
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    for (int i = 0; i < m_choices.size(); ++i) {
        auto* choice = new QRadioButton(m_choices[i]);
        // The id is the index in m_choices, so if the third button is checked, done reads
        // m_choices[2].
        m_buttonMatrix->addButton(choice, i);
        layout->addWidget(choice);
        // Checking the first choice means that closing without a click still gives a title.
        if (i == 0)
            choice->setChecked(true);
    }
    layout->addSpacing(8);
    auto* ok = new QPushButton(themeIcon(QStringLiteral("dialog-ok")), LocalizedString(QStringLiteral("OK")));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(360);
}

void SelectPictureTitle::run(FTPicture* draggedPicture, FTPicture* newPicture, FTPerson* dropPerson, QWidget* parent)
{
    // exec blocks until the window closes, so the dialog can live on the stack, and the title is
    // settled when run returns.
    SelectPictureTitle sheet(draggedPicture, newPicture, dropPerson, parent);
    sheet.exec();
}

// QDialog brings acceptance, Escape and the frame's close button here, which is why the title is
// written in this one place and `result` plays no part in it.
void SelectPictureTitle::done(int result)
{
    // checkedId is -1 when no button is checked, as with an empty list of choices, and the range
    // test then leaves the name alone. The present name is trimmed for the comparison, so "
    // Harbour " counts as equal to "Harbour" and is not rewritten.
    const int chosen = m_buttonMatrix->checkedId();
    if (m_newPicture && chosen >= 0 && chosen < m_choices.size() && m_choices[chosen] != m_newPicture->name().trimmed())
        m_newPicture->setName(m_choices[chosen]);
    QDialog::done(result);
}
