/*
 * Edits one FTPcRel's notes, certainty and evidence flags in place, with no separate save step.
 * load() copies the link's values into the widgets, and each widget has its own way back: the
 * slider and boxes write on change, the notes through commitNotes(). These paths first check that
 * the link exists and is not deleted, so a dialog without a live link shows blanks and writes
 * nothing. Whatever changes the link from outside the widgets must be followed by load(), or
 * closing would write the old notes again.
 */
#include "editor/ui/PcRelNotesController.h"

#include "editor/PcRelAssessment.h"
#include "editor/ui/CertaintySlider.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include "shell/Alerts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Shared by every dialog of this kind for as long as the program runs; keepSizeIn() is given its
// address.
QSize g_lastContentSize;

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The three pairs of flags, each pair under its heading: the key of the flag and its word.
struct FlagPair {
    const char* heading;
    // Element 0 is the key under which the link stores the flag, element 1 the localization key of
    // the box's label.
    const char* first[2];
    const char* second[2];
};
const FlagPair kFlagPairs[] = {
    { "PcRelEvidence", { "directEvidence", "Direct" }, { "indirectEvidence", "Indirect" } },
    { "PcRelInformation", { "primaryInformation", "Primary" }, { "secondaryInformation", "Secondary" } },
    { "PcRelSource", { "originalSource", "Original" }, { "derivativeSource", "Derivative" } },
};
}

PcRelNotesController::PcRelNotesController(FTPcRel* pcRel, QWidget* parent)
    : RelationshipDialog(parent)
    , m_pcRel(pcRel)
{
    setObjectName(QStringLiteral("PcRelAssessment"));
    setWindowTitle(L("PcRelAssessmentTitle"));
    const FTPerson* child = pcRel ? pcRel->child() : nullptr;
    const FTPerson* parentPerson = pcRel ? pcRel->parent() : nullptr;
    auto* heading
        = new QLabel(L("PcRelAssessmentHeading")
                         .arg(BidiText::shownNameWithYears(child), BidiText::shownNameWithYears(parentPerson)));
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("notes"));
    // Tab goes on to the certainty, as from every notes field in a dialog; a note has no use for a tab.
    m_notes->setTabChangesFocus(true);
    // The text edit's loss of focus is caught in eventFilter(), where the notes are written.
    m_notes->installEventFilter(this);

    m_certainty = new CertaintySlider;
    m_certainty->setObjectName(QStringLiteral("certainty"));
    connect(m_certainty, &CertaintySlider::chosen, this, [this] { writeCertainty(); });

    auto* flags = new QHBoxLayout;
    for (const FlagPair& pair : kFlagPairs) {
        auto* group = new QGroupBox(L(pair.heading));
        auto* column = new QVBoxLayout(group);
        // Each array is passed as a pointer to its first element, so flag[0] is the key and
        // flag[1] the word.
        for (const char* const* flag : { pair.first, pair.second }) {
            auto* box = new QCheckBox(L(flag[1]));
            const QString key = QString::fromLatin1(flag[0]);
            // The object name doubles as the evidence key: flag() finds a box by it and load()
            // reads the stored value with it, so renaming a box would cut it off from its flag.
            box->setObjectName(key);
            // The boxes of a pair are in no exclusive group, so both, one or neither can be
            // ticked.
            connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
                if (m_pcRel && !m_pcRel->isDeleted() && m_pcRel->evidenceValueForKey(key) != on)
                    m_pcRel->setEvidenceValue(on, key);
            });
            column->addWidget(box);
            m_flags << box;
        }
        flags->addWidget(group);
    }

    QPushButton* help = makeButton("help-browser", "HelpButton", QStringLiteral("helpButton"), [this] { helpForAssessment(); });
    QPushButton* reset = makeButton("document-revert", "ResetToDefaults", QStringLiteral("resetButton"), [this] { resetToDefaults(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(makeCloseButton());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(L("AddChildNotes")));
    layout->addWidget(m_notes, 1);
    layout->addWidget(m_certainty);
    layout->addLayout(flags);
    layout->addLayout(buttons);
    resize(520, 400);
    keepSizeIn(&g_lastContentSize);
    // Comes last because it fills the notes, the slider and the boxes, which must exist by then.
    load();
}

const void* PcRelNotesController::storedValuesContext() const
{
    return m_pcRel ? m_pcRel->moc() : nullptr;
}

QSlider* PcRelNotesController::certaintySlider() const
{
    return m_certainty->slider();
}

QCheckBox* PcRelNotesController::flag(const QString& key) const
{
    for (QCheckBox* box : m_flags)
        if (box->objectName() == key)
            return box;
    return nullptr;
}

// Replaces whatever the widgets show, including notes typed but not yet committed. Without a live
// link the notes are empty, the certainty is 0 and the flags are off.
void PcRelNotesController::load()
{
    const bool live = m_pcRel && !m_pcRel->isDeleted();
    m_notes->setPlainText(live ? m_pcRel->notes() : QString());
    m_certainty->showValue(live ? m_pcRel->certainty() : 0);
    for (QCheckBox* box : std::as_const(m_flags)) {
        // Showing a stored flag is not a choice by the user, so the toggled handler stays out of
        // it.
        const QSignalBlocker block(box);
        box->setChecked(live && m_pcRel->evidenceValueForKey(box->objectName()));
    }
}

// Runs on each loss of focus and again at closing; the comparison makes the repeat harmless.
// Clearing stored notes "abc" does write the empty text, while an untouched empty field over null
// notes writes nothing.
void PcRelNotesController::commitNotes()
{
    if (!m_pcRel || m_pcRel->isDeleted())
        return;
    const QString text = m_notes->toPlainText();
    // Empty notes are no notes: nothing is stored for them.
    if (text != m_pcRel->notes() && !(text.isEmpty() && m_pcRel->notes().isNull()))
        m_pcRel->setNotes(text);
}

void PcRelNotesController::writeCertainty()
{
    if (m_pcRel && !m_pcRel->isDeleted() && m_pcRel->certainty() != m_certainty->value())
        m_pcRel->setCertainty(m_certainty->value());
}

bool PcRelNotesController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_notes && event->type() == QEvent::FocusOut)
        commitNotes();
    // The event is passed on after the commit, so the text edit still handles its own loss of
    // focus.
    return RelationshipDialog::eventFilter(watched, event);
}

void PcRelNotesController::helpForAssessment()
{
    Alerts::displayMsgWithTitle(
        LocalizedHelpString(QStringLiteral("PcRelInfoTitle")), LocalizedHelpString(QStringLiteral("PcRelInfo")));
}

void PcRelNotesController::resetToDefaults()
{
    if (!m_pcRel || m_pcRel->isDeleted())
        return;
    PcRelAssessment::resetToDefaults(m_pcRel);
    // The widgets still hold the values from before the reset. Unless they are reloaded,
    // commitNotes() would find the old text different from the stored notes and write it back.
    load();
}

bool PcRelNotesController::windowShouldClose()
{
    // The dialog can close while the focus is still in the notes, before any FocusOut has
    // committed them.
    commitNotes();
    return true;
}
