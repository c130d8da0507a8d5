/*
 * Edits the notes of a couple's marriage and divorce in two tabs. Each tab is given a reader and a
 * writer that look at m_couple and m_divorce when they are called, so setOwner can move the window
 * to another couple without building the tabs again. That makes the order in setOwner matter:
 * pending text is committed while the old couple is still set, and the new one is complete before
 * load.
 */
#include "editor/ui/MarriageNotesDialog.h"

#include "editor/NotesDialogTexts.h"

#include "model/FTEvent.h"
#include "model/FTSpouseRel.h"

#include "platform/FTLog.h"
#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"

#include <QTabWidget>

MarriageNotesDialog::MarriageNotesDialog(QWidget* parent)
    : NotesWindow(parent)
{
    setObjectName(QStringLiteral("MarriageNotesDialog"));
    // The couple goes with either partner.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(
        QStringLiteral("SpouseRelToBeDeleted"), nullptr,
        [this](const Notification& n) {
            // The test of m_couple keeps a notification without an object from matching a window
            // without a couple.
            if (m_couple && n.object == m_couple)
                abandonOwner();
        },
        this);
    center.addObserver(
        QStringLiteral("PersonToBeDeleted"), nullptr,
        [this](const Notification& n) {
            if (m_couple && n.object && (n.object == m_husband || n.object == m_wife))
                abandonOwner();
        },
        this);
    addTab(
        QStringLiteral("1"), QStringLiteral("tv_MarriageNotes"),
        [this] { return m_couple && m_couple->marriage() ? m_couple->marriage()->notes() : QString(); },
        [this](const QString& v) {
            if (!m_couple || m_couple->isDeleted())
                return;
            FTEvent* marriage = m_couple->marriage();
            // An empty text never makes a marriage event of its own.
            if ((!marriage && v.isEmpty()) || (marriage && marriage->notes() == v))
                return;
            // The couple may have no marriage event yet when the first text arrives, so the value
            // is set by a path from the couple and not on the event.
            m_couple->setValueForKeyPath(QStringLiteral("marriage.notes"), v);
        });
    addTab(
        QStringLiteral("2"), QStringLiteral("tv_DivorceNotes"),
        [this] { return m_divorce ? m_divorce->notes() : QString(); },
        [this](const QString& v) {
            // Without a divorce event the text goes nowhere; unlike the marriage tab, this one
            // does not write by way of the couple.
            if (m_divorce && !m_divorce->isDeleted() && m_divorce->notes() != v)
                m_divorce->setNotes(v);
        });
}

MarriageNotesDialog::~MarriageNotesDialog()
{
    FTLog(QStringLiteral("dealloc MarriageNotesDialog"));
    // The observers hold this pointer, and a notification sent after the window is gone would
    // otherwise call into it.
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

void MarriageNotesDialog::setOwner(FTSpouseRel* couple, const QString& initialTab, bool isSheet)
{
    // A window shown again reloads every tab: what was typed goes first.
    commitEditing();
    m_couple = couple;
    setMoc(couple ? couple->moc() : nullptr);
    setSheet(isSheet);
    const NotesDialogTexts::Partners partners = NotesDialogTexts::partnersOf(couple);
    m_husband = partners.husband;
    m_wife = partners.wife;
    m_couplesNames = NotesDialogTexts::couplesNames(couple);
    m_divorce = NotesDialogTexts::divorceEventOf(couple);
    setHeading(LocalizedString(QStringLiteral("MarriageNotesDialogTitle")).arg(m_couplesNames),
               NotesDialogTexts::marriageNotesTitle(couple), m_couplesNames);
    // A request for the divorce tab falls back to the marriage tab when the couple has no divorce
    // event.
    load(initialTab == QLatin1String("2") && !m_divorce ? QStringLiteral("1") : initialTab);
}

void MarriageNotesDialog::setTabViewLabels()
{
    for (int i = 0; i < tabView()->count(); ++i) {
        // The tab's number comes from its position, 0 giving "1", so the tabs must stay in the
        // order in which the constructor adds them.
        const QString label = NotesDialogTexts::marriageTabLabel(QString::number(i + 1), m_couple, m_divorce);
        tabView()->setTabText(i, label);
        tabView()->setTabEnabled(i, label != NotesDialogTexts::noDivorceLabel());
    }
}

// Nothing is committed here. Once the pointers are null the readers give empty text and the
// writers return without writing, so typed text has to be committed before this call.
void MarriageNotesDialog::freeMemory()
{
    m_couple = nullptr;
    m_divorce = nullptr;
    m_husband = m_wife = nullptr;
    m_couplesNames.clear();
    setMoc(nullptr);
}

