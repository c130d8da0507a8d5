/*
 * Lets one person's note be edited in a sheet and writes it back once, when the sheet ends. The
 * constructor fills the text field from the person; typing and the clear button change the field
 * alone, and close() compares it with the stored note before storing and saving. Escape arrives
 * through reject() and takes the same path, while showStored() brings the field back to the stored
 * note.
 */
#include "tools/ui/TodoAdd.h"

#include "sources/ui/SourcesWindowHelpers.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }
}

TodoAdd::TodoAdd(FTPerson* person, QWidget* parent)
    : QDialog(parent)
    , m_moc(person ? person->moc() : nullptr)
    , m_person(person)
{
    setObjectName(QStringLiteral("TodoAdd"));
    setWindowTitle(L("TodoAddTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("%1 %2").arg(L("TodoFor"), BidiText::shownNameWithYears(person)));
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    m_textView = new QPlainTextEdit;
    m_textView->setObjectName(QStringLiteral("textView"));
    // A note as every notes field takes it: Tab goes on to the next control.
    m_textView->setTabChangesFocus(true);
    m_textView->setPlainText(person ? person->todo() : QString());
    layout->addWidget(m_textView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("clear"), L("ClearTextButton"), [this] { clear(); }, QStringLiteral("edit-clear")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeCloseButton([this] { close(); }));
    layout->addLayout(buttons);
    SourcesWindowHelpers::usePanelColour(this);
    resize(460, 300);
    m_textView->setFocus();
}

void TodoAdd::showStored()
{
    if (!m_person)
        return;
    // A deleted person ends the sheet through done() directly, so nothing is stored or saved.
    if (m_person->isDeleted()) {
        done(0);
        return;
    }
    // Setting the text again would lose the cursor's place and the field's undo history, so an
    // equal note is left alone.
    if (m_textView->toPlainText().trimmed() != m_person->todo())
        m_textView->setPlainText(m_person->todo());
}

void TodoAdd::clear() { m_textView->clear(); }

void TodoAdd::close()
{
    // Blanks at the ends do not count as a change: "Call " over a stored "Call" neither stores nor
    // saves.
    if (m_person && !m_person->isDeleted() && m_person->todo() != m_textView->toPlainText().trimmed()) {
        m_person->setTodo(m_textView->toPlainText());
        if (m_moc)
            m_moc->saveMoc();
    }
    done(0);
}

void TodoAdd::reject() { close(); }
