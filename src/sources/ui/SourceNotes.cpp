/*
 * Edits a copy of one source's notes in a text view and writes it back when the window closes. The
 * close button and reject() both end in windowShouldClose(), which stores the notes and the
 * window's frame once, guarded by m_closed. In between, showStored() replaces the copy with the
 * source's present notes, or ends the window without writing if the source has been deleted.
 */
#include "sources/ui/SourceNotes.h"

#include "sources/ui/SelectSourceNotesLabelsButton.h"
#include "sources/ui/SourcesWindowHelpers.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"

#include "shell/ui/SpellCheckHighlighter.h"

#include "platform/Localizer.h"
#include "platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

const QString SourceNotes::kFrameName = QStringLiteral("SourceNotesDialog");

SourceNotes::SourceNotes(FTSource* source, QWidget* parent)
    : QDialog(parent)
    , m_source(source)
{
    setObjectName(QStringLiteral("SourceNotes"));
    setWindowTitle(LocalizedString(QStringLiteral("SourceNotesWindowTitle")).arg(source->numericId()));
    SourcesWindowHelpers::usePanelColour(this);

    auto* layout = new QVBoxLayout(this);
    m_tvNotes = new QTextEdit;
    m_tvNotes->setObjectName(QStringLiteral("tvNotes"));
    // Pasted text loses its formatting, since the notes are read back as plain text.
    m_tvNotes->setAcceptRichText(false);
    m_tvNotes->setPlainText(source->notes());
    layout->addWidget(m_tvNotes);

    auto* buttons = new QHBoxLayout;
    m_labelsButton = new SelectSourceNotesLabelsButton;
    m_labelsButton->setDelegate(this);
    buttons->addWidget(m_labelsButton);
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("spellCheck"), LocalizedString(QStringLiteral("CheckSpelling")), [this] { spellCheck(); },
        QStringLiteral("tools-check-spelling")));
    buttons->addStretch();
    buttons->addWidget(SourcesWindowHelpers::makeButton(
        QStringLiteral("close"), LocalizedString(QStringLiteral("Close")), [this] { windowShouldClose(); }));
    layout->addLayout(buttons);

    resize(620, 460);
    // A stored frame replaces the default size and position; without one the window is centred
    // over its parent's window.
    if (const QString frame = UserDefaults::standard().stringForKey(kFrameName); !frame.isEmpty())
        restoreGeometry(QByteArray::fromBase64(frame.toLatin1()));
    else if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

void SourceNotes::spellCheck()
{
    SpellCheckHighlighter::checkSpelling(m_tvNotes);
}

const void* SourceNotes::storedValuesContext() const
{
    return m_source->moc();
}

void SourceNotes::showStored()
{
    if (m_source->isDeleted()) {
        // Set before done(), so that a later windowShouldClose() neither writes to the deleted
        // source nor ends the window twice.
        m_closed = true;
        done(0);
        return;
    }
    // setPlainText() resets the cursor and the view's undo history, so it is skipped when the text
    // is the same.
    if (m_tvNotes->toPlainText() != m_source->notes())
        m_tvNotes->setPlainText(m_source->notes());
}

void SourceNotes::windowShouldClose()
{
    if (m_closed)
        return;
    m_closed = true;
    const QString notes = m_tvNotes->toPlainText();
    // QString compares null and empty as equal, so an untouched empty view writes nothing; notes
    // the user emptied are stored as a null string.
    if (!m_source->isDeleted() && notes != m_source->notes())
        m_source->setNotes(notes.isEmpty() ? QString() : notes);
    UserDefaults::standard().setString(kFrameName, QString::fromLatin1(saveGeometry().toBase64()));
    done(0);
}

// Escape and the window's own close button arrive here; QDialog's reject() would end the window
// without storing the notes.
void SourceNotes::reject()
{
    windowShouldClose();
}
